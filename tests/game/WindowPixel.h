#pragma once

// The window pixel that the GUI maps onto a design point, or onto the nearest point it can reach
// (a window smaller than the design space skips some design units), for tests that send window
// messages at design points.

#include "engine/core/GuiManager.h"
#include "engine/platform/window/Message.h"

#include <cstdlib>

namespace hx::game::test
{
// distance, when given, receives how far (in design units) the pixel's point lies from (x, y).
inline platform::Point WindowPixelFor(const gui::CGuiManager& gui, int x, int y, int* distance = nullptr)
{
    const gui::ViewRect& view = gui.GetViewRect();
    const int wx = int(view.x + float(x) * view.width / 1280.0f);
    const int wy = int(view.y + float(y) * view.height / 800.0f);
    platform::Point best{wx, wy};
    int bestDistance = 1 << 30;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const gui::WidgetPoint p = gui.WindowToRoot({wx + dx, wy + dy});
            const int d = std::abs(p.x - x) + std::abs(p.y - y);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = {wx + dx, wy + dy};
            }
        }
    if (distance != nullptr)
        *distance = bestDistance;
    return best;
}
} // namespace hx::game::test
