#pragma once

// The shifting rows and columns' scene (also the layout of its room in the sample game): nine
// 160-unit tiles from (490, 196), a handle above each column and left of each row; and a solver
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

// Presses the handle (30 units above its scene point, as the puzzle reads points) and waits out
// the move.
inline void PressHandle(PuzzleInput& input, const shifting::Press& press)
{
    input.Click(shifting::HandleX(press), shifting::HandleY(press) - 30.0f);
    input.Wait(768);
}

inline void PlayShiftingLines(PuzzleInput& input)
{
    for (const shifting::Press& press : shifting::kSolution)
        PressHandle(input, press);
    input.Step();
}

// The sample room draws each button with its middle on the handle's point above, a column's 40
// high and a row's 30, and makes the whole button answer: it is played by presses near the top,
// on the middle and near the bottom of the drawn buttons in turn, as a player presses them.
inline void PlayShiftingLinesWhereDrawn(PuzzleInput& input)
{
    int turn = 0;
    for (const shifting::Press& press : shifting::kSolution)
    {
        const float reach = (press.column ? 40.0f : 30.0f) / 2.0f - 4.0f;
        const float dy = float(turn++ % 3 - 1) * reach;
        input.Click(shifting::HandleX(press), shifting::HandleY(press) + dy);
        input.Wait(768);
    }
    input.Step();
}
} // namespace hx::game::test
