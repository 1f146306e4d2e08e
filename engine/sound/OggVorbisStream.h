#pragma once

#include <cstddef>
#include <cstdint>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace hx::sound
{
// Decodes one mono or stereo Ogg Vorbis file into 16-bit PCM on demand. The file is never read
// piecewise: the stream holds a read-only view of the whole file and feeds it to the page reader
// in chunks. One stream serves one source slot and is reused for file after file. Not
// thread-safe: the slot that owns it guards it with its lock.
class COggVorbisStream
{
public:
    explicit COggVorbisStream(int chunkSize = 8192);
    ~COggVorbisStream();
    COggVorbisStream(const COggVorbisStream&) = delete;
    COggVorbisStream& operator=(const COggVorbisStream&) = delete;

    // Maps the file through the pack file system and reads its headers. A failed open leaves
    // the stream closed with its view returned.
    bool Open(const char* path);
    // The same over bytes the caller keeps alive until Close (fuzzing, benchmarks).
    bool OpenView(const uint8_t* data, size_t size);
    void Close();

    bool IsOpen() const { return m_data != nullptr; }
    // True also when closed.
    bool IsAtEnd() const { return m_data == nullptr || m_atEnd; }
    bool IsStereo() const { return m_stereo; }
    int GetSampleRate() const { return m_sampleRate; }
    int GetChannels() const { return m_stereo ? 2 : 1; }

    // Decodes up to byteCount bytes of interleaved 16-bit samples; null drops them. Returns the
    // bytes written, always even; 0 when closed or at the end.
    size_t Read(void* destination, size_t byteCount);
    // Back to the first sample, for gapless loops.
    bool Rewind();
    // Moves to a time; below 1 ms it refuses, and the caller rewinds instead.
    bool Seek(double seconds);
    // Length of the first logical stream in seconds, without disturbing the decoding position.
    double GetLength();

    // The conversion of one decoded sample: scaled by 32768, truncated toward zero, clamped.
    static int16_t ToPcm16(float sample);

private:
    // libogg's sync and stream state over the view, fed one chunk at a time.
    struct PageReader
    {
        ogg_sync_state sync{};
        ogg_stream_state stream{};
        ogg_page page{};
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t position = 0;
        bool endOfData = false;
        bool active = false;
    };

    void SetSource(PageReader& reader, int serial);
    bool SetPosition(PageReader& reader, size_t offset);
    bool NextPage(PageReader& reader);
    bool NextPacket(ogg_packet& packet);
    void ClearReader(PageReader& reader);

    bool ReadHeaders();
    void ResetDecoder();
    bool DecodeNextPacket();
    bool FindPageAtOrBefore(int64_t target, size_t& offset, int64_t& granule, bool& last);
    int64_t PrimeFrom(size_t offset);
    bool DropSamples(int64_t count);

    int m_chunkSize;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;

    PageReader m_reader;
    bool m_adoptSerial = true;
    int m_serial = -1;

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    bool m_infoReady = false;
    bool m_dspReady = false;
    bool m_blockReady = false;

    int m_sampleRate = 0;
    bool m_stereo = false;
    bool m_atEnd = false;
};
} // namespace hx::sound
