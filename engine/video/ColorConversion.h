#pragma once

#include <cstddef>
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
// the variants with alpha take it from the alpha picture's luma. Each runs on the fastest
// instruction set this processor offers; every one of them gives the same bytes.
void ConvertVpxImage(const vpx_image_t& image, BgraBuffer out);
void ConvertVpxImageWithAlpha(const vpx_image_t& colour, const vpx_image_t& alpha, BgraBuffer out);
void ConvertTheoraPicture(const yuv_buffer& picture, BgraBuffer out);
void ConvertTheoraPictureWithAlpha(const yuv_buffer& colour, const yuv_buffer& alpha, BgraBuffer out);

// The decoders' picture structures reduced to what the conversion reads. Strides may be negative
// (bottom-up planes); chroma rows are half the luma rows, rounded up.
struct YuvPlanes
{
    int width = 0;
    int height = 0;
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    std::ptrdiff_t yStride = 0;
    std::ptrdiff_t uStride = 0;
    std::ptrdiff_t vStride = 0;
};

// The table-driven per-pixel code, and the vector code for each instruction set. Tests and
// benchmarks name a path to compare them; the engine always takes BestConversionPath().
enum class ConversionPath
{
    Tables,
    Sse2,
    Avx2,
    Avx512, // AVX-512BW
};

bool IsConversionPathAvailable(ConversionPath path);
ConversionPath BestConversionPath();

// `alpha` null: the fourth byte is left as it was. An unavailable path falls back to the tables.
void ConvertYuvPlanes(const YuvPlanes& colour, const YuvPlanes* alpha, BgraBuffer out, ConversionPath path);
} // namespace hx
