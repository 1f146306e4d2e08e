/*
 * Pulls the frames of one Theora stream out of an Ogg file held whole in memory. Bytes go in
 * chunks from m_data to the page reader m_sync, its pages to m_stream, and that stream's packets
 * to the header parser or the decoder. Opening reads the three headers before it creates the
 * decoder; DecodeNext then takes one frame packet per call, feeding more bytes only when no packet
 * is waiting. Flags record which library states exist, so that Close can undo a half-finished
 * opening.
 */
#include "engine/video/TheoraStream.h"

#include "engine/core/PackFileSystem.h"

#include <algorithm>
#include <cstring>

namespace hx::graphics
{
namespace
{
constexpr size_t kSmallFile = 65536;
constexpr size_t kLargeChunk = 32768;
constexpr size_t kFirstTailWindow = 4096;
constexpr size_t kLastTailWindow = 65536;
constexpr ogg_uint32_t kMaxFrameSide = 16384;

uint32_t ToMs(double seconds)
{
    // Written as a negated test so that NaN gives 0 too, as do negative times.
    if (!(seconds > 0.0))
        return 0;
    return static_cast<uint32_t>(std::min(seconds * 1000.0, 4294967295.0));
}

bool IsHeaderPacket(const ogg_packet& packet)
{
    // Theora sets the top bit of the first byte in header packets and clears it in frame packets.
    // An empty packet is a frame that repeats the previous one.
    return packet.bytes > 0 && (packet.packet[0] & 0x80) != 0;
}
} // namespace

CTheoraStream::~CTheoraStream()
{
    Close();
}

size_t CTheoraStream::ComputeChunkSize(size_t fileSize)
{
    if (fileSize >= kSmallFile)
        return kLargeChunk;
    // A 5000-byte file gives 8192 / 8 = 1024; a 3-byte file gives 4 / 8 = 0, which the lower limit
    // raises to 1.
    size_t power = 1;
    while (power < fileSize)
        power <<= 1;
    return std::max<size_t>(power / 8, 1);
}

bool CTheoraStream::Open(const std::string& path)
{
    Close();
    size_t size = 0;
    const unsigned char* view = CPackFileSystem::Instance().MapFile(path, size);
    if (!view)
        return false;
    m_data = view;
    m_size = size;
    m_mapped = true;
    return OpenView();
}

bool CTheoraStream::Open(std::vector<uint8_t> bytes)
{
    Close();
    m_owned = std::move(bytes);
    m_data = m_owned.data();
    m_size = m_owned.size();
    return OpenView();
}

bool CTheoraStream::OpenView()
{
    if (m_size == 0)
    {
        Close();
        return false;
    }
    m_readPosition = 0;
    m_chunkSize = ComputeChunkSize(m_size);
    ogg_sync_init(&m_sync);
    m_syncReady = true;
    theora_info_init(&m_info);
    theora_comment_init(&m_comment);
    m_headersReady = true;
    // On failure the ready flags tell Close which states to clear; m_decoderReady is still false
    // here, so a decoder that was not created is left alone.
    if (!ReadHeaders() || theora_decode_init(&m_decoder, &m_info) != 0)
    {
        Close();
        return false;
    }
    m_decoderReady = true;
    m_open = true;
    return true;
}

void CTheoraStream::Close()
{
    // The packet stream and decoder go before the header data the decoder was created from. Since
    // the flags are reset below, a second Close clears nothing twice.
    if (m_streamReady)
        ogg_stream_clear(&m_stream);
    if (m_decoderReady)
        theora_clear(&m_decoder);
    if (m_headersReady)
    {
        theora_comment_clear(&m_comment);
        theora_info_clear(&m_info);
    }
    if (m_syncReady)
        ogg_sync_clear(&m_sync);
    m_stream = {};
    m_decoder = {};
    m_info = {};
    m_comment = {};
    m_sync = {};
    m_streamReady = m_decoderReady = m_headersReady = m_syncReady = m_open = false;
    if (m_mapped)
        CPackFileSystem::Instance().UnmapFile(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
    m_owned = {};
    m_readPosition = 0;
    m_decodedTime = 0;
    m_atEnd = false;
    m_hasPicture = false;
}

size_t CTheoraStream::FeedChunk()
{
    // The last chunk is whatever remains, so m_readPosition never passes m_size.
    const size_t count = std::min(m_chunkSize, m_size - m_readPosition);
    if (count == 0)
        return 0;
    char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(count));
    if (!buffer)
        return 0;
    std::memcpy(buffer, m_data + m_readPosition, count);
    ogg_sync_wrote(&m_sync, static_cast<long>(count));
    m_readPosition += count;
    return count;
}

bool CTheoraStream::FindVideoStream(int& headers)
{
    ogg_page page;
    for (;;)
    {
        if (ogg_sync_pageout(&m_sync, &page) != 1)
        {
            if (FeedChunk() == 0)
                return false;
            continue;
        }
        if (!ogg_page_bos(&page))
        {
            // The first page after the stream starts already belongs to the header phase.
            if (headers == 0)
                return false;
            // This page has already left the page reader and would be lost if not handed on. If it
            // belongs to another stream, the serial number check in ogg_stream_pagein turns it
            // away.
            ogg_stream_pagein(&m_stream, &page);
            return true;
        }
        // The first Theora stream wins; the start pages of later streams are passed over.
        if (headers > 0)
            continue;
        // A stream's first page holds its identifying packet, so each candidate is tried on a
        // state of its own, and one that is not Theora is cleared again.
        ogg_stream_state trial;
        if (ogg_stream_init(&trial, ogg_page_serialno(&page)) != 0)
            continue;
        ogg_packet packet;
        if (ogg_stream_pagein(&trial, &page) == 0 && ogg_stream_packetout(&trial, &packet) == 1 &&
            theora_decode_header(&m_info, &m_comment, &packet) >= 0)
        {
            m_stream = trial; // the stream state moves over with its buffers
            m_streamReady = true;
            // The first of the three headers is now consumed; ReadHeaders counts on from here.
            headers = 1;
        }
        else
        {
            ogg_stream_clear(&trial);
        }
    }
}

bool CTheoraStream::ReadHeaders()
{
    int headers = 0;
    if (!FindVideoStream(headers))
        return false;
    ogg_page page;
    ogg_packet packet;
    while (headers < 3)
    {
        // Takes waiting packets first, then a waiting page, and feeds more bytes only when both
        // have run out.
        const int got = ogg_stream_packetout(&m_stream, &packet);
        if (got < 0)
            return false;
        if (got == 1)
        {
            if (theora_decode_header(&m_info, &m_comment, &packet) < 0)
                return false;
            ++headers;
            continue;
        }
        if (ogg_sync_pageout(&m_sync, &page) == 1)
            ogg_stream_pagein(&m_stream, &page);
        else if (FeedChunk() == 0)
            return false;
    }
    // The picture region must lie inside the coded frame, or applying it would read outside; a
    // frame beyond what any texture holds is refused before the decoder sizes its buffers by it.
    if (m_info.width > kMaxFrameSide || m_info.height > kMaxFrameSide)
        return false;
    if (m_info.frame_width == 0 || m_info.frame_height == 0 ||
        m_info.offset_x + m_info.frame_width > m_info.width ||
        m_info.offset_y + m_info.frame_height > m_info.height)
        return false;
    return true;
}

bool CTheoraStream::DecodeNext()
{
    if (!m_open)
        return false;
    ogg_packet packet;
    for (;;)
    {
        const int got = ogg_stream_packetout(&m_stream, &packet);
        if (got == 1)
        {
            // Read again from the start, the header packets come first; they are not frames.
            if (IsHeaderPacket(packet))
                continue;
            break;
        }
        if (got < 0)
            continue; // a gap in the data: the next packet follows it
        if (FeedChunk() == 0)
        {
            // Set only when every byte was fed and no packet is left. A refused packet also
            // returns false but leaves this flag clear, so callers that loop test IsAtEnd, not the
            // result.
            m_atEnd = true;
            return false;
        }
        ogg_page page;
        // Empties the page reader before the next chunk; pages of other streams are turned away by
        // their serial number.
        while (ogg_sync_pageout(&m_sync, &page) == 1)
            ogg_stream_pagein(&m_stream, &page);
    }
    if (theora_decode_packetin(&m_decoder, &packet) < 0)
        return false;
    // Before the first coded frame the decoder has no picture to hand out.
    if (packet.bytes > 0)
        m_hasPicture = true;
    // The decoder tracks the granule position itself: a packet inside a page carries none.
    m_decodedTime = ToMs(theora_granule_time(&m_decoder, m_decoder.granulepos));
    return true;
}

// Leaves m_atEnd, the packet stream and the decoder to the callers, which differ in how they treat
// the decoder.
void CTheoraStream::ResetReading()
{
    ogg_sync_reset(&m_sync);
    m_readPosition = 0;
    m_decodedTime = 0;
    m_hasPicture = false;
}

uint32_t CTheoraStream::MeasureDuration()
{
    if (!m_open)
        return 0;
    const int serial = m_stream.serialno;
    uint32_t duration = 0;
    // The window grows from 4 KiB to 64 KiB until a position turns up or it covers the file. A
    // 10000-byte file is tried with 4096, 8192 and then all 10000 bytes. If nothing is found the
    // duration stays 0.
    for (size_t window = kFirstTailWindow; window <= kLastTailWindow && duration == 0; window *= 2)
    {
        const size_t size = std::min(window, m_size);
        ogg_sync_reset(&m_sync);
        char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(size));
        if (!buffer)
            break;
        std::memcpy(buffer, m_data + m_size - size, size);
        ogg_sync_wrote(&m_sync, static_cast<long>(size));
        ogg_page page;
        ogg_sync_pageseek(&m_sync, &page); // lands on the first page boundary in the window
        // The last page of the video stream that carries a granule position ends the video.
        while (ogg_sync_pageout(&m_sync, &page) == 1)
        {
            if (ogg_page_serialno(&page) != serial)
                continue;
            const ogg_int64_t granule = ogg_page_granulepos(&page);
            // A page on which no packet ends carries position -1.
            if (granule < 0)
                continue;
            // Later pages overwrite earlier ones, so the last position in the window remains.
            duration = ToMs(theora_granule_time(&m_decoder, granule));
        }
        if (size == m_size)
            break;
    }
    ResetReading();
    // Drops packets queued while the headers were read, as the same pages are about to be fed
    // again. The decoder is not reset, so this belongs before the first DecodeNext; Rewind is for
    // later.
    ogg_stream_reset(&m_stream);
    m_atEnd = false;
    return duration;
}

