#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theora.h>

namespace hx::graphics
{
// One Theora video stream in an Ogg file, read from the whole file in memory and fed to the page
// reader a chunk at a time. Decodes frame by frame; the decoded time is the end of the last
// decoded frame's display time, in milliseconds. Main thread only.
class CTheoraStream
{
public:
    CTheoraStream() = default;
    CTheoraStream(const CTheoraStream&) = delete;
    CTheoraStream& operator=(const CTheoraStream&) = delete;
    ~CTheoraStream();

    // Bytes fed at a time: an eighth of the smallest power of two not below the file size for
    // files below 64 KiB (at least one byte), 32 KiB for larger ones.
    static size_t ComputeChunkSize(size_t fileSize);

    // Maps the whole file through the pack file system, reads its three Theora headers and
    // creates the decoder. False for a missing or empty file, no Theora stream among the first
    // pages, a rejected header or a header section cut short.
    bool Open(const std::string& path);
    // The same over bytes the stream keeps.
    bool Open(std::vector<uint8_t> bytes);
    void Close();
    bool IsOpen() const { return m_open; }

    // Copies the next chunk into the page reader; the number of bytes, 0 when all were fed.
    size_t FeedChunk();
    // Decodes the next frame. False at the end of the file or for a packet the decoder
    // refuses (which is skipped).
    bool DecodeNext();
    // The time of the last video page that carries a position, in milliseconds, found near the
    // end of the file; then starts reading again from the beginning, before the first frame.
    uint32_t MeasureDuration();
    // Starts again at the beginning with a fresh decoder; the next DecodeNext gives frame 0.
    void Rewind();
    // The last decoded picture with the header's picture region applied.
    bool GetPicture(yuv_buffer& picture);

    uint32_t GetDecodedTime() const { return m_decodedTime; }
    bool IsAtEnd() const { return m_atEnd; }
    void ClearAtEnd() { m_atEnd = false; }
    size_t GetChunkSize() const { return m_chunkSize; }
    // Size of the picture region.
    int GetPictureWidth() const { return m_open ? static_cast<int>(m_info.frame_width) : 0; }
    int GetPictureHeight() const { return m_open ? static_cast<int>(m_info.frame_height) : 0; }

private:
    bool OpenView();
    bool ReadHeaders();
    bool FindVideoStream(int& headers);
    void ResetReading();

    // The file: a view mapped by the pack file system, or bytes of the stream's own.
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
    std::vector<uint8_t> m_owned;
    size_t m_readPosition = 0;
    size_t m_chunkSize = 0;
    ogg_sync_state m_sync{};
    ogg_stream_state m_stream{};
    theora_info m_info{};
    theora_comment m_comment{};
    theora_state m_decoder{};
    bool m_syncReady = false;
    bool m_streamReady = false;
    bool m_headersReady = false;
    bool m_decoderReady = false;
    bool m_open = false;
    uint32_t m_decodedTime = 0;
    bool m_atEnd = false;
    bool m_hasPicture = false;
};
} // namespace hx::graphics
