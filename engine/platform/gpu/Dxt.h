#pragma once

// CPU decoding of the block-compressed formats, for drivers without S3TC and for read-back.

#include "engine/platform/gpu/GpuTypes.h"

#include <cstddef>
#include <cstdint>

namespace hx::platform::gpu
{

// Decodes width x height texels (both multiples of 4) from blocks laid out in block rows of
// `pitch` bytes into 0xAARRGGBB pixels, top row first. False when the data is too short.
bool DecodeDxt(Format format, const uint8_t* blocks, size_t bytes, uint32_t pitch, uint32_t width,
               uint32_t height, uint32_t* out);

// One pixel of an uncompressed format as 0xAARRGGBB.
uint32_t ExpandPixel(Format format, const uint8_t* pixel);

} // namespace hx::platform::gpu
