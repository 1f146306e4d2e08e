/*
 * Plays two Theora streams, colour and alpha, against the single clock m_time. Update advances the
 * clock unless paused; Draw decodes each stream up to it, merges the two pictures into m_pixels
 * when either has moved, uploads them and draws the surface. Seek moves the clock itself and
 * brings both streams to it at once, starting over from the first frame when going backwards. The
 * colour stream alone sets the duration and the surface size.
 */
#include "engine/video/TheoraTranslucentVideo.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/PixelBuffer.h"

namespace hx::graphics
{
CTheoraTranslucentVideo::~CTheoraTranslucentVideo()
{
    Close();
}

bool CTheoraTranslucentVideo::Open(const std::string& colourPath, const std::string& alphaPath)
{
    if (m_open)
        Close();
    if (!m_colour.Open(colourPath) || !m_alpha.Open(alphaPath))
    {
        Close();
        return false;
    }
    m_open = true;
    m_duration = m_colour.MeasureDuration();
    m_alpha.MeasureDuration(); // leaves the alpha stream at its start as well
    m_time = 0;
    // Decodes one frame of each so that the surface has a picture before the first Draw.
    m_colour.DecodeNext();
    m_alpha.DecodeNext();
    EnsureSurface();
    ConvertAndUpload();
    return true;
}

void CTheoraTranslucentVideo::Close()
{
    if (m_open)
    {
        m_colour.Close();
        m_alpha.Close();
        // An empty buffer makes ConvertAndUpload allocate one for the next video's size.
        m_pixels = {};
        m_open = false;
        m_time = 0;
        m_duration = 0;
    }
    m_surface.Release();
}

void CTheoraTranslucentVideo::Pause()
{
    // Close and Open leave the count alone, so a pause carries over to the next video.
    ++m_pauseCount;
}

void CTheoraTranslucentVideo::Resume()
{
    --m_pauseCount;
}

bool CTheoraTranslucentVideo::EnsureSurface()
{
    if (m_surface.Exists())
        return true;
    return m_surface.Create(m_colour.GetPictureWidth(), m_colour.GetPictureHeight());
}

void CTheoraTranslucentVideo::ConvertAndUpload()
{
    yuv_buffer colour{}, alpha{};
    // Without a picture from both streams the surface keeps what it last showed.
    if (!m_colour.GetPicture(colour) || !m_alpha.GetPicture(alpha))
        return;
    if (colour.y_width != alpha.y_width || colour.y_height != alpha.y_height)
        return;
    if (m_pixels.empty() && !AllocatePixelBuffer(m_pixels, colour.y_width, colour.y_height, 0))
        return;
    ConvertTheoraPictureWithAlpha(colour, alpha,
                                  {m_pixels.data(), m_colour.GetPictureWidth(), m_colour.GetPictureHeight()});
    m_surface.Upload(m_pixels.data());
}

void CTheoraTranslucentVideo::Seek(uint32_t time)
{
    // A duration of 0 makes this refuse every time.
    if (!m_open || time >= m_duration || time == m_time)
        return;
    // The hint button seeks every frame, far more often than a film has pictures: only a picture
    // not shown yet (or a surface made again) is converted and uploaded.
    bool decoded = false;
    if (time < m_time)
    {
        // There is no stepping back in a stream, so both restart. Frame 0 is decoded here because
        // a seek to 0 would not enter the loop below.
        for (CTheoraStream* stream : {&m_colour, &m_alpha})
        {
            stream->Rewind();
            stream->DecodeNext();
        }
        decoded = true;
    }
    m_time = time;
    for (CTheoraStream* stream : {&m_colour, &m_alpha})
    {
        // A stream that had ended gets another try; if nothing is left, DecodeNext sets the flag
        // again and the loop stops.
        stream->ClearAtEnd();
        while (stream->GetDecodedTime() < time && !stream->IsAtEnd())
        {
            stream->DecodeNext();
            decoded = true;
        }
    }
    // Must be asked before EnsureSurface, which would hide that the texture is new and still lacks
    // the picture.
    const bool made = !m_surface.Exists();
    EnsureSurface();
    if (decoded || made)
        ConvertAndUpload();
}

bool CTheoraTranslucentVideo::CatchUp(CTheoraStream& stream)
{
    if (stream.IsAtEnd() || stream.GetDecodedTime() >= m_time)
        return false;
    // Frames passed on the way are decoded but not converted. At 25 frames a second, with m_time
    // 100 and the stream at 40, it decodes to 80 and then 120, and only that last frame is shown.
    while (stream.GetDecodedTime() < m_time && !stream.IsAtEnd())
        stream.DecodeNext();
    return true;
}

void CTheoraTranslucentVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                                   const Color16& colour)
{
    if (!m_open || !EnsureSurface())
        return;
    // With a duration of 1000 and a time of 1030 this seeks to 30, which also sets m_time back.
    // The remainder is below the duration, so Seek accepts it.
    if (m_loop && m_duration > 0 && m_duration < m_time)
        Seek(m_time % m_duration);
    // Two separate calls, since joining them with || would leave alpha behind whenever colour had
    // decoded.
    const bool colourDecoded = CatchUp(m_colour);
    const bool alphaDecoded = CatchUp(m_alpha);
    if (colourDecoded || alphaDecoded)
        ConvertAndUpload();
    m_surface.Draw(renderer, x, y, width, height, colour);
}

void CTheoraTranslucentVideo::Update()
{
    if (m_pauseCount == 0 && m_open)
        m_time += GetFrameTime();
}

uint32_t CTheoraTranslucentVideo::GetTime()
{
    return m_open ? m_time : 0;
}

uint32_t CTheoraTranslucentVideo::GetDuration()
{
    return m_open ? m_duration : 0;
}

int32_t CTheoraTranslucentVideo::GetWidth()
{
    // Asking for the size can create the texture; if that fails, the size from the stream's header
    // is returned.
    if (m_open && EnsureSurface())
        return m_surface.GetWidth();
    return m_colour.GetPictureWidth();
}

int32_t CTheoraTranslucentVideo::GetHeight()
{
    if (m_open && EnsureSurface())
        return m_surface.GetHeight();
    return m_colour.GetPictureHeight();
}

void CTheoraTranslucentVideo::SetLooping(bool loop)
{
    m_loop = loop;
}
} // namespace hx::graphics
