#pragma once

#include "engine/misc/imagelib/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

namespace hx::fuzz
{
// The header pass and the whole decode over the same bytes, as the texture loader runs them.
inline int FuzzImageDecoder(misc::imagelib::CImageDecoder& decoder, const uint8_t* data, size_t size)
{
    uint32_t width = 0;
    uint32_t height = 0;
    decoder.ReadHeader(data, size, width, height);
    ImageBuffer image;
    if (decoder.Decode(data, size, image))
    {
        // Touch the last pixel so a short buffer shows under the sanitizer.
        volatile uint32_t last = image.m_Pixels[size_t(image.m_Width) * image.m_Height - 1];
        (void)last;
    }
    return 0;
}
} // namespace hx::fuzz
