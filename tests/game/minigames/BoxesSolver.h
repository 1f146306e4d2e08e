#pragma once

// The three boxes as their rooms lay them out (three boxes on the floor, their places on a shelf
// above) and the solver: a click on each box.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::boxes
{
struct Point
{
    float x, y;
};

// Box a, b, c on the floor; the places c, b, a fill from the left.
constexpr Point kBox[3] = {{340.0f, 548.0f}, {640.0f, 548.0f}, {940.0f, 548.0f}};
constexpr Point kPlace[3] = {{440.0f, 260.0f}, {640.0f, 260.0f}, {840.0f, 260.0f}};
constexpr float kBoxSize = 160.0f;

inline bool PlayBoxes(PuzzleInput& input)
{
    for (const Point& box : kBox)
        input.Click(box.x, box.y);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::boxes
