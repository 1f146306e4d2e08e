/*
 * Plays two video streams as one translucent picture on a single clock. Update only moves that
 * clock; Draw asks FrameDue whether either stream has left its shown window, and if so both
 * decoders are brought to the current time, the pair is converted into m_pixels and the result is
 * uploaded. After each upload the next decode is handed to the thread pool where one is in use.
 * From then until FinishTask returns, the task works on the decoders and pixels, so code that
 * moves or closes a decoder must finish the task first.
 */
#include "engine/video/WebMTranslucentVideo.h"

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

CWebMTranslucentVideo::CWebMTranslucentVideo()
{
    m_usePool = RunningPool() != nullptr;
    // m_task exists only when m_usePool is true. Since only the pool path sets m_taskId to 0 or
    // more, a non-negative id also means m_task can be used.
    if (m_usePool)
        m_task = std::make_unique<CDecodeTaskTranslucent>(m_colour.decoder, m_alpha.decoder, m_pixels,
                                                          m_bufferLock);
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const std::string& colourPath, const std::string& alphaPath)
{
    if (m_open)
        Close();
    // When only the second file fails, the first decoder is already open, so the failure path
    // closes both.
    if (!m_colour.decoder.Open(colourPath) || !m_alpha.decoder.Open(alphaPath))
    {
        Close();
        return false;
    }
    const int width = m_colour.decoder.GetWidth();
    const int height = m_colour.decoder.GetHeight();
    if (width != m_alpha.decoder.GetWidth() || height != m_alpha.decoder.GetHeight())
    {
        std::printf("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", colourPath.c_str(),
                    alphaPath.c_str());
        Close();
        return false;
    }
    bool allocated = false;
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        allocated = AllocatePixelBuffer(m_pixels, width, height, 0);
    }
    if (!allocated)
    {
        Close();
        return false;
    }
    m_open = true;
    m_time = 0;
    m_ended = false;
    // Like the opaque player, the first Update starts the time at 0: the frame that opened the
    // video may have taken long and must not skip its start.
    m_restart = true;
    m_colour.shownWindow = m_colour.nextWindow = {};
    m_alpha.shownWindow = m_alpha.nextWindow = {};
    m_surface.Create(width, height);
    // The first pair is decoded on the calling thread, so the surface is filled before Open
    // returns.
    m_colour.decoder.DecodeNext();
    m_alpha.decoder.DecodeNext();
    ConvertPair();
    ShowNewFrame();
    return true;
}

void CWebMTranslucentVideo::Close()
{
    // This must come before the decoders close and the pixels go, because a queued task may still
    // be using them.
    if (m_open)
        FinishTask(true);
    m_colour.decoder.Close();
    m_alpha.decoder.Close();
    m_colour.shownWindow = m_colour.nextWindow = {};
    m_alpha.shownWindow = m_alpha.nextWindow = {};
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        m_pixels = {};
    }
    m_open = false;
    m_ended = false;
    m_time = 0;
    m_surface.Release();
}

void CWebMTranslucentVideo::Pause()
{
    // Pauses nest: after two calls, Update moves the time again only after two Resumes. Close and
    // Open leave the count alone.
    ++m_pauseCount;
}

void CWebMTranslucentVideo::Resume()
{
    --m_pauseCount;
}

void CWebMTranslucentVideo::Seek(uint32_t time)
{
    if (!m_open || time >= GetDuration())
        return;
    m_time = time;
    m_colour.shownWindow = m_colour.nextWindow = {};
    m_alpha.shownWindow = m_alpha.nextWindow = {};
    m_ended = false;
    if (FrameDue())
        ShowNewFrame();
}

void CWebMTranslucentVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                                 const Color16& colour)
{
    if (!m_open)
        return;
    if (FrameDue())
        ShowNewFrame();
    m_surface.Draw(renderer, x, y, width, height, colour);
}

void CWebMTranslucentVideo::Update()
{
    if (m_pauseCount != 0 || !m_open)
        return;
    if (m_restart)
    {
        m_time = 0;
        m_restart = false;
        return;
    }
    m_time += GetFrameTime();
}

uint32_t CWebMTranslucentVideo::GetTime()
{
    return m_open ? m_time : 0;
}

// The colour stream alone sets the length, and so the point where playback loops or ends.
uint32_t CWebMTranslucentVideo::GetDuration()
{
    return m_open ? static_cast<uint32_t>(m_colour.decoder.GetDuration()) : 0;
}

int32_t CWebMTranslucentVideo::GetWidth()
{
    return m_open ? m_colour.decoder.GetWidth() : 0;
}

int32_t CWebMTranslucentVideo::GetHeight()
{
    return m_open ? m_colour.decoder.GetHeight() : 0;
}

void CWebMTranslucentVideo::SetLooping(bool loop)
{
    m_loop = loop;
}

void CWebMTranslucentVideo::ConvertPair()
{
    const vpx_image_t* colour = m_colour.decoder.GetFrame();
    const vpx_image_t* alpha = m_alpha.decoder.GetFrame();
    if (!colour || !alpha)
        return;
    std::lock_guard<std::mutex> lock(m_bufferLock);
    ConvertVpxImageWithAlpha(*colour, *alpha,
                             {m_pixels.data(), m_colour.decoder.GetWidth(), m_colour.decoder.GetHeight()});
}

