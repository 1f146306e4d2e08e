#pragma once

namespace hx
{
struct FloatRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // The IntRect test with the point converted to float.
    bool Contains(int px, int py) const
    {
        const float fx = float(px);
        const float fy = float(py);
        return x <= fx && fx < x + width && y <= fy && fy < y + height;
    }
};
} // namespace hx
