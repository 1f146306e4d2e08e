#include "engine/sound/OggVorbisStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/DeferredMessages.h"
#include "engine/sound/SoundFiles.h"

namespace hx::sound
{
namespace
{
constexpr double kMinimumSeekSeconds = 0.001;
// Bytes of samples decoded and dropped per call while a seek walks to its target.
constexpr size_t kDropBytes = 16384;
} // namespace

COggVorbisStream::COggVorbisStream(int chunkSize) : m_chunkSize(chunkSize > 0 ? chunkSize : 8192) {}

COggVorbisStream::~COggVorbisStream()
{
    Close();
}

int16_t COggVorbisStream::ToPcm16(float sample)
{
    const float scaled = std::trunc(sample * 32768.0f);
    if (!(scaled > -32768.0f)) // also catches NaN from a broken packet
        return -32768;
    if (scaled > 32767.0f)
        return 32767;
    return static_cast<int16_t>(scaled);
}

bool COggVorbisStream::Open(const char* path)
{
    Close();
    size_t size = 0;
    const uint8_t* data = CSoundFiles::Map(path, size);
    if (data == nullptr)
        return false;
    m_data = data;
    m_size = size;
    m_mapped = true;
    if (ReadHeaders())
        return true;
    Close();
    return false;
}

bool COggVorbisStream::OpenView(const uint8_t* data, size_t size)
{
    Close();
    if (data == nullptr || size == 0)
        return false;
    m_data = data;
    m_size = size;
    m_mapped = false;
    if (ReadHeaders())
        return true;
    Close();
    return false;
}

void COggVorbisStream::Close()
{
    if (m_data == nullptr)
        return;
    if (m_mapped)
        CSoundFiles::Unmap(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
    ResetDecoder();
}

// --- page reader -------------------------------------------------------------------------------

void COggVorbisStream::ClearReader(PageReader& reader)
{
    if (!reader.active)
        return;
    ogg_stream_clear(&reader.stream);
    ogg_sync_clear(&reader.sync);
    reader.active = false;
}

void COggVorbisStream::SetSource(PageReader& reader, int serial)
{
    ClearReader(reader);
    ogg_sync_init(&reader.sync);
    ogg_stream_init(&reader.stream, serial);
    reader.page = ogg_page{};
    reader.data = m_data;
    reader.size = m_size;
    reader.position = 0;
    reader.endOfData = false;
    reader.active = true;
}

bool COggVorbisStream::SetPosition(PageReader& reader, size_t offset)
{
    if (!reader.active || offset > reader.size)
        return false;
    reader.position = offset;
    ogg_sync_reset(&reader.sync);
    ogg_stream_reset(&reader.stream);
    reader.endOfData = false;
    return true;
}

bool COggVorbisStream::NextPage(PageReader& reader)
{
    if (!reader.active)
        return false;
    for (;;)
    {
        const int result = ogg_sync_pageout(&reader.sync, &reader.page);
        if (result == 1)
            return true;
        if (result < 0)
            continue; // bytes skipped while regaining sync
        if (reader.position >= reader.size)
        {
            reader.endOfData = true;
            return false;
        }
        const size_t count = std::min(static_cast<size_t>(m_chunkSize), reader.size - reader.position);
        char* buffer = ogg_sync_buffer(&reader.sync, static_cast<long>(count));
        if (buffer == nullptr)
        {
            reader.endOfData = true;
            return false;
        }
        std::memcpy(buffer, reader.data + reader.position, count);
        ogg_sync_wrote(&reader.sync, static_cast<long>(count));
        reader.position += count;
    }
}

bool COggVorbisStream::NextPacket(ogg_packet& packet)
{
    for (;;)
    {
        const int result = ogg_stream_packetout(&m_reader.stream, &packet);
        if (result == 1)
            return true;
        if (result < 0)
            continue; // a hole in the data: the packet before it is lost, go on after it
        if (!NextPage(m_reader))
            return false;
        const int serial = ogg_page_serialno(&m_reader.page);
        if (m_adoptSerial)
        {
            ogg_stream_reset_serialno(&m_reader.stream, serial);
            m_serial = serial;
        }
        else if (serial != m_serial)
        {
            continue; // another logical stream: a chained file plays only its first one
        }
        if (ogg_stream_pagein(&m_reader.stream, &m_reader.page) != 0)
            ReportSoundWarning("ogg_stream_pagein failed");
    }
}

// --- decoder -----------------------------------------------------------------------------------

bool COggVorbisStream::ReadHeaders()
{
    m_atEnd = false;
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    m_infoReady = true;
    SetSource(m_reader, -1);
    m_adoptSerial = true;
    m_serial = -1;

    bool ok = true;
    int headers = 0;
    ogg_packet packet;
    while (headers < 3)
    {
        if (!NextPacket(packet))
        {
            ok = false;
            break;
        }
        if (headers == 0)
        {
            if (vorbis_synthesis_idheader(&packet) == 0)
                continue;
            m_adoptSerial = false;
        }
        if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) != 0)
        {
            ok = false;
            break;
        }
        ++headers;
    }
    if (ok && m_info.channels != 1 && m_info.channels != 2)
        ok = false;
    if (ok)
    {
        m_dspReady = vorbis_synthesis_init(&m_dsp, &m_info) == 0;
        ok = m_dspReady;
    }
    if (ok)
    {
        m_blockReady = vorbis_block_init(&m_dsp, &m_block) == 0;
        ok = m_blockReady;
    }
    if (!ok)
    {
        if (m_blockReady)
            vorbis_block_clear(&m_block);
        if (m_dspReady)
            vorbis_dsp_clear(&m_dsp);
        m_blockReady = m_dspReady = false;
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
        m_infoReady = false;
        return false;
    }
    m_stereo = m_info.channels == 2;
    m_sampleRate = static_cast<int>(m_info.rate);
    return true;
}