// Cancelling still waits, and both cursors still advance by the counts the task reports, since it
// may have decoded before it stopped. Those results are read before Prepare sets the task up
// again.
bool CWebMTranslucentVideo::FinishTask(bool cancel)
{
    if (m_taskId < 0)
        return false;
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
    {
        if (cancel)
            pool->Cancel(m_taskId);
        pool->Wait(m_taskId);
    }
    m_taskId = -1;
    m_colour.decoder.Advance(m_task->GetColourCount());
    m_alpha.decoder.Advance(m_task->GetAlphaCount());
    const bool converted = m_task->HasConverted();
    m_task->Prepare(CDecodeTaskTranslucent::kBoth);
    return converted;
}

// Tries the cheapest way first: keep the current frame, then decode one frame on, then seek. If
// the single step does not land on a frame containing the time, it falls through to the seek.
bool CWebMTranslucentVideo::CatchUp(Track& track)
{
    CWebMDecoder& decoder = track.decoder;
    const int64_t time = m_time;
    if (decoder.CurrentContains(time))
        return false; // still on screen, or already decoded ahead by the task
    if (track.nextWindow.Contains(time))
    {
        if (m_usePool)
            decoder.Advance(decoder.DecodeAhead()); // no task did it (full queue, or other stream only)
        else
            decoder.DecodeNext();
        if (decoder.CurrentContains(time))
            return true;
    }
    decoder.Seek(time);
    return true;
}

bool CWebMTranslucentVideo::FrameDue()
{
    if (!m_open || m_ended)
        return false;
    const bool colourDue = !m_colour.shownWindow.Contains(m_time);
    const bool alphaDue = !m_alpha.shownWindow.Contains(m_time);
    if (!colourDue && !alphaDue)
        return false;
    const uint32_t duration = GetDuration();
    bool wrapped = false;
    if (m_time >= duration)
    {
        if (!m_loop)
        {
            m_ended = true;
            return false;
        }
        // With a duration of 5000, a time of 5020 becomes 20, so the overshoot is kept. The frame
        // decoded ahead belongs to the old pass, hence the cancel below.
        m_time %= duration;
        wrapped = true;
    }

    bool taskConverted = false;
    if (m_taskId >= 0)
    {
        // The task's work is kept only when every stream it decoded is due exactly there.
        bool keep = !wrapped;
        // A stream the task was not asked to decode has no say here, as its cursor did not move.
        if (m_taskMode != CDecodeTaskTranslucent::kAlphaOnly)
            keep = keep && m_colour.nextWindow.Contains(m_time);
        if (m_taskMode != CDecodeTaskTranslucent::kColourOnly)
            keep = keep && m_alpha.nextWindow.Contains(m_time);
        taskConverted = FinishTask(!keep);
    }
    bool decodedHere = CatchUp(m_colour);
    // CatchUp stands on the left of the || so that it runs for alpha even when colour has already
    // decoded.
    decodedHere = CatchUp(m_alpha) || decodedHere;
    // If either stream moved after the task converted, its pixels are out of date and the pair is
    // converted again.
    if (taskConverted && !decodedHere)
        return true; // the task converted the pair already
    ConvertPair();
    return true;
}

void CWebMTranslucentVideo::ShowNewFrame()
{
    {
        // The upload comes before the next task is queued, because that task may overwrite
        // m_pixels. The lock is released first, as QueueNextDecode can wait for a task that shares
        // it.
        std::lock_guard<std::mutex> lock(m_bufferLock);
        m_surface.Upload(m_pixels.data());
    }
    QueueNextDecode();
}

void CWebMTranslucentVideo::QueueNextDecode()
{
    m_colour.shownWindow = m_colour.decoder.GetCurrentWindow();
    m_alpha.shownWindow = m_alpha.decoder.GetCurrentWindow();
    if (!m_usePool)
    {
        m_colour.nextWindow = m_colour.decoder.GetNextWindow();
        m_alpha.nextWindow = m_alpha.decoder.GetNextWindow();
        return;
    }
    m_colour.nextWindow = m_colour.decoder.GetAheadWindow();
    m_alpha.nextWindow = m_alpha.decoder.GetAheadWindow();
    FinishTask(true);
    const bool colourMore = m_colour.nextWindow.duration != 0;
    const bool alphaMore = m_alpha.nextWindow.duration != 0;
    if (!colourMore && !alphaMore)
        return;
    using Mode = CDecodeTaskTranslucent::Mode;
    Mode mode = CDecodeTaskTranslucent::kBoth;
    // Only the stream whose next frame comes first is decoded. With colour due at 40 and alpha at
    // 80, the mode is colour only, and the present alpha frame is paired with the new colour; with
    // both at 40 it stays kBoth.
    if (!alphaMore || (colourMore && m_colour.nextWindow.time < m_alpha.nextWindow.time))
        mode = CDecodeTaskTranslucent::kColourOnly;
    else if (!colourMore || m_alpha.nextWindow.time < m_colour.nextWindow.time)
        mode = CDecodeTaskTranslucent::kAlphaOnly;
    m_taskMode = mode;
    m_task->Prepare(mode);
    // The pool is asked for again because it may have stopped since construction. With an id of -1
    // nothing is pending, and CatchUp decodes on the calling thread when the frame is due.
    mt::CThreadPool* pool = RunningPool();
    m_taskId = pool ? pool->Enqueue(m_task.get()) : -1;
}
} // namespace hx::graphics
