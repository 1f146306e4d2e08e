#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

namespace hx::graphics
{
// Sizes the pixel buffer of a video (width x height x 4 bytes, every byte set to fill). A failed
// allocation is reported and answered with false: the video then does not open.
inline bool AllocatePixelBuffer(std::vector<uint8_t>& pixels, int width, int height, uint8_t fill)
{
    try
    {
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, fill);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        pixels = {};
        std::printf("can't allocate buffer\n");
        return false;
    }
}
} // namespace hx::graphics
