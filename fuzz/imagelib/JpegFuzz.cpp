#include "engine/misc/imagelib/JPEGDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::misc::imagelib::CJPEGDecoder decoder;
    uint32_t width = 0;
    uint32_t height = 0;
    decoder.ReadHeader(data, size, width, height);
    hx::ImageBuffer image;
    if (decoder.Decode(data, size, image))
    {
        // Touch the last pixel so a short buffer shows under the sanitizer.
        volatile uint32_t last = image.m_Pixels[size_t(image.m_Width) * image.m_Height - 1];
        (void)last;
    }
    return 0;
}
