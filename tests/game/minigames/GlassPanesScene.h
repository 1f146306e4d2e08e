#pragma once

// The stained-glass window's scene for the tests: the unnamed main object, the hidden "line" and
// the groups "steklo0".."steklo3" laid out as the solver expects. extraPoints adds cut points to
// pane 0 past its outline, far from it.

#include "tests/game/minigames/GlassPanesSolver.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
inline std::string GlassPanesScene(int extraPoints = 0)
{
    using namespace panes;
    std::string xml = ImageXml("", "white", 640, 780, 8, 8) + ImageXml("line", "mark", 0, 0, 40, 40, true);
    for (int pane = 0; pane < 4; ++pane)
    {
        const Point waiting = WaitingSheet(pane);
        const Point place = WindowPlace(pane);
        std::string children = AreaXml("atake", waiting.x, waiting.y, kWaitingWidth, kWaitingHeight) +
                               ImageXml("aput", "white", place.x, place.y, 8, 8, true);
        int k = 0;
        for (const Point& p : Outline(pane))
            children += AreaXml("pt" + std::to_string(k++), p.x, p.y, kPointSize, kPointSize);
        for (int extra = 0; pane == 0 && extra < extraPoints; ++extra)
            children += AreaXml("pt" + std::to_string(k++), 240.0f + float(extra % 6) * 20.0f,
                                220.0f + float(extra / 6) * 20.0f, 10, 10);
        children += ImageXml("imgtake", "tile", waiting.x, waiting.y, kWaitingWidth, kWaitingHeight) +
                    ImageXml("imgfon", "block", kTable.x, kTable.y, kSheetSize, kSheetSize, true) +
                    ImageXml("imgput", "tick", place.x, place.y, kPlacedSize, kPlacedSize, true) +
                    ImageXml("imgtarget", "tick", kTable.x, kTable.y, kSheetSize, kSheetSize, true) +
                    ImageXml("imgcut", "tile160", kTable.x, kTable.y, 200, 200, true) +
                    ImageXml("cross", "white", kTable.x, kTable.y - 200, 20, 20, true);
        xml += GroupXml("steklo" + std::to_string(pane), children);
    }
    return xml;
}
} // namespace hx::game::test
