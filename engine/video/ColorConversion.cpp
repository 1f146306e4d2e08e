#include "engine/video/ColorConversion.h"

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

struct Planes
{
    int width;
    int height;
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    std::ptrdiff_t yStride;
    std::ptrdiff_t uStride;
    std::ptrdiff_t vStride;
};

inline uint8_t Clamp(int sum)
{
    return kClamp[(sum >> kFixedShift) + kClampOffset];
}

inline void PutPixel(uint8_t* out, int luma, int blue, int green, int red)
{
    const int yv = kY[luma];
    out[0] = Clamp(yv + blue);
    out[1] = Clamp(yv - green);
    out[2] = Clamp(yv + red);
}

template <bool kWithAlpha> void ConvertRows(const Planes& colour, const Planes* alpha, BgraBuffer out)
{
    if (!out.pixels || !colour.y || !colour.u || !colour.v)
        return;
    int width = std::min(colour.width, out.width);
    int height = std::min(colour.height, out.height);
    if constexpr (kWithAlpha)
    {
        if (!alpha->y)
            return;
        width = std::min(width, alpha->width);
        height = std::min(height, alpha->height);
    }
    if (width <= 0 || height <= 0)
        return;

    const uint8_t* yRow = colour.y;
    const uint8_t* uRow = colour.u;
    const uint8_t* vRow = colour.v;
    const uint8_t* aRow = kWithAlpha ? alpha->y : nullptr;
    uint8_t* outRow = out.pixels;
    const std::ptrdiff_t outPitch = static_cast<std::ptrdiff_t>(out.width) * 4;
    const int pairs = width / 2;
    for (int r = 0; r < height; ++r)
    {
        uint8_t* o = outRow;
        for (int p = 0; p < pairs; ++p)
        {
            // Two neighbouring pixels share one chroma sample.
            const int u = uRow[p];
            const int v = vRow[p];
            const int blue = kBU[u];
            const int green = kGU[u] + kGV[v];
            const int red = kRV[v];
            PutPixel(o, yRow[2 * p], blue, green, red);
            PutPixel(o + 4, yRow[2 * p + 1], blue, green, red);
            if constexpr (kWithAlpha)
            {
                o[3] = kAlpha[aRow[2 * p]];
                o[7] = kAlpha[aRow[2 * p + 1]];
            }
            o += 8;
        }
        if (width & 1)
        {
            const int x = width - 1;
            const int u = uRow[x / 2];
            const int v = vRow[x / 2];
            PutPixel(o, yRow[x], kBU[u], kGU[u] + kGV[v], kRV[v]);
            if constexpr (kWithAlpha)
                o[3] = kAlpha[aRow[x]];
        }
        yRow += colour.yStride;
        if constexpr (kWithAlpha)
            aRow += alpha->yStride;
        if (r & 1)
        {
            uRow += colour.uStride;
            vRow += colour.vStride;
        }
        outRow += outPitch;
    }
}

Planes FromVpx(const vpx_image_t& image)
{
    return {static_cast<int>(image.d_w), static_cast<int>(image.d_h), image.planes[VPX_PLANE_Y],
            image.planes[VPX_PLANE_U],   image.planes[VPX_PLANE_V],   image.stride[VPX_PLANE_Y],
            image.stride[VPX_PLANE_U],   image.stride[VPX_PLANE_V]};
}

Planes FromTheora(const yuv_buffer& picture)
{
    // One chroma stride serves both chroma planes.
    return {picture.y_width, picture.y_height, picture.y,         picture.u,
            picture.v,       picture.y_stride, picture.uv_stride, picture.uv_stride};
}
} // namespace

void ConvertVpxImage(const vpx_image_t& image, BgraBuffer out)
{
    ConvertRows<false>(FromVpx(image), nullptr, out);
}

void ConvertVpxImageWithAlpha(const vpx_image_t& colour, const vpx_image_t& alpha, BgraBuffer out)
{
    const Planes alphaPlanes = FromVpx(alpha);
    ConvertRows<true>(FromVpx(colour), &alphaPlanes, out);
}

void ConvertTheoraPicture(const yuv_buffer& picture, BgraBuffer out)
{
    ConvertRows<false>(FromTheora(picture), nullptr, out);
}

void ConvertTheoraPictureWithAlpha(const yuv_buffer& colour, const yuv_buffer& alpha, BgraBuffer out)
{
    const Planes alphaPlanes = FromTheora(alpha);
    ConvertRows<true>(FromTheora(colour), &alphaPlanes, out);
}
} // namespace hx
