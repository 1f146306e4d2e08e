/*
 * Turns decoded 4:2:0 pictures into BGRA pixels with vector kernels or with lookup tables built at
 * compile time. The public wrappers reduce a vpx or Theora picture to YuvPlanes for
 * ConvertYuvPlanes, which clips to the area that picture, alpha and buffer share and walks it two
 * rows at a time. For each row pair a kernel converts the leading columns and returns how many it
 * did, and ConvertRowTail finishes each row from the tables. Without a kernel that count is 0.
 */
#include "engine/video/ColorConversion.h"

#include "engine/video/YuvRowKernels.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace hx
{
namespace
{
// BT.601 studio-range coefficients times 8192, rounded by adding 0.5 to the factor.
constexpr double kLumaFactor = 9535.988;
constexpr double kRedFromCr = 13074.932;
constexpr double kGreenFromCb = 3203.572;
constexpr double kGreenFromCr = 6660.596;
constexpr double kBlueFromCb = 16531.956;
constexpr int kFixedShift = 13;
constexpr int kClampOffset = 320;

using Table = std::array<int, 256>;

// Precomputes the scaled product for each byte value; the cast drops the fraction toward zero.
// Luma 235 gives 219 * 9535.988 = 2088381, which shifts down to 254, and luma 0 gives -152575.
constexpr Table MakeTable(int centre, double factor)
{
    Table table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<int>((i - centre) * factor);
    return table;
}

constexpr std::array<uint8_t, 1024> MakeClamp()
{
    std::array<uint8_t, 1024> table{};
    for (int i = 0; i < 1024; ++i)
        table[i] = static_cast<uint8_t>(std::clamp(i - kClampOffset, 0, 255));
    return table;
}

// Stretches luma 16..235 to alpha 0..255: 126 gives 255 * 110 / 219 = 128. The ends are handled
// first because codes outside the range would wrap in the byte.
constexpr std::array<uint8_t, 256> MakeAlpha()
{
    std::array<uint8_t, 256> table{};
    for (int a = 0; a < 256; ++a)
        table[a] = a <= 16 ? 0 : a >= 235 ? 255 : static_cast<uint8_t>(255 * (a - 16) / 219);
    return table;
}

constexpr Table kY = MakeTable(16, kLumaFactor);
constexpr Table kRV = MakeTable(128, kRedFromCr);
constexpr Table kGU = MakeTable(128, kGreenFromCb);
constexpr Table kGV = MakeTable(128, kGreenFromCr);
constexpr Table kBU = MakeTable(128, kBlueFromCb);
constexpr std::array<uint8_t, 1024> kClamp = MakeClamp();
constexpr std::array<uint8_t, 256> kAlpha = MakeAlpha();

// The extreme sums must stay inside the clamp table.
static_assert(((kY[255] + kBU[255]) >> kFixedShift) + kClampOffset < 1024);
static_assert(((kY[0] - kGU[255] - kGV[255]) >> kFixedShift) + kClampOffset >= 0);

// The lowest sum, kY[0] + kBU[0] = -2268665, shifts to -277 and reads index 43; the highest,
// kY[255] + kBU[255], reads index 854. Changing a factor moves these limits.
inline uint8_t Clamp(int sum)
{
    return kClamp[(sum >> kFixedShift) + kClampOffset];
}

// `green` is subtracted because kGU and kGV are built from positive factors. Byte 3 is left to the
// caller.
inline void PutPixel(uint8_t* out, int luma, int blue, int green, int red)
{
    const int yv = kY[luma];
    out[0] = Clamp(yv + blue);
    out[1] = Clamp(yv - green);
    out[2] = Clamp(yv + red);
}

// Columns `from` (even) to the end of one row, straight from the tables.
void ConvertRowTail(const uint8_t* y, const uint8_t* u, const uint8_t* v, const uint8_t* a, uint8_t* out,
                    int from, int width)
{
    // An odd start would pair pixels of different chroma samples. With width 5 from column 0, the
    // loop takes columns 0 to 3 with samples 0 and 1, and the block after it takes column 4 with
    // sample 2.
    for (int x = from; x + 1 < width; x += 2)
    {
        // Two neighbouring pixels share one chroma sample.
        const int cu = u[x / 2];
        const int cv = v[x / 2];
        const int blue = kBU[cu];
        const int green = kGU[cu] + kGV[cv];
        const int red = kRV[cv];
        PutPixel(out + 4 * x, y[x], blue, green, red);
        PutPixel(out + 4 * x + 4, y[x + 1], blue, green, red);
        if (a)
        {
            out[4 * x + 3] = kAlpha[a[x]];
            out[4 * x + 7] = kAlpha[a[x + 1]];
        }
    }
    if (width & 1)
    {
        const int x = width - 1;
        const int cu = u[x / 2];
        const int cv = v[x / 2];
        PutPixel(out + 4 * x, y[x], kBU[cu], kGU[cu] + kGV[cv], kRV[cv]);
        if (a)
            out[4 * x + 3] = kAlpha[a[x]];
    }
}

using RowPairKernel = int (*)(const YuvRowPair&, int);

// Null sends the caller to the tables. Availability is tested first so that a named path cannot
// run instructions the processor lacks.
RowPairKernel KernelFor(ConversionPath path)
{
    if (!IsConversionPathAvailable(path))
        return nullptr;
    switch (path)
    {
    case ConversionPath::Sse2:
        return ConvertRowPairSse2;
    case ConversionPath::Avx2:
        return ConvertRowPairAvx2;
    case ConversionPath::Avx512:
        return ConvertRowPairAvx512;
    case ConversionPath::Tables:
        break;
    }
    return nullptr;
}

// d_w and d_h are the displayed size, so padding in the allocated planes is not converted.
YuvPlanes FromVpx(const vpx_image_t& image)
{
    return {static_cast<int>(image.d_w), static_cast<int>(image.d_h), image.planes[VPX_PLANE_Y],
            image.planes[VPX_PLANE_U],   image.planes[VPX_PLANE_V],   image.stride[VPX_PLANE_Y],
            image.stride[VPX_PLANE_U],   image.stride[VPX_PLANE_V]};
}

YuvPlanes FromTheora(const yuv_buffer& picture)
{
    // One chroma stride serves both chroma planes.
    return {picture.y_width, picture.y_height, picture.y,         picture.u,
            picture.v,       picture.y_stride, picture.uv_stride, picture.uv_stride};
}
} // namespace

bool IsConversionPathAvailable(ConversionPath path)
{
    switch (path)
    {
    case ConversionPath::Tables:
        return true;
#if defined(__x86_64__)
    case ConversionPath::Sse2:
        return true; // part of the x86-64 baseline
    case ConversionPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case ConversionPath::Avx512:
        return __builtin_cpu_supports("avx512bw");
#else
    case ConversionPath::Sse2:
    case ConversionPath::Avx2:
    case ConversionPath::Avx512:
        return false;
#endif
    }
    return false;
}

ConversionPath BestConversionPath()
{
    // Initialised once, on the first call, and thread-safe as a function-local static, so decode
    // workers may call it. The first available path wins, hence widest first.
    static const ConversionPath best = []
    {
        for (ConversionPath path : {ConversionPath::Avx512, ConversionPath::Avx2, ConversionPath::Sse2})
            if (IsConversionPathAvailable(path))
                return path;
        return ConversionPath::Tables;
    }();
    return best;
}

void ConvertYuvPlanes(const YuvPlanes& colour, const YuvPlanes* alpha, BgraBuffer out, ConversionPath path)
{
    if (!out.pixels || !colour.y || !colour.u || !colour.v)
        return;
    int width = std::min(colour.width, out.width);
    int height = std::min(colour.height, out.height);
    if (alpha)
    {
        // A given alpha picture without luma cancels the whole conversion; its chroma is not read
        // and so not checked.
        if (!alpha->y)
            return;
        width = std::min(width, alpha->width);
        height = std::min(height, alpha->height);
    }
    if (width <= 0 || height <= 0)
        return;

    const RowPairKernel kernel = KernelFor(path);
    // Based on the full buffer width, not the clipped one: a 640-wide buffer steps 2560 bytes per
    // row even when 320 columns are converted.
    const std::ptrdiff_t outPitch = static_cast<std::ptrdiff_t>(out.width) * 4;
    const std::ptrdiff_t alphaStride = alpha ? alpha->yStride : 0;
    const uint8_t* yRow = colour.y;
    const uint8_t* uRow = colour.u;
    const uint8_t* vRow = colour.v;
    const uint8_t* aRow = alpha ? alpha->y : nullptr;
    uint8_t* outRow = out.pixels;
    // Two luma rows share one chroma row; the pointers step only by rows that exist, so a
    // bottom-up plane is never addressed past its last row.
    for (int r = 0; r < height; r += 2)
    {
        // False for the last row of an odd height: height 5 gives passes at rows 0, 2 and 4, and
        // row 4 has chroma row 2 to itself.
        const bool pair = r + 1 < height;
        YuvRowPair rows;
        rows.y0 = yRow;
        rows.u = uRow;
        rows.v = vRow;
        rows.a0 = aRow;
        rows.out0 = outRow;
        if (pair)
        {
            rows.y1 = yRow + colour.yStride;
            rows.a1 = aRow ? aRow + alphaStride : nullptr;
            rows.out1 = outRow + outPitch;
        }
        const int done = kernel ? kernel(rows, width) : 0;
        ConvertRowTail(rows.y0, uRow, vRow, rows.a0, rows.out0, done, width);
        if (pair)
            ConvertRowTail(rows.y1, uRow, vRow, rows.a1, rows.out1, done, width);
        if (r + 2 >= height)
            break;
        yRow += 2 * colour.yStride;
        if (aRow)
            aRow += 2 * alphaStride;
        uRow += colour.uStride;
        vRow += colour.vStride;
        outRow += 2 * outPitch;
    }
}

void ConvertVpxImage(const vpx_image_t& image, BgraBuffer out)
{
    ConvertYuvPlanes(FromVpx(image), nullptr, out, BestConversionPath());
}

void ConvertVpxImageWithAlpha(const vpx_image_t& colour, const vpx_image_t& alpha, BgraBuffer out)
{
    const YuvPlanes alphaPlanes = FromVpx(alpha);
    ConvertYuvPlanes(FromVpx(colour), &alphaPlanes, out, BestConversionPath());
}

void ConvertTheoraPicture(const yuv_buffer& picture, BgraBuffer out)
{
    ConvertYuvPlanes(FromTheora(picture), nullptr, out, BestConversionPath());
}

void ConvertTheoraPictureWithAlpha(const yuv_buffer& colour, const yuv_buffer& alpha, BgraBuffer out)
{
    const YuvPlanes alphaPlanes = FromTheora(alpha);
    ConvertYuvPlanes(FromTheora(colour), &alphaPlanes, out, BestConversionPath());
}
} // namespace hx
