#include "engine/video/WebMDecoder.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <vpx/vp8dx.h>

namespace hx::graphics
{
namespace
{
// A VP8 key frame names its own picture size, which the decoder allocates and works over in full.
// The track's size is checked and is what a player shows: a picture somewhat larger is cropped
// into it, but one more than twice the track's sides is damage, whose decoding would take seconds
// and hundreds of megabytes for a film of a few hundred bytes.
constexpr int kMaxKeyFrameToTrack = 2;

bool IsKeyFrameFarLargerThan(const uint8_t* data, size_t size, int width, int height)
{
    if (size < 10 || (data[0] & 1) != 0 || data[3] != 0x9d || data[4] != 0x01 || data[5] != 0x2a)
        return false;
    const int frameWidth = (data[6] | data[7] << 8) & 0x3fff;
    const int frameHeight = (data[8] | data[9] << 8) & 0x3fff;
    return frameWidth > kMaxKeyFrameToTrack * width || frameHeight > kMaxKeyFrameToTrack * height;
}
} // namespace

CWebMDecoder::~CWebMDecoder()
{
    Close();
}

bool CWebMDecoder::Open(const std::string& path)
{
    auto reader = std::make_unique<HXMkvReader>();
    uint32_t offset = 0;
    uint32_t size = 0;
    if (std::FILE* packed = CPackFileSystem::Instance().OpenPackedFile(path, offset, size))
    {
        if (reader->OpenPacked(packed, offset, size) != 0)
        {
            std::fclose(packed);
            return false;
        }
    }
    else if (reader->OpenFile(path) != 0)
    {
        return false;
    }
    return Open(std::move(reader));
}

bool CWebMDecoder::Open(std::unique_ptr<HXMkvReader> reader)
{
    Close();
    if (!reader)
        return false;
    m_reader = std::move(reader);
    if (!m_segment.Load(*m_reader))
    {
        Close();
        return false;
    }
    m_cursor = std::make_unique<CWebMFrameCursor>(m_segment);
    uint32_t largest = 0;
    for (const WebMFrame& frame : m_segment.GetFrames())
        largest = std::max(largest, frame.size);
    m_frameBuffer.assign(largest, 0);
    m_cursor->Rewind();

    if (vpx_codec_dec_init(&m_codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
    {
        Close();
        return false;
    }
    m_open = true;
    return true;
}

void CWebMDecoder::Close()
{
    m_cursor.reset();
    m_reader.reset();
    m_frameBuffer = {};
    m_segment = CWebMSegment{};
    if (m_open)
        vpx_codec_destroy(&m_codec);
    m_codec = vpx_codec_ctx_t{};
    m_open = false;
    m_picture = nullptr;
    m_oversizeLogged = false;
}

void CWebMDecoder::DecodeFrame(size_t index)
{
    const WebMFrame& frame = m_segment.GetFrames()[index];
    if (m_reader->Read(frame.position, frame.size, m_frameBuffer.data()) != 0)
        return;
    // Any decode call may free the decoder's picture buffers (a frame of another size does), so
    // the old picture is let go first. A frame that fails leaves no new picture: what was converted
    // from the previous one stays on screen.
    m_picture = nullptr;
    if (IsKeyFrameFarLargerThan(m_frameBuffer.data(), frame.size, GetWidth(), GetHeight()))
    {
        if (!m_oversizeLogged)
            CLog::Instance().Write("video", kLogWarning, "WebM key frame over twice its track's %dx%d skipped",
                                   GetWidth(), GetHeight());
        m_oversizeLogged = true;
        return;
    }
    if (vpx_codec_decode(&m_codec, m_frameBuffer.data(), frame.size, nullptr, 1) != VPX_CODEC_OK)
        return;
    vpx_codec_iter_t iter = nullptr;
    if (const vpx_image_t* image = vpx_codec_get_frame(&m_codec, &iter))
        m_picture = image;
}

void CWebMDecoder::DecodeCurrent()
{
    if (!m_open || !m_cursor->IsOnFrame())
        return;
    DecodeFrame(m_cursor->GetIndex());
}

void CWebMDecoder::DecodeNext()
{
    if (m_open && m_cursor->Step())
        DecodeCurrent();
}

int CWebMDecoder::DecodeAhead()
{
    if (!m_open)
        return 0;
    m_cursor->SavePosition();
    int count = 0;
    while (m_cursor->Step())
    {
        DecodeCurrent();
        ++count;
        if (m_cursor->GetCurrentWindow().duration != 0)
            break;
    }
    m_cursor->RestorePosition();
    return count;
}

void CWebMDecoder::Advance(int count)
{
    if (!m_open)
        return;
    for (int i = 0; i < count; ++i)
        m_cursor->Step();
}

void CWebMDecoder::Seek(int64_t time)
{
    if (!m_open || time < 0 || time >= GetDuration())
        return;
    CWebMFrameCursor& cursor = *m_cursor;
    if (cursor.CurrentContains(time))
        return;

    const size_t target = cursor.FindFrameAt(time);
    const bool onFrame = cursor.IsOnFrame();
    const size_t shown = cursor.GetIndex();
    size_t place = shown;
    if (!onFrame || time < cursor.GetCurrentWindow().time)
    {
        // Backwards: the last key frame at or before the target, from the start of the file.
        place = 0;
        for (size_t i = 0; i <= target; ++i)
            if (cursor.IsKey(i))
                place = i;
    }
    else
    {
        // Forwards: a key frame passed on the way saves decoding; meeting the end first means
        // decoding on from the frame on screen.
        std::optional<size_t> passedKey;
        bool metKeyBeyond = false;
        for (size_t i = shown + 1; i < cursor.GetFrameCount(); ++i)
        {
            if (!cursor.IsKey(i))
                continue;
            if (cursor.GetWindow(i).time > time)
            {
                metKeyBeyond = true;
                break;
            }
            passedKey = i;
        }
        place = metKeyBeyond && passedKey ? *passedKey : shown;
    }

    if (place == target)
    {
        cursor.SetIndex(place);
        if (!(onFrame && place == shown))
            DecodeCurrent();
        return;
    }
    size_t first = place;
    if (onFrame && shown >= place && shown < target)
        first = shown + 1; // the decoder already holds everything up to the frame on screen
    for (size_t i = first; i <= target; ++i)
    {
        cursor.SetIndex(i);
        DecodeCurrent();
    }
    cursor.SetIndex(target);
}

FrameWindow CWebMDecoder::GetCurrentWindow() const
{
    return m_cursor ? m_cursor->GetCurrentWindow() : FrameWindow{0, 0};
}

FrameWindow CWebMDecoder::GetNextWindow() const
{
    return m_cursor ? m_cursor->GetNextWindow() : FrameWindow{0, 0};
}

bool CWebMDecoder::CurrentContains(int64_t time) const
{
    return m_cursor && m_cursor->CurrentContains(time);
}

FrameWindow CWebMDecoder::GetAheadWindow() const
{
    if (!m_cursor)
        return {0, 0};
    size_t index = m_cursor->IsOnFrame() ? m_cursor->GetIndex() + 1 : 0;
    for (; index < m_cursor->GetFrameCount(); ++index)
    {
        const FrameWindow window = m_cursor->GetWindow(index);
        if (window.duration != 0)
            return window;
    }
    return {0, 0};
}
} // namespace hx::graphics
