#pragma once

// The window pixel that the GUI maps onto a design point, or onto the nearest point it can reach
// (a window smaller than the design space skips some design units), for tests that send window
// messages at design points; and the colour drawn there, read back from the frame.

#include "engine/core/GuiManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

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

// The colours of the design rectangle (x, y, width, height), row by row, from one read-back; 0xDEAD
// where a point falls off the buffer.
inline std::vector<std::uint32_t> DesignPixels(const gui::CGuiManager& gui, int x, int y, int width, int height)
{
    const gui::ViewRect& view = gui.GetViewRect();
    std::vector<std::uint32_t> pixels;
    std::uint32_t bufferWidth = 0;
    std::uint32_t bufferHeight = 0;
    EXPECT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, bufferWidth, bufferHeight));
    std::vector<std::uint32_t> area;
    area.reserve(std::size_t(width) * std::size_t(height));
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
        {
            const auto px = std::uint32_t(view.x + float(x + dx) * view.width / 1280.0f);
            const auto py = std::uint32_t(view.y + float(y + dy) * view.height / 800.0f);
            area.push_back(px < bufferWidth && py < bufferHeight ? pixels[py * bufferWidth + px] & 0xFFFFFFu
                                                                 : 0xDEADu);
        }
    return area;
}

// The colour of the back buffer where the GUI draws design point (x, y), without alpha; 0xDEAD when
// the point falls off the buffer.
inline std::uint32_t DesignPixel(const gui::CGuiManager& gui, int x, int y)
{
    return DesignPixels(gui, x, y, 1, 1).front();
}
} // namespace hx::game::test
