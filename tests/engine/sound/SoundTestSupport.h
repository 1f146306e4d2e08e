#pragma once

// Shared by the sound tests: the encoded fixtures, reference decoding, and a pool that renders
// into OpenAL Soft's loopback device, so the tests hear exactly what the pool plays.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sound/OggVorbisStream.h"
#include "engine/sound/openalpool/OpenALPool.h"

namespace hx::sound::test
{
constexpr int kRate = 22050;

inline std::string FixturePath(const char* name)
{
    return std::string(HX_SOUND_FIXTURES) + "/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every sample of a file, decoded straight through.
inline std::vector<int16_t> DecodeAll(const std::string& path)
{
    std::vector<int16_t> samples;
    COggVorbisStream stream;
    if (!stream.Open(path.c_str()))
        return samples;
    int16_t chunk[4096];
    for (;;)
    {
        const size_t bytes = stream.Read(chunk, sizeof(chunk));
        if (bytes == 0)
            break;
        samples.insert(samples.end(), chunk, chunk + bytes / 2);
    }
    return samples;
}

// Byte offset just past the page on which the third header packet ends: a file cut there has
// all its headers and no audio.
inline size_t HeaderPagesEnd(const std::vector<uint8_t>& bytes)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    bool streamReady = false;
    size_t offset = 0;
    int packets = 0;
    ogg_page page;
    for (;;)
    {
        const long result = ogg_sync_pageseek(&sync, &page);
        if (result == 0)
            break;
        if (result < 0)
        {
            offset += static_cast<size_t>(-result);
            continue;
        }
        offset += static_cast<size_t>(result);
        if (!streamReady)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamReady = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            ++packets;
        if (packets >= 3)
            break;
    }
    if (streamReady)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return offset;
}

// A loopback device renders on demand: nothing plays until the test asks for samples.
inline ALCdevice* OpenLoopback()
{
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}

inline COpenALPool::DeviceOpener LoopbackOpener()
{
    COpenALPool::DeviceOpener opener;
    opener.open = &OpenLoopback;
    opener.contextAttributes = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT,
                                ALC_FREQUENCY,
                                kRate,
                                0};
    return opener;
}

// Interleaved stereo frames from the pool's current device, refilling the pool between small
// steps the way the streaming thread would, so the result does not depend on its timing.
inline std::vector<int16_t> Render(int frames)
{
    static auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    constexpr int kStep = 512;
    for (int done = 0; done < frames; done += kStep)
    {
        const int step = std::min(kStep, frames - done);
        render(COpenALPool::GetDevice(), out.data() + static_cast<size_t>(done) * 2, step);
        COpenALPool::RefillAll();
    }
    return out;
}

inline std::vector<int16_t> Channel(const std::vector<int16_t>& interleaved, int channel)
{
    std::vector<int16_t> out;
    out.reserve(interleaved.size() / 2);
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += 2)
        out.push_back(interleaved[i]);
    return out;
}

inline double Rms(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, samples.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

inline int MaxAbs(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Least-squares factor k with rendered ~= k * reference over the overlap.
inline double Fit(const std::vector<int16_t>& rendered, const std::vector<int16_t>& reference)
{
    double num = 0.0;
    double den = 0.0;
    const size_t n = std::min(rendered.size(), reference.size());
    for (size_t i = 0; i < n; ++i)
    {
        num += double(rendered[i]) * reference[i];
        den += double(reference[i]) * reference[i];
    }
    return den > 0.0 ? num / den : 0.0;
}

// Largest deviation of rendered from k * reference.
inline double MaxError(const std::vector<int16_t>& rendered, const std::vector<int16_t>& reference, double k)
{
    double worst = 0.0;
    const size_t n = std::min(rendered.size(), reference.size());
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(rendered[i] - k * reference[i]));
    return worst;
}

// The mixer delays what it renders by a few frames and starts and stops sources with a short
// ramp, so rendered audio is compared with the file at the best offset in [lo, hi] (reference
// index = rendered index + offset), leaving out the first frames. Returns the largest deviation
// of rendered from k * reference at that offset.
inline double BestMatch(const std::vector<int16_t>& rendered, const std::vector<int16_t>& reference, long lo,
                        long hi, double k, size_t skip = 64)
{
    double best = 1e9;
    for (long offset = lo; offset <= hi; ++offset)
    {
        double worst = 0.0;
        for (size_t i = skip; i < rendered.size() && worst < best; ++i)
        {
            const long j = long(i) + offset;
            if (j < 0 || j >= long(reference.size()))
            {
                worst = 1e9;
                break;
            }
            worst = std::max(worst, std::abs(rendered[i] - k * reference[size_t(j)]));
        }
        best = std::min(best, worst);
    }
    return best;
}

// The offset in [lo, hi] at which the rendered samples match the reference best.
inline long BestOffset(const std::vector<int16_t>& rendered, const std::vector<int16_t>& reference, long lo,
                       long hi)
{
    long bestOffset = lo;
    double best = 1e18;
    for (long offset = lo; offset <= hi; ++offset)
    {
        const double error = BestMatch(rendered, reference, offset, offset, 1.0);
        if (error < best)
        {
            best = error;
            bestOffset = offset;
        }
    }
    return bestOffset;
}

// The pool on a loopback device, made once per test process.
inline void EnsureLoopbackPool()
{
    static const bool ready = []
    {
        COpenALPool::SetDeviceOpener(LoopbackOpener());
        return COpenALPool::Init(true);
    }();
    (void)ready;
}
} // namespace hx::sound::test
