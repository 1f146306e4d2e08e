/*
 * Plays a video by comparing a clock with the window of the frame on screen. Update only moves the
 * clock; Draw asks FrameDue whether another frame is wanted, and ShowNewFrame uploads its pixels
 * and prepares the following one. With a thread pool, a worker shares the decoder and the pixel
 * buffer with this object, so a pending task must be waited for before either is changed, and the
 * cursor then advanced by the frames it decoded.
 */
#include "engine/video/WebMOpaqueVideo.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/PixelBuffer.h"

#include <cstdio>

namespace hx::graphics
{
namespace
{
mt::CThreadPool* RunningPool()
{
    mt::CThreadPool* pool = mt::CThreadPool::Instance();
    return pool && pool->IsRunning() ? pool : nullptr;
}
} // namespace

CWebMOpaqueVideo::CWebMOpaqueVideo() : m_stream(std::make_unique<CWebMStream>())
{
    // Chosen once here: m_task exists only when this is true, so check m_usePool or a non-negative
    // m_taskId before using it.
    m_stream->m_usePool = RunningPool() != nullptr;
    if (m_stream->m_usePool)
        m_task = std::make_unique<CDecodeTask>(*m_stream);
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const std::string& path)
{
    if (m_stream->m_open)
        Close();
    CWebMStream& s = *m_stream;
    if (!s.m_decoder.Open(path))
        return false;
    if (!AllocatePixelBuffer(s.m_pixels, s.m_decoder.GetWidth(), s.m_decoder.GetHeight(), 255))
    {
        s.m_decoder.Close();
        return false;
    }
    s.m_open = s.m_decoder.IsOpen();
    s.m_time = 0;
    s.m_ended = false;
    // Makes the first unpaused Update set the clock to 0 instead of adding a frame time.
    s.m_restart = true;
    s.m_shownWindow = {};
    s.m_nextWindow = {};
    s.m_taskId = -1;
    // Without a texture the video still plays; it has nothing to draw into.
    m_surface.Create(s.m_decoder.GetWidth(), s.m_decoder.GetHeight());
    s.m_decoder.DecodeNext();
    ConvertLatest();
    m_surface.Upload(s.m_pixels.data());
    return true;
}

void CWebMOpaqueVideo::Close()
{
    CWebMStream& s = *m_stream;
    if (s.m_open)
    {
        // The worker must be done before the decoder and the pixels it uses go away.
        CancelTask();
        s.m_decoder.Close();
        s.m_pixels = {};
        s.m_open = false;
        s.m_shownWindow = {};
        s.m_nextWindow = {};
        s.m_time = 0;
        s.m_ended = false;
    }
    m_surface.Release();
}

void CWebMOpaqueVideo::Pause()
{
    // Pauses nest: two calls need two Resume calls before Update moves the clock again.
    ++m_stream->m_pauseCount;
}

void CWebMOpaqueVideo::Resume()
{
    --m_stream->m_pauseCount;
}

void CWebMOpaqueVideo::Seek(uint32_t time)
{
    CWebMStream& s = *m_stream;
    if (!s.m_open || time >= GetDuration())
        return;
    s.m_time = time;
    // With both windows set to none, FrameDue cannot reuse a picture and has to go through the
    // decoder's Seek.
    s.m_shownWindow = {};
    s.m_nextWindow = {};
    s.m_ended = false;
    if (FrameDue())
        ShowNewFrame();
}

void CWebMOpaqueVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                            const Color16& colour)
{
    if (!m_stream->m_open)
        return;
    if (FrameDue())
        ShowNewFrame();
    m_surface.Draw(renderer, x, y, width, height, colour);
}

void CWebMOpaqueVideo::Update()
{
    CWebMStream& s = *m_stream;
    if (s.m_pauseCount != 0 || !s.m_open)
        return;
    if (s.m_restart)
    {
        s.m_time = 0;
        s.m_restart = false;
        return;
    }
    s.m_time += GetFrameTime();
}

uint32_t CWebMOpaqueVideo::GetTime()
{
    return m_stream->m_open ? m_stream->m_time : 0;
}

uint32_t CWebMOpaqueVideo::GetDuration()
{
    return m_stream->m_open ? static_cast<uint32_t>(m_stream->m_decoder.GetDuration()) : 0;
}

