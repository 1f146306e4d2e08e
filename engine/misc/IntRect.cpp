#include "engine/misc/IntRect.h"

#include "engine/misc/FloatRect.h"

namespace hx
{
bool IntRect::Contains(int px, int py) const
{
    // In 64 bits: x + width must not wrap for rectangles near the range's end.
    return px >= x && std::int64_t(px) < std::int64_t(x) + width && py >= y &&
           std::int64_t(py) < std::int64_t(y) + height;
}

IntRect IntRect::FromFloatRect(const FloatRect& r)
{
    return {std::int32_t(r.x), std::int32_t(r.y), std::int32_t(r.width), std::int32_t(r.height)};
}
} // namespace hx
