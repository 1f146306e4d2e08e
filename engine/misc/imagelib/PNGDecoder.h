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
    bool ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) override;
    bool Decode(const uint8_t* data, size_t size, ImageBuffer& image) override;

    // Called by the library's callbacks only.
    bool ReadBytes(uint8_t* out, size_t count);
    void OnLibraryError(const char* message) { SetError(message); }
    void OnLibraryWarning(const char* message) { AddWarning(message); }

private:
    bool Run(ImageBuffer* image, uint32_t& width, uint32_t& height);
};

} // namespace hx::misc::imagelib
