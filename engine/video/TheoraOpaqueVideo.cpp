/*
 * Plays a Theora stream by chasing a clock: Update advances m_time while unpaused, and Draw
 * decodes until the decoded frame's time reaches it, then converts and uploads once, however many
 * frames were passed. Seek sets the clock directly and decodes up to it. Open decodes the first
 * frame at once, so that a picture can be shown before time has passed.
 */
#include "engine/video/TheoraOpaqueVideo.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/PixelBuffer.h"

namespace hx::graphics
{
CTheoraOpaqueVideo::~CTheoraOpaqueVideo()
{
    Close();
}

bool CTheoraOpaqueVideo::Open(const std::string& path)
{
    if (m_open)
        Close();
    if (!m_stream.Open(path))
        return false;
    m_open = true;
    m_duration = m_stream.MeasureDuration();
    m_time = 0;
    // Playback starts on the first frame, as after a rewind.
    m_stream.DecodeNext();
    EnsureSurface();
    ConvertAndUpload();
    return true;
}

void CTheoraOpaqueVideo::Close()
{
    if (m_open)
    {
        m_stream.Close();
        m_pixels = {};
        m_open = false;
        m_time = 0;
        m_duration = 0;
    }
    // Outside the test, so the surface is released even when nothing is open.
    m_surface.Release();
}

void CTheoraOpaqueVideo::Pause()
{
    ++m_pauseCount;
}

void CTheoraOpaqueVideo::Resume()
{
    --m_pauseCount;
}

bool CTheoraOpaqueVideo::EnsureSurface()
{
    if (m_surface.Exists())
        return true;
    return m_surface.Create(m_stream.GetPictureWidth(), m_stream.GetPictureHeight());
}

void CTheoraOpaqueVideo::ConvertAndUpload()
{
    yuv_buffer picture{};
    if (!m_stream.GetPicture(picture))
        return;
    // Allocated once per open video and filled with 255, because the conversion leaves the alpha
    // byte alone and the picture must be opaque.
    if (m_pixels.empty() && !AllocatePixelBuffer(m_pixels, picture.y_width, picture.y_height, 255))
        return;
    ConvertTheoraPicture(picture, {m_pixels.data(), m_stream.GetPictureWidth(), m_stream.GetPictureHeight()});
    m_surface.Upload(m_pixels.data());
}

void CTheoraOpaqueVideo::Seek(uint32_t time)
{
    if (!m_open || time > m_duration || time == m_time)
        return;
    // Decoding runs forward, so an earlier time means starting again from the first frame.
    if (time < m_time)
    {
        m_stream.Rewind();
        m_stream.DecodeNext();
    }
    m_time = time;
    while (m_stream.GetDecodedTime() < time && !m_stream.IsAtEnd())
        m_stream.DecodeNext();
    m_stream.ClearAtEnd();
    EnsureSurface();
    ConvertAndUpload();
}

void CTheoraOpaqueVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                              const Color16& colour)
{
    if (!m_open || !EnsureSurface())
        return;
    // With duration 1000 and time 1040 the clock wraps to 40. The test for a duration above 0
    // keeps the remainder from dividing by zero.
    if (m_loop && m_duration > 0 && m_duration < m_time)
        Seek(m_time % m_duration);
    if (!m_stream.IsAtEnd() && m_stream.GetDecodedTime() < m_time)
    {
        while (m_stream.GetDecodedTime() < m_time && !m_stream.IsAtEnd())
            m_stream.DecodeNext();
        ConvertAndUpload();
    }
    m_surface.Draw(renderer, x, y, width, height, colour);
}

void CTheoraOpaqueVideo::Update()
{
    // Only a count of exactly 0 lets time pass, so Pause and Resume calls have to balance.
    if (m_pauseCount == 0 && m_open)
        m_time += GetFrameTime();
}

uint32_t CTheoraOpaqueVideo::GetTime()
{
    return m_open ? m_time : 0;
}

uint32_t CTheoraOpaqueVideo::GetDuration()
{
    return m_open ? m_duration : 0;
}

int32_t CTheoraOpaqueVideo::GetWidth()
{
    // Asking for the size can create the surface; the stream's own size answers when there is
    // none.
    if (m_open && EnsureSurface())
        return m_surface.GetWidth();
    return m_stream.GetPictureWidth();
}

int32_t CTheoraOpaqueVideo::GetHeight()
{
    if (m_open && EnsureSurface())
        return m_surface.GetHeight();
    return m_stream.GetPictureHeight();
}

void CTheoraOpaqueVideo::SetLooping(bool loop)
{
    m_loop = loop;
}
} // namespace hx::graphics
