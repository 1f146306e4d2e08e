#pragma once

#include <cstdint>

namespace hx
{

// A source region in texels of an image's texture.
struct PixelRect
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

static_assert(sizeof(PixelRect) == 8);

} // namespace hx
