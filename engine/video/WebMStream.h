#pragma once

#include "engine/video/WebMDecoder.h"
#include "engine/video/WebMFrameCursor.h"

#include <cstdint>
#include <vector>

namespace hx::graphics
{
// The play state of one opaque WebM video. The main thread owns it; while a decode task is
// queued or running, the task alone touches the decoder and the pixels.
class CWebMStream
{
public:
    bool m_loop = false;
    bool m_ended = false;
    int32_t m_pauseCount = 0;
    uint32_t m_time = 0;
    std::vector<uint8_t> m_pixels;
    // The frame decoded ahead (or to be decoded next), and the frame now in the texture.
    FrameWindow m_nextWindow;
    FrameWindow m_shownWindow;
    CWebMDecoder m_decoder;
    bool m_open = false;
    // Set by open: the next Update starts the time at 0 instead of advancing it.
    bool m_restart = false;
    bool m_usePool = false;
    int32_t m_taskId = -1;
};
} // namespace hx::graphics