void COggVorbisStream::ResetDecoder()
{
    if (m_blockReady)
        vorbis_block_clear(&m_block);
    if (m_dspReady)
        vorbis_dsp_clear(&m_dsp);
    if (m_infoReady)
    {
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    m_blockReady = m_dspReady = m_infoReady = false;
    ClearReader(m_reader);
    m_stereo = false;
    m_sampleRate = 0;
    m_atEnd = false;
}

bool COggVorbisStream::DecodeNextPacket()
{
    ogg_packet packet;
    while (NextPacket(packet))
    {
        const int result = vorbis_synthesis(&m_block, &packet);
        if (result == OV_ENOTAUDIO)
            continue;
        if (result != 0)
        {
            ReportSoundWarning("vorbis_synthesis failed");
            continue;
        }
        if (vorbis_synthesis_blockin(&m_dsp, &m_block) != 0)
        {
            ReportSoundWarning("vorbis_synthesis_blockin failed");
            continue;
        }
        return true;
    }
    return false;
}

size_t COggVorbisStream::Read(void* destination, size_t byteCount)
{
    if (!IsOpen() || m_atEnd || !m_dspReady)
        return 0;
    const int channels = GetChannels();
    int16_t* out = static_cast<int16_t*>(destination);
    size_t wanted = byteCount / 2;
    size_t written = 0;
    while (wanted >= static_cast<size_t>(channels))
    {
        float** pcm = nullptr;
        const int pending = vorbis_synthesis_pcmout(&m_dsp, &pcm);
        if (pending <= 0)
        {
            if (!DecodeNextPacket())
            {
                m_atEnd = true;
                return written * 2;
            }
            continue;
        }
        const size_t frames = std::min(static_cast<size_t>(pending), wanted / channels);
        if (out != nullptr)
        {
            for (size_t frame = 0; frame < frames; ++frame)
                for (int channel = 0; channel < channels; ++channel)
                    *out++ = ToPcm16(pcm[channel][frame]);
        }
        vorbis_synthesis_read(&m_dsp, static_cast<int>(frames));
        wanted -= frames * channels;
        written += frames * channels;
    }
    if (m_reader.endOfData && vorbis_synthesis_pcmout(&m_dsp, nullptr) <= 0)
        m_atEnd = true;
    return written * 2;
}

bool COggVorbisStream::Rewind()
{
    if (!IsOpen())
        return false;
    ResetDecoder();
    return ReadHeaders();
}

// The page of the stream's serial with the largest granule position at most target, found by
// bisection over byte offsets; offset is where the search met it, so NextPage from there finds it.
bool COggVorbisStream::FindPageAtOrBefore(int64_t target, size_t& offset, int64_t& granule, bool& last)
{
    bool found = false;
    size_t lo = 0;
    size_t hi = m_size;
    while (lo < hi)
    {
        const size_t mid = lo + (hi - lo) / 2;
        SetPosition(m_reader, mid);
        bool pageHere = false;
        while (NextPage(m_reader))
        {
            if (ogg_page_serialno(&m_reader.page) == m_serial)
            {
                pageHere = true;
                break;
            }
        }
        const int64_t pageGranule = pageHere ? ogg_page_granulepos(&m_reader.page) : 0;
        if (pageHere && pageGranule <= target)
        {
            // A page on which no packet ends carries -1: it steers the search but is no anchor.
            if (pageGranule >= 0 && (!found || pageGranule > granule))
            {
                found = true;
                granule = pageGranule;
                offset = mid;
                last = ogg_page_eos(&m_reader.page) != 0;
            }
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    return found;
}

// libvorbis gives nothing for the first packet after a restart, so decoding starts on the anchor
// page itself and its samples are dropped: they only prime the decoder. Its granule position
// tells which sample the decoder holds once the page's last packet is in. Returns the number of
// the first pending sample, or -1 when the data ends before a position is known.
int64_t COggVorbisStream::PrimeFrom(size_t offset)
{
    m_atEnd = false;
    SetPosition(m_reader, offset);
    vorbis_synthesis_restart(&m_dsp);
    for (;;)
    {
        const int pending = std::max(vorbis_synthesis_pcmout(&m_dsp, nullptr), 0);
        if (m_dsp.granulepos >= 0)
            return m_dsp.granulepos - pending;
        if (pending > 0)
            vorbis_synthesis_read(&m_dsp, pending);
        if (!DecodeNextPacket())
            return -1;
    }
}

bool COggVorbisStream::DropSamples(int64_t count)
{
    uint64_t dropBytes = static_cast<uint64_t>(count) * GetChannels() * 2;
    while (dropBytes > 0)
    {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(dropBytes, kDropBytes));
        const size_t got = Read(nullptr, step);
        if (got == 0)
            return false;
        dropBytes -= std::min<uint64_t>(got, dropBytes);
    }
    return true;
}

bool COggVorbisStream::Seek(double seconds)
{
    if (!IsOpen() || !m_dspReady || !(seconds >= kMinimumSeekSeconds))
        return false;
    const double targetSamples = static_cast<double>(m_sampleRate) * seconds;
    if (!(targetSamples < 9.0e18))
        return false;
    const int64_t target = static_cast<int64_t>(targetSamples);

    size_t offset = 0;
    int64_t granule = 0;
    bool last = false;
    if (!FindPageAtOrBefore(target, offset, granule, last))
    {
        CDeferredMessages::Show("Error", "Audio seek to time failed.");
        return false;
    }
    if (last)
    {
        // At or past the end: nothing follows the final page, and priming on it would skip the
        // trim of its last packet.
        m_atEnd = false;
        SetPosition(m_reader, offset);
        while (NextPage(m_reader) && ogg_page_serialno(&m_reader.page) != m_serial)
        {
        }
        vorbis_synthesis_restart(&m_dsp);
        return DropSamples(target - granule);
    }
    // A page whose only finished packet began on the page before cannot prime: libogg drops that
    // packet's tail, and the decoder first learns its position a page later, past the target.
    // Step back one anchor at a time; from the headers the position is always exact.
    for (;;)
    {
        const int64_t position = PrimeFrom(offset);
        if (position < 0)
            return false;
        if (position <= target)
            return DropSamples(target - position);
        if (granule <= 0 || !FindPageAtOrBefore(granule - 1, offset, granule, last))
            break;
    }
    if (!Rewind())
        return false;
    return DropSamples(target);
}

double COggVorbisStream::GetLength()
{
    if (!IsOpen() || m_sampleRate <= 0)
        return 0.0;
    PageReader scan;
    SetSource(scan, m_serial);
    const size_t chunk = static_cast<size_t>(m_chunkSize);
    size_t offset = m_size > chunk ? m_size - chunk : 0;
    double length = 0.0;
    for (;;)
    {
        SetPosition(scan, offset);
        bool found = false;
        int64_t granule = 0;
        while (NextPage(scan))
        {
            // Only the first logical stream counts: it is the one that plays.
            if (ogg_page_serialno(&scan.page) != m_serial)
                continue;
            const int64_t pageGranule = ogg_page_granulepos(&scan.page);
            if (pageGranule >= 0)
            {
                found = true;
                granule = pageGranule;
            }
            if (ogg_page_eos(&scan.page))
                break;
        }
        if (found)
        {
            length = static_cast<double>(granule) / m_sampleRate;
            break;
        }
        if (offset == 0)
            break;
        offset = offset > chunk ? offset - chunk : 0;
    }
    ClearReader(scan);
    return length;
}
} // namespace hx::sound
