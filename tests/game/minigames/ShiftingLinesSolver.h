#pragma once

// The shifting rows and columns' scene (also the layout of its room in the sample game, whose
// handle faces are centred where these handles are): nine 160-unit tiles from (490, 196), a
// handle above each column and left of each row; and a solver
// that plays a stored shortest solution by handle presses, each pushing its column down or its
// row right.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace shifting
{
constexpr float kOriginX = 490.0f;
constexpr float kOriginY = 196.0f;
constexpr float kCell = 160.0f;
constexpr float kColumnHandleY = 80.0f;
constexpr float kRowHandleX = 370.0f;

// A press: a column's handle (pushes down) or a row's (pushes right).
struct Press
{
    bool column;
    int line;
};
// Up is two downs and left two rights: up c0, up c1, left r0, down c0, left r0, down c1, right r1.
const std::vector<Press> kSolution = {{true, 0}, {true, 0},  {true, 1},  {true, 1}, {false, 0}, {false, 0},
                                      {true, 0}, {false, 0}, {false, 0}, {true, 1}, {false, 1}};

inline float HandleX(const Press& press)
{
    return press.column ? kOriginX + kCell * float(press.line) : kRowHandleX;
}
inline float HandleY(const Press& press)
{
    return press.column ? kColumnHandleY : kOriginY + kCell * float(press.line);
}
} // namespace shifting

// tall makes that handle 200 units high.
inline std::string ShiftingLinesScene(const std::string& tall = "")
{
    using namespace shifting;
    std::string xml;
    for (int c = 0; c < 3; ++c)
    {
        const std::string id = "btnu" + std::to_string(c) + "0";
        xml += ImageXml(id, "white", kOriginX + kCell * float(c), kColumnHandleY, 60, id == tall ? 200 : 40);
    }
    for (int r = 0; r < 3; ++r)
    {
        const std::string id = "btnl" + std::to_string(r) + "0";
        xml += ImageXml(id, "white", kRowHandleX, kOriginY + kCell * float(r), 40, id == tall ? 200 : 40);
    }
    // Scattered: the puzzle lays the tiles out from "t00".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            xml += ImageXml("t" + std::to_string(r) + std::to_string(c), "tile160",
                            r == 0 && c == 0 ? kOriginX : 100.0f, r == 0 && c == 0 ? kOriginY : 700.0f, kCell,
                            kCell);
    return xml + "<image guid=\"PY1\" image_id=\"white\" offset=\"640 790\" size=\"8 8\"/>";
}

// Presses the handle above its scene point by above and waits out the move. The puzzle reads points
// 30 units lower, so a bare handle is pressed 30 above it; the room's handle pictures reach 30 below
// their faces, so there a press on the face itself (above 0) is taken.
inline void PressHandle(PuzzleInput& input, const shifting::Press& press, float above = 30.0f)
{
    input.Click(shifting::HandleX(press), shifting::HandleY(press) - above);
    input.Wait(768);
}

inline void PlayShiftingLines(PuzzleInput& input, float above = 30.0f)
{
    for (const shifting::Press& press : shifting::kSolution)
        PressHandle(input, press, above);
    input.Step();
}
} // namespace hx::game::test
