#pragma once

// The three boxes as their rooms lay them out (three boxes about the corner, their places on a shelf
// above) and the solver: a click on each box.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::boxes
{
struct Point
{
    float x, y;
};

// Box a under the bench's rag, b behind the leaning pane, c on the cupboard; the places c, b, a fill
// from the left.
constexpr Point kBox[3] = {{300.0f, 616.0f}, {790.0f, 436.0f}, {1175.0f, 484.0f}};
constexpr Point kPlace[3] = {{520.0f, 260.0f}, {640.0f, 260.0f}, {760.0f, 260.0f}};
constexpr float kBoxSize = 92.0f;

inline bool PlayBoxes(PuzzleInput& input)
{
    for (const Point& box : kBox)
        input.Click(box.x, box.y);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::boxes
