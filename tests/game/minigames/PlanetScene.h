/*
 * Builds a small two-scene level around one rocket board and starts it. The arguments become XML
 * inside the block M1, the block goes into the scene "puzzle" with the board's objects and a
 * hidden prize, and the finished text is loaded before the level is created. Completing M1
 * unblocks an action that shows the prize, which is how the tests see a win. The layout takes its
 * coordinates from the solver's CellX and CellY, so objects and clicks cannot drift apart.
 */
#pragma once

// The rocket board's scene as quest XML: the cell areas "Arr11".."Arr55" (120 x 120 around the
// cell centres) and images "Point11".."Point55" ("mark"), the connectors in "HHH" and "VVV", the
// rocket ("block"), the mask and the reset area at (1150, 700).

#include "tests/game/minigames/LatheScene.h"
#include "tests/game/minigames/PlanetSolver.h"

#include <string>
#include <utility>
#include <vector>

namespace hx::game::test
{
// The area spans x 1100 to 1200, while the last column's cell areas end at 958, so a reset click
// never lands on a cell.
constexpr float kPlanetResetX = 1150.0f;
constexpr float kPlanetResetY = 700.0f;

inline std::string PlanetScene()
{
    using namespace planets;
    std::string cells;
    std::string horizontal = "<group id=\"HHH\" guid=\"GH1\">";
    std::string vertical = "<group id=\"VVV\" guid=\"GV1\">";
    // A connector sits 66 from its cell's centre, about half of the 133 between cells. The last
    // column has none to the right and the last row none below, which makes 20 in each group,
    // added row by row.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
        {
            const std::string rc = std::to_string(r) + std::to_string(c);
            cells += AreaXml("Arr" + rc, CellX(c), CellY(r), 120, 120);
            cells += ImageXml("Point" + rc, "mark", CellX(c), CellY(r), 40, 40);
            if (c < 5)
                horizontal += ImageXml("Horr" + rc, "white", CellX(c) + 66, CellY(r), 60, 8);
            if (r < 5)
                vertical += ImageXml("Vert" + rc, "white", CellX(c), CellY(r) + 66, 8, 60);
        }
    // The rocket's place here does not matter, because the puzzle moves it to its cell.
    return cells + horizontal + "</group>" + vertical + "</group>" +
           ImageXml("Rocket", "block", 0, 0, 60, 60) + ImageXml("Maska", "white", 640, 780, 8, 8) +
           AreaXml("Reset", kPlanetResetX, kPlanetResetY, 100, 60);
}

// The world with the board's block given arguments: (key, value) pairs.
class PlanetWorld : public MinigameWorld
{
public:
    // Keys and values go into the XML as they are, without escaping, so they must not hold quotes,
    // ampersands or angle brackets. The blocks text is added after the prize's action, among the
    // same scene's scripts.
    void StartWith(const char* minigame, const std::vector<std::pair<std::string, std::string>>& arguments,
                   const std::string& objects = PlanetScene(), const std::string& blocks = "")
    {
        std::string list;
        for (const auto& [key, value] : arguments)
            list += "<a key=\"" + key + "\" value=\"" + value + "\"/>";
        Load("<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
             "<scene id=\"puzzle\" guid=\"S2\" flags=\"2\" size=\"1280 800\"/></level></Structure>\n"
             "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>\n"
             "<scene_content guid=\"S2\"><objects>" +
             objects + ImageXml("prize", "white", 20, 20, 8, 8, true) +
             "</objects><scripts><minigame_block id=\"game\" guid=\"M1\" minigame=\"" + minigame +
             "\"><arguments>" + list +
             "</arguments></minigame_block><auto_action_block id=\"after\" guid=\"A1\"><unblock_inputs>"
             "<i guid=\"M1\"/></unblock_inputs><commands><show object=\"prize\"/></commands>"
             "</auto_action_block>" +
             blocks + "</scripts></scene_content>\n");
        // The dialogs are dealt with before NewLevel, since the puzzle is created there and may
        // already report missing objects.
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_View.SetViewSize(kDesignWidth, kDesignHeight);
        NewLevel();
    }
    // Frames until the rocket has come to rest.
    void Settle(int cells = 4) { Wait(16 * (cells * planets::kFramesPerCell + planets::kFadeFrames + 4)); }
};
} // namespace hx::game::test
