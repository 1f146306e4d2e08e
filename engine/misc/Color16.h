#pragma once

#include <cstdint>

namespace hx
{
// A colour of four signed 16-bit channels meant to lie in 0..255; opaque white is neutral.
struct Color16
{
    std::int16_t r = 255;
    std::int16_t g = 255;
    std::int16_t b = 255;
    std::int16_t a = 255;

    // From 0xAARRGGBB.
    static Color16 FromArgb(std::uint32_t argb);
    // Each channel := truncate(this * other / 255.0), clamped to 0..255. Returns this.
    Color16& Modulate(const Color16& other);
    // 0xAARRGGBB of the channels clamped to 0..255.
    std::uint32_t ToArgb() const;

    friend bool operator==(const Color16&, const Color16&) = default;
};
} // namespace hx
