// Decoding a long Ogg Vorbis file to 16-bit PCM: the engine's stream against the reference
// decoder on the same bytes in memory. The third benchmark reports the ratio of their times.
#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/sound/OggVorbisStream.h"

namespace
{
// Reads the whole file once, from the path the build supplies in HX_BENCH_OGG. A file that can't
// be opened gives an empty vector, not an error.
const std::vector<uint8_t>& File()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::ifstream in(HX_BENCH_OGG, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

size_t DecodeWithStream(const std::vector<uint8_t>& file)
{
    // The stream works on the caller's bytes, so the vector has to outlive it. The result is the
    // number of PCM bytes produced, or 0 when the stream does not open.
    hx::sound::COggVorbisStream stream;
    if (!stream.OpenView(file.data(), file.size()))
        return 0;
    // Each block overwrites the one before, since the length alone is of interest. The other
    // decoder uses the same block size, so neither gains from larger reads.
    static char pcm[8192];
    size_t total = 0;
    while (size_t bytes = stream.Read(pcm, sizeof(pcm)))
        total += bytes;
    return total;
}

// A borrowed buffer and the offset of the next unread byte. ReadMemory clamps its reads, so the
// offset never passes the end.
struct MemorySource
{
    const std::vector<uint8_t>* file;
    size_t position;
};

// Follows the contract of fread, as vorbisfile expects: the result counts items, not bytes. With
// 100 bytes left, a request for 8500 items of size 1 returns 100, and the next one returns 0,
// which means end of file.
size_t ReadMemory(void* destination, size_t size, size_t count, void* source)
{
    auto* memory = static_cast<MemorySource*>(source);
    const size_t left = memory->file->size() - memory->position;
    const size_t bytes = std::min(size * count, left);
    std::memcpy(destination, memory->file->data() + memory->position, bytes);
    memory->position += bytes;
    return size ? bytes / size : 0;
}

size_t DecodeWithVorbisfile(const std::vector<uint8_t>& file)
{
    MemorySource source{&file, 0};
    OggVorbis_File vf;
    // Without a seek callback vorbisfile treats the source as a plain forward stream. Without a
    // close callback ov_clear leaves the source to its owner here.
    const ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0)
        return 0;
    static char pcm[8192];
    size_t total = 0;
    int section = 0;
    for (;;)
    {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
        const long bytes = ov_read(&vf, pcm, sizeof(pcm), 0, 2, 1, &section);
        // Zero is the end of the stream and a negative value an error; both end the loop with the
        // total reached so far.
        if (bytes <= 0)
            break;
        total += size_t(bytes);
    }
    ov_clear(&vf);
    return total;
}

void BM_StreamDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = DecodeWithStream(file);
        benchmark::DoNotOptimize(bytes);
    }
    // The rate below is in decoded PCM bytes, not in bytes of the compressed file.
    state.SetLabel("ogg_decode/engine");
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_VorbisfileDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = DecodeWithVorbisfile(file);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel("ogg_decode/peer");
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// Both decoders in turn within each iteration; "stream_over_vorbisfile" is the time ratio.
void BM_StreamOverVorbisfile(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t>& file = File();
    double streamSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state)
    {
        // The middle time stamp closes the first interval and opens the second, so nothing between
        // the decoders goes uncounted.
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(DecodeWithStream(file));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(DecodeWithVorbisfile(file));
        const auto t2 = Clock::now();
        streamSeconds += std::chrono::duration<double>(t1 - t0).count();
        referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Above 1 the engine is the slower one: 3 s against 2 s gives 1.5. The test avoids a division
    // by zero when no time was measured.
    state.counters["stream_over_vorbisfile"] =
        referenceSeconds > 0.0 ? streamSeconds / referenceSeconds : 0.0;
    // Both must have produced the whole file for the ratio to mean anything.
    if (DecodeWithStream(file) != DecodeWithVorbisfile(file))
        state.SkipWithError("the two decoders disagree on the file's length");
}
} // namespace

BENCHMARK(BM_StreamDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisfileDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamOverVorbisfile)->Unit(benchmark::kMillisecond);
