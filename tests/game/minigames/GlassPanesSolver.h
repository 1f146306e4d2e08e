#pragma once

// The stained-glass window's layout as its rooms lay it out (a work table on the left where the
// taken sheet lies, four waiting sheets along the bottom, a window of four panes on the right;
// each pane's outline has its own number of cut points) and its solver: take each sheet, wait
// for it to fade in, click its cut points in order and the first again, wait for the flight.

#include "tests/game/minigames/PuzzleInput.h"

#include <cmath>
#include <vector>

namespace hx::game::test::panes
{
struct Point
{
    float x, y;
};

constexpr Point kTable = {400.0f, 380.0f};
constexpr float kSheetSize = 360.0f;
constexpr float kPointSize = 36.0f;

// Where the sheet of pane i waits, and the size of its picture and take area.
inline Point WaitingSheet(int pane)
{
    return {260.0f + 200.0f * float(pane), 610.0f};
}
constexpr float kWaitingWidth = 140.0f;
constexpr float kWaitingHeight = 100.0f;

// The pane's place in the window.
inline Point WindowPlace(int pane)
{
    return {900.0f + 180.0f * float(pane % 2), 250.0f + 220.0f * float(pane / 2)};
}
constexpr float kPlacedSize = 160.0f;

// The corners of pane i's outline on the table: a square, a triangle, a pentagon, a diamond.
inline std::vector<Point> Outline(int pane)
{
    static constexpr int kCorners[4] = {4, 3, 5, 4};
    const int corners = kCorners[pane % 4];
    const float radius = 130.0f;
    const float turn = pane == 0 ? 0.785398f : -1.570796f;
    std::vector<Point> points;
    for (int k = 0; k < corners; ++k)
    {
        const float a = turn + 6.283185f * float(k) / float(corners);
        points.push_back(
            {std::round(kTable.x + radius * std::cos(a)), std::round(kTable.y + radius * std::sin(a))});
    }
    return points;
}

// Takes pane i's sheet, cuts it along its outline and waits until it is in its place.
inline bool PlayPane(PuzzleInput& input, int pane, int ms = 0)
{
    const Point at = WaitingSheet(pane);
    if (!input.Click(at.x, at.y))
        return false;
    input.Wait(ms > 0 ? ms : 600);
    const std::vector<Point> outline = Outline(pane);
    for (const Point& p : outline)
        if (!input.Click(p.x, p.y))
            return false;
    const bool cut = input.Click(outline[0].x, outline[0].y);
    input.Wait(3200);
    return cut;
}

inline bool PlayGlassPanes(PuzzleInput& input)
{
    for (int pane = 0; pane < 4; ++pane)
        if (!PlayPane(input, pane))
            return false;
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::panes
