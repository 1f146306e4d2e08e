#pragma once

// The lathe's scene as quest XML, laid out as the solver expects: figures (base "white", part 1
// "block", part 2 "mark") hidden in "g_figur" over their target areas, cutters in "g_rezack", the
// mounting places, the start, the bin, the logs, the five places, the stool and the cutting clip
// "cl" of the clip "cut" (a test that wants it timed loads that clip).

#include "tests/game/minigames/LatheSolver.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
inline std::string LatheScene(const std::string& leaveOut = "")
{
    std::string figures = "<group id=\"g_figur\" guid=\"GF1\">";
    std::string cutters = "<group id=\"g_rezack\" guid=\"GR1\">";
    std::string areas;
    for (int i = 0; i < 5; ++i)
    {
        const std::string n = std::to_string(i);
        figures += ImageXml("t" + n + "0", "white", lathe::HomeX(i), lathe::kPart1Y + 60, 80, 30, true);
        figures += ImageXml("t" + n + "1", "block", lathe::HomeX(i), lathe::kPart1Y, 60, 60, true);
        if ("t" + n + "2" != leaveOut)
            figures += ImageXml("t" + n + "2", "mark", lathe::HomeX(i), lathe::kPart1Y - 55, 40, 40, true);
        cutters += ImageXml("trr" + n, "block", lathe::CutterX(i), lathe::CutterY(i), 60, 60);
        cutters += ImageXml("tr" + n, "block", lathe::CutterX(i), lathe::kMachineY, 60, 60, true);
        areas += AreaXml("a" + n, lathe::HomeX(i), lathe::kPart1Y, 100, 160);
        areas += AreaXml("ae" + n, lathe::StandX(i), lathe::kStandY, 100, 100);
    }
    figures += "</group>";
    cutters += "</group>";
    return ImageXml("tf", "white", 640, 20, 8, 8) + figures + cutters + areas +
           AreaXml("astartbuild", lathe::kStart.x, lathe::kStart.y, 120, 60) +
           AreaXml("aleft", lathe::kLeftPlace.x, lathe::kLeftPlace.y, 120, 120) +
           AreaXml("aright", lathe::kRightPlace.x, lathe::kRightPlace.y, 120, 120) +
           AreaXml("amusorka", lathe::kBin.x, lathe::kBin.y, 80, 80) +
           ImageXml("tbrevno_left", "tick", lathe::kLeftLog.x, lathe::kLeftLog.y, 30, 30) +
           ImageXml("tbrevno_right", "tick", lathe::kRightLog.x, lathe::kRightLog.y, 30, 30) +
           ImageXml("tstul", "tick", 640, 790, 200, 20, true) +
           "<clip id=\"cl\" guid=\"CL1\" clip_id=\"cut\" offset=\"640 300\" size=\"64 64\" "
           "object_flags=\"2\"/>";
}
} // namespace hx::game::test
