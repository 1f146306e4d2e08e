#pragma once

#include <cstdint>

namespace hx
{

// The one vertex format of all drawing: positions already in window pixels, so the device does
// no vertex processing. Colours are packed A<<24 | R<<16 | G<<8 | B.
struct RenderVertex
{
    float x;
    float y;
    float z;   // always 0
    float rhw; // always 1
    uint32_t diffuse;
    uint32_t specular; // unused: specular lighting is off
    float u;
    float v;
};

// Position with reciprocal w, diffuse, specular and one texture coordinate pair.
inline constexpr uint32_t kRenderVertexFormat = 0x1C4;
inline constexpr uint32_t kRenderVertexStride = 32;

static_assert(sizeof(RenderVertex) == kRenderVertexStride, "the device reads 32-byte vertices");

} // namespace hx
