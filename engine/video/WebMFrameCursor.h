#pragma once

#include "engine/video/WebMSegment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx::graphics
{
// The span of video time during which one frame is on screen.
struct FrameWindow
{
    int64_t time = -1; // -1: no frame
    int64_t duration = 0;

    bool Contains(int64_t t) const { return time >= 0 && t >= time && t < time + duration; }
    bool IsNone() const { return time < 0; }
};

// Walks the frames of a segment's video track. Rewound, it stands before the first frame, so the
// next step takes the first frame. A frame lasts until the next one starts, the last one until
// the video ends; the first frame's window starts at 0 so that every time inside the video
// belongs to exactly one frame.
class CWebMFrameCursor
{
public:
    explicit CWebMFrameCursor(const CWebMSegment& segment);

    void Rewind();
    // Moves to the next frame; false (and no move) when there is none.
    bool Step();
    bool IsOnFrame() const { return !m_beforeFirst; }
    size_t GetIndex() const { return m_index; }
    // Places the cursor on a frame; an index past the end is ignored.
    void SetIndex(size_t index);
    const WebMFrame* GetCurrent() const;

    // Time and duration of the current frame; 0 and 0 when the cursor stands nowhere.
    FrameWindow GetCurrentWindow() const;
    // Time and duration of the following frame; 0 and 0 when there is none.
    FrameWindow GetNextWindow() const;
    bool CurrentContains(int64_t time) const;
    FrameWindow GetWindow(size_t index) const;

    // The frame whose window contains the time (the first frame for times before it).
    size_t FindFrameAt(int64_t time) const;
    size_t GetFrameCount() const { return m_frames.size(); }
    bool IsKey(size_t index) const { return m_frames[index].key; }

    void SavePosition();
    void RestorePosition();

private:
    struct Position
    {
        size_t index;
        bool beforeFirst;
    };

    const std::vector<WebMFrame>& m_frames;
    int64_t m_duration;
    size_t m_index = 0;
    bool m_beforeFirst = true;
    std::vector<Position> m_saved;
};
} // namespace hx::graphics
