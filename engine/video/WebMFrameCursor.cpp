/*
 * Turns a segment's frame times into windows and keeps a position among them. Stepping, placing
 * and restoring only change an index and a before-first flag; windows are computed from
 * neighbouring frame times on each request. The frame list is borrowed by reference, so the
 * segment must outlive the cursor and must not be loaded again under it.
 */
#include "engine/video/WebMFrameCursor.h"

#include <algorithm>

namespace hx::graphics
{
CWebMFrameCursor::CWebMFrameCursor(const CWebMSegment& segment)
    : m_frames(segment.GetFrames()), m_duration(segment.GetDuration())
{
}

void CWebMFrameCursor::Rewind()
{
    m_index = 0;
    m_beforeFirst = true;
}

bool CWebMFrameCursor::Step()
{
    if (m_beforeFirst)
    {
        if (m_frames.empty())
            return false;
        m_beforeFirst = false;
        m_index = 0;
        return true;
    }
    if (m_index + 1 >= m_frames.size())
        return false;
    ++m_index;
    return true;
}

void CWebMFrameCursor::SetIndex(size_t index)
{
    if (index >= m_frames.size())
        return;
    m_index = index;
    m_beforeFirst = false;
}

const WebMFrame* CWebMFrameCursor::GetCurrent() const
{
    return m_beforeFirst || m_frames.empty() ? nullptr : &m_frames[m_index];
}

FrameWindow CWebMFrameCursor::GetWindow(size_t index) const
{
    // This {0, 0} does not count as IsNone, yet it contains no time because its length is zero.
    if (index >= m_frames.size())
        return {0, 0};
    const int64_t start = index == 0 ? 0 : m_frames[index].time;
    // With frames at 0, 40, 40 and 80 and a duration of 120, index 1 gets {40, 0} and index 2 gets
    // {40, 40}.
    const int64_t end = index + 1 < m_frames.size() ? m_frames[index + 1].time : m_duration;
    return {start, std::max<int64_t>(end - start, 0)};
}

FrameWindow CWebMFrameCursor::GetCurrentWindow() const
{
    return m_beforeFirst ? FrameWindow{0, 0} : GetWindow(m_index);
}

FrameWindow CWebMFrameCursor::GetNextWindow() const
{
    if (m_beforeFirst)
        return GetWindow(0);
    return GetWindow(m_index + 1);
}

bool CWebMFrameCursor::CurrentContains(int64_t time) const
{
    return !m_beforeFirst && GetWindow(m_index).Contains(time);
}

size_t CWebMFrameCursor::FindFrameAt(int64_t time) const
{
    // The last frame starting at or before the time; of frames sharing a time, the last one.
    auto after = std::upper_bound(m_frames.begin(), m_frames.end(), time,
                                  [](int64_t t, const WebMFrame& frame) { return t < frame.time; });
    if (after == m_frames.begin())
        return 0;
    // For time 40 in frames 0, 40, 40, 80 the search stops at index 3, giving 2.
    return static_cast<size_t>(after - m_frames.begin()) - 1;
}

void CWebMFrameCursor::SavePosition()
{
    // Positions stack, so nested pairs of save and restore unwind in reverse order.
    m_saved.push_back({m_index, m_beforeFirst});
}

void CWebMFrameCursor::RestorePosition()
{
    if (m_saved.empty())
        return;
    m_index = m_saved.back().index;
    m_beforeFirst = m_saved.back().beforeFirst;
    m_saved.pop_back();
}
} // namespace hx::graphics
