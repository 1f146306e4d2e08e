/*
 * Converts colours between packed 0xAARRGGBB and signed 16-bit channels, and multiplies them;
 * unpacked bytes are in range already, so only multiplying and packing clamp.
 */
#include "engine/misc/Color16.h"

namespace hx
{
namespace
{
std::int16_t Clamp255(int v)
{
    return std::int16_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

std::int16_t ModulateChannel(std::int16_t a, std::int16_t b)
{
    // 128 * 128 / 255.0 is about 64.25 and truncates to 64; a factor of 255 leaves an in-range
    // channel unchanged.
    return Clamp255(int(double(float(int(a) * int(b))) / 255.0));
}
} // namespace

Color16 Color16::FromArgb(std::uint32_t argb)
{
    return {std::int16_t((argb >> 16) & 0xFF), std::int16_t((argb >> 8) & 0xFF), std::int16_t(argb & 0xFF),
            std::int16_t(argb >> 24)};
}

Color16& Color16::Modulate(const Color16& other)
{
    r = ModulateChannel(r, other.r);
    g = ModulateChannel(g, other.g);
    b = ModulateChannel(b, other.b);
    a = ModulateChannel(a, other.a);
    return *this;
}

std::uint32_t Color16::ToArgb() const
{
    return std::uint32_t(Clamp255(a)) << 24 | std::uint32_t(Clamp255(r)) << 16 |
           std::uint32_t(Clamp255(g)) << 8 | std::uint32_t(Clamp255(b));
}
} // namespace hx
