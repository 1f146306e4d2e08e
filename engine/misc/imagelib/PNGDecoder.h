#pragma once

#include "engine/misc/imagelib/ImageDecoder.h"

namespace hx::misc::imagelib
{

// PNG through libpng. Every colour type comes out as 8-bit BGRA: palettes, low depths and transparency
// keys are expanded, grey becomes RGB, 16-bit samples keep their high byte, interlaced files are
// assembled from their passes, and images without alpha get 0xFF.
class CPNGDecoder : public CImageDecoder
{
public:
    // Called by the library's callbacks only.
    bool ReadBytes(uint8_t* out, size_t count);

private:
    bool Run(ImageBuffer* image, uint32_t& width, uint32_t& height) override;
};

} // namespace hx::misc::imagelib
