#pragma once

namespace hx
{

// Texture coordinates of a source region, in 0..1 of the texture; also the layout of the frame
// records of an image description.
struct UVRect
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

static_assert(sizeof(UVRect) == 16, "frame records are four floats");

} // namespace hx