int32_t CWebMOpaqueVideo::GetWidth()
{
    return m_stream->m_open ? m_stream->m_decoder.GetWidth() : 0;
}

int32_t CWebMOpaqueVideo::GetHeight()
{
    return m_stream->m_open ? m_stream->m_decoder.GetHeight() : 0;
}

void CWebMOpaqueVideo::SetLooping(bool loop)
{
    m_stream->m_loop = loop;
}

void CWebMOpaqueVideo::ConvertLatest()
{
    CWebMStream& s = *m_stream;
    // When the decode gave no picture, the buffer keeps the previous one.
    if (const vpx_image_t* picture = s.m_decoder.GetFrame())
        ConvertVpxImage(*picture, {s.m_pixels.data(), s.m_decoder.GetWidth(), s.m_decoder.GetHeight()});
}

void CWebMOpaqueVideo::CancelTask()
{
    CWebMStream& s = *m_stream;
    if (s.m_taskId < 0)
        return;
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
    {
        pool->Cancel(s.m_taskId);
        // The frame count is read only after this wait, when the worker can no longer change it.
        pool->Wait(s.m_taskId);
    }
    s.m_taskId = -1;
    s.m_decoder.Advance(m_task->GetFrameCount());
    m_task->ResetFrameCount();
}

// True tells the caller to upload m_pixels. With a shown window of {0, 40} and a next one of {40,
// 40}, nothing happens at 20, the prepared frame is taken at 55, and at 95 neither fits, so the
// decoder seeks.
bool CWebMOpaqueVideo::FrameDue()
{
    CWebMStream& s = *m_stream;
    if (!s.m_open || s.m_ended)
        return false;
    if (!s.m_shownWindow.IsNone() && s.m_shownWindow.Contains(s.m_time))
        return false;
    const uint32_t duration = GetDuration();
    if (s.m_time >= duration)
    {
        if (!s.m_loop)
        {
            // Stays set until Seek, Open or Close, so the last picture remains on screen.
            s.m_ended = true;
            return false;
        }
        // The duration is never 0 for an open video: the decoder refuses files without frames.
        s.m_time %= duration;
        // A clock of 2500 in a 1000 ms video has wrapped to 500, so the seek may land in
        // mid-video.
        CancelTask();
        s.m_decoder.Seek(s.m_time);
        ConvertLatest();
        return true;
    }
    if (s.m_nextWindow.Contains(s.m_time))
    {
        if (s.m_usePool && s.m_taskId >= 0)
        {
            if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
                pool->Wait(s.m_taskId);
            s.m_taskId = -1;
            s.m_decoder.Advance(m_task->GetFrameCount());
            m_task->ResetFrameCount();
            return true; // the task converted the frame already
        }
        if (s.m_usePool)
            s.m_decoder.Advance(s.m_decoder.DecodeAhead()); // the queue was full: decode it here
        else
            s.m_decoder.DecodeNext();
    }
    else
    {
        CancelTask();
        s.m_decoder.Seek(s.m_time);
    }
    ConvertLatest();
    return true;
}

void CWebMOpaqueVideo::ShowNewFrame()
{
    // Upload before queuing, because the task converts its picture into this same buffer.
    m_surface.Upload(m_stream->m_pixels.data());
    QueueNextDecode();
}

void CWebMOpaqueVideo::QueueNextDecode()
{
    CWebMStream& s = *m_stream;
    s.m_shownWindow = s.m_decoder.GetCurrentWindow();
    if (!s.m_usePool)
    {
        // A next frame of no duration gives a window that contains no time, so FrameDue then seeks
        // past it.
        s.m_nextWindow = s.m_decoder.GetNextWindow();
        return;
    }
    // A task decodes through frames of no duration, so the frame it leaves is the next one
    // that lasts.
    s.m_nextWindow = s.m_decoder.GetAheadWindow();
    CancelTask();
    m_task->ResetFrameCount();
    mt::CThreadPool* pool = RunningPool();
    // At -1 nothing is pending, and FrameDue decodes the frame itself once it falls due.
    s.m_taskId = pool ? pool->Enqueue(m_task.get()) : -1;
}
} // namespace hx::graphics
