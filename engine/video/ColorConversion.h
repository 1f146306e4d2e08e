#pragma once

#include <cstdint>

#include <theora/theora.h>
#include <vpx/vpx_image.h>

namespace hx
{
// Destination of a conversion: width x height pixels, 4 bytes each (blue, green, red, alpha), rows
// packed top to bottom. The picture is converted into the part of it that both cover, so a
// decoded picture of another size than the buffer never writes outside it.
struct BgraBuffer
{
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Studio-range Y'CbCr 4:2:0 to BGRA. The variants without alpha leave the fourth byte as it was;
// the variants with alpha take it from the alpha picture's luma.
void ConvertVpxImage(const vpx_image_t& image, BgraBuffer out);
void ConvertVpxImageWithAlpha(const vpx_image_t& colour, const vpx_image_t& alpha, BgraBuffer out);
void ConvertTheoraPicture(const yuv_buffer& picture, BgraBuffer out);
void ConvertTheoraPictureWithAlpha(const yuv_buffer& colour, const yuv_buffer& alpha, BgraBuffer out);
} // namespace hx
