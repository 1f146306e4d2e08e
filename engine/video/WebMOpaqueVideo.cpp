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
    m_stream->usePool = RunningPool() != nullptr;
    if (m_stream->usePool)
        m_task = std::make_unique<CDecodeTask>(*m_stream);
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const std::string& path)
{
    if (m_stream->open)
        Close();
    CWebMStream& s = *m_stream;
    if (!s.decoder.Open(path))
        return false;
    if (!AllocatePixelBuffer(s.pixels, s.decoder.GetWidth(), s.decoder.GetHeight(), 255))
    {
        s.decoder.Close();
        return false;
    }
    s.open = s.decoder.IsOpen();
    s.time = 0;
    s.ended = false;
    s.restart = true;
    s.shownWindow = {};
    s.nextWindow = {};
    s.taskId = -1;
    // Without a texture the video still plays; it has nothing to draw into.
    m_surface.Create(s.decoder.GetWidth(), s.decoder.GetHeight());
    s.decoder.DecodeNext();
    ConvertLatest();
    m_surface.Upload(s.pixels.data());
    return true;
}

void CWebMOpaqueVideo::Close()
{
    CWebMStream& s = *m_stream;
    if (s.open)
    {
        CancelTask();
        s.decoder.Close();
        s.pixels = {};
        s.open = false;
        s.shownWindow = {};
        s.nextWindow = {};
        s.time = 0;
        s.ended = false;
    }
    m_surface.Release();
}

void CWebMOpaqueVideo::Pause()
{
    ++m_stream->pauseCount;
}

void CWebMOpaqueVideo::Resume()
{
    --m_stream->pauseCount;
}

void CWebMOpaqueVideo::Seek(uint32_t time)
{
    CWebMStream& s = *m_stream;
    if (!s.open || time >= GetDuration())
        return;
    s.time = time;
    s.shownWindow = {};
    s.nextWindow = {};
    s.ended = false;
    if (FrameDue())
        ShowNewFrame();
}

void CWebMOpaqueVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                            const Color16& colour)
{
    if (!m_stream->open)
        return;
    if (FrameDue())
        ShowNewFrame();
    m_surface.Draw(renderer, x, y, width, height, colour);
}

void CWebMOpaqueVideo::Update()
{
    CWebMStream& s = *m_stream;
    if (s.pauseCount != 0 || !s.open)
        return;
    if (s.restart)
    {
        s.time = 0;
        s.restart = false;
        return;
    }
    s.time += GetFrameTime();
}

uint32_t CWebMOpaqueVideo::GetTime()
{
    return m_stream->open ? m_stream->time : 0;
}

uint32_t CWebMOpaqueVideo::GetDuration()
{
    return m_stream->open ? static_cast<uint32_t>(m_stream->decoder.GetDuration()) : 0;
}

int32_t CWebMOpaqueVideo::GetWidth()
{
    return m_stream->open ? m_stream->decoder.GetWidth() : 0;
}

int32_t CWebMOpaqueVideo::GetHeight()
{
    return m_stream->open ? m_stream->decoder.GetHeight() : 0;
}

void CWebMOpaqueVideo::SetLooping(bool loop)
{
    m_stream->loop = loop;
}

void CWebMOpaqueVideo::ConvertLatest()
{
    CWebMStream& s = *m_stream;
    if (const vpx_image_t* picture = s.decoder.GetFrame())
        ConvertVpxImage(*picture, {s.pixels.data(), s.decoder.GetWidth(), s.decoder.GetHeight()});
}

void CWebMOpaqueVideo::CancelTask()
{
    CWebMStream& s = *m_stream;
    if (s.taskId < 0)
        return;
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
    {
        pool->Cancel(s.taskId);
        pool->Wait(s.taskId);
    }
    s.taskId = -1;
    s.decoder.Advance(m_task->GetFrameCount());
    m_task->ResetFrameCount();
}

bool CWebMOpaqueVideo::FrameDue()
{
    CWebMStream& s = *m_stream;
    if (!s.open || s.ended)
        return false;
    if (!s.shownWindow.IsNone() && s.shownWindow.Contains(s.time))
        return false;
    const uint32_t duration = GetDuration();
    if (s.time >= duration)
    {
        if (!s.loop)
        {
            s.ended = true;
            return false;
        }
        // The duration is never 0 for an open video: the decoder refuses files without frames.
        s.time %= duration;
        CancelTask();
        s.decoder.Seek(s.time);
        ConvertLatest();
        return true;
    }
    if (s.nextWindow.Contains(s.time))
    {
        if (s.usePool && s.taskId >= 0)
        {
            if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
                pool->Wait(s.taskId);
            s.taskId = -1;
            s.decoder.Advance(m_task->GetFrameCount());
            m_task->ResetFrameCount();
            return true; // the task converted the frame already
        }
        if (s.usePool)
            s.decoder.Advance(s.decoder.DecodeAhead()); // the queue was full: decode it here
        else
            s.decoder.DecodeNext();
    }
    else
    {
        CancelTask();
        s.decoder.Seek(s.time);
    }
    ConvertLatest();
    return true;
}

void CWebMOpaqueVideo::ShowNewFrame()
{
    m_surface.Upload(m_stream->pixels.data());
    QueueNextDecode();
}

void CWebMOpaqueVideo::QueueNextDecode()
{
    CWebMStream& s = *m_stream;
    s.shownWindow = s.decoder.GetCurrentWindow();
    if (!s.usePool)
    {
        s.nextWindow = s.decoder.GetNextWindow();
        return;
    }
    // A task decodes through frames of no duration, so the frame it leaves is the next one
    // that lasts.
    s.nextWindow = s.decoder.GetAheadWindow();
    CancelTask();
    m_task->ResetFrameCount();
    mt::CThreadPool* pool = RunningPool();
    s.taskId = pool ? pool->Enqueue(m_task.get()) : -1;
}
} // namespace hx::graphics
