#pragma once

#include <cstdint>

namespace hx
{
struct FloatRect;

// A rectangle of whole units; the right and bottom edges are outside.
struct IntRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // x <= px < x + width and y <= py < y + height.
    bool Contains(int px, int py) const;
    // Each value truncated toward zero.
    static IntRect FromFloatRect(const FloatRect& rect);
};
} // namespace hx
