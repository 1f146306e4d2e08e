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
    bool loop = false;
    bool ended = false;
    int32_t pauseCount = 0;
    uint32_t time = 0;
    std::vector<uint8_t> pixels;
    // The frame decoded ahead (or to be decoded next), and the frame now in the texture.
    FrameWindow nextWindow;
    FrameWindow shownWindow;
    CWebMDecoder decoder;
    bool open = false;
    // Set by open: the next Update starts the time at 0 instead of advancing it.
    bool restart = false;
    bool usePool = false;
    int32_t taskId = -1;
};
} // namespace hx::graphics