void CTheoraStream::Rewind()
{
    if (!m_open)
        return;
    ogg_stream_reset(&m_stream);
    // Frames build on earlier ones, so reading from the start needs a new decoder. m_info still
    // holds the parsed headers, which is why DecodeNext can skip them when they come round again.
    theora_clear(&m_decoder);
    m_decoderReady = theora_decode_init(&m_decoder, &m_info) == 0;
    if (!m_decoderReady)
    {
        Close();
        return;
    }
    ResetReading();
    m_atEnd = false;
}

bool CTheoraStream::GetPicture(yuv_buffer& picture)
{
    if (!m_open || !m_hasPicture || theora_decode_YUVout(&m_decoder, &picture) != 0)
        return false;
    if (!picture.y || !picture.u || !picture.v)
        return false;
    const int ox = static_cast<int>(m_info.offset_x);
    const int oy = static_cast<int>(m_info.offset_y);
    const int width = static_cast<int>(m_info.frame_width);
    const int height = static_cast<int>(m_info.frame_height);
    // The header's region is also checked against the planes the decoder really returned.
    if (ox + width > picture.y_width || oy + height > picture.y_height)
        return false;
    // Only the pointers move: the picture still lies in the decoder's buffers and must be used
    // before the next decode or Close.
    picture.y += static_cast<std::ptrdiff_t>(oy) * picture.y_stride + ox;
    picture.u += static_cast<std::ptrdiff_t>(oy / 2) * picture.uv_stride + ox / 2;
    picture.v += static_cast<std::ptrdiff_t>(oy / 2) * picture.uv_stride + ox / 2;
    picture.y_width = width;
    picture.y_height = height;
    // The chroma planes are taken as half size each way, rounded up: a width of 853 gives 427.
    picture.uv_width = (width + 1) / 2;
    picture.uv_height = (height + 1) / 2;
    return true;
}
} // namespace hx::graphics
