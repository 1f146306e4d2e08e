#pragma once

// The glass cutting's layout as its rooms lay it out (four pieces, a square, a rectangle, a hexagon
// and a decagon, each inside its glass rectangle; four slots with their sources below) and its
// solver: every side cut by one straight cut along its line from outside the glass to outside it
// again, the cutter, the fade; then the pipette, and liquids 2, 3, 1, 0 into slots 0..3.

#include "tests/game/minigames/PuzzleInput.h"

#include <cmath>
#include <vector>

namespace hx::game::test::glass
{
struct Point
{
    float x, y;
};

struct PieceLayout
{
    Point centre;
    float glassWidth, glassHeight;
    std::vector<Point> anchors;
};

inline std::vector<Point> RegularPolygon(Point centre, float radius, int corners)
{
    std::vector<Point> points;
    for (int k = 0; k < corners; ++k)
    {
        const double a = 2.0 * 3.14159265358979 * double(k) / double(corners);
        points.push_back({float(std::trunc(centre.x + radius * std::cos(a))),
                          float(std::trunc(centre.y + radius * std::sin(a)))});
    }
    return points;
}

inline std::vector<PieceLayout> Pieces()
{
    return {
        {{250, 300}, 140, 140, {{200, 250}, {300, 250}, {300, 350}, {200, 350}}},
        {{460, 290}, 160, 120, {{400, 250}, {520, 250}, {520, 330}, {400, 330}}},
        {{750, 300}, 180, 160, RegularPolygon({750, 300}, 80, 6)},
        {{1000, 560}, 180, 180, RegularPolygon({1000, 560}, 80, 10)},
    };
}

constexpr Point kCutter = {60, 740};
constexpr Point kHolder = {640, 660};
constexpr float kSlotX0 = 250, kSlotDx = 150, kSlotY = 500, kSourceY = 720;
constexpr int kWinning[4] = {2, 3, 1, 0};

inline Point Slot(int i)
{
    return {kSlotX0 + kSlotDx * float(i), kSlotY};
}
inline Point Source(int i)
{
    return {kSlotX0 + kSlotDx * float(i), kSourceY};
}

inline bool OnGlass(const PieceLayout& piece, Point p)
{
    return std::abs(p.x - piece.centre.x) <= piece.glassWidth / 2 + 4 &&
           std::abs(p.y - piece.centre.y) <= piece.glassHeight / 2 + 4;
}

// The two ends of a cut along side k: its line walked out of the glass both ways.
inline void SideCut(const PieceLayout& piece, int k, Point& from, Point& to)
{
    const Point a = piece.anchors[std::size_t(k)];
    const Point b = piece.anchors[std::size_t(k + 1) % piece.anchors.size()];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const Point unit = {(b.x - a.x) / length, (b.y - a.y) / length};
    const Point middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    float reach = 10;
    while (OnGlass(piece, {middle.x + unit.x * reach, middle.y + unit.y * reach}) ||
           OnGlass(piece, {middle.x - unit.x * reach, middle.y - unit.y * reach}))
        reach += 5;
    from = {middle.x - unit.x * reach, middle.y - unit.y * reach};
    to = {middle.x + unit.x * reach, middle.y + unit.y * reach};
}

inline void Press(PuzzleInput& input, Point p)
{
    input.Click(p.x, p.y);
    input.Step();
}

inline void CutPiece(PuzzleInput& input, const PieceLayout& piece)
{
    Press(input, piece.centre); // take it
    for (int k = 0; k < int(piece.anchors.size()); ++k)
    {
        Point from, to;
        SideCut(piece, k, from, to);
        Press(input, from);
        input.Move(int(to.x), int(to.y));
        Press(input, to);
    }
    Press(input, kCutter);
    input.Wait(1100);
}

// Ends with the pour that solves it (no frame after it).
inline void PlayGlassCutting(PuzzleInput& input)
{
    for (const PieceLayout& piece : Pieces())
        CutPiece(input, piece);
    Press(input, kHolder);
    for (int i = 0; i < 4; ++i)
    {
        Press(input, Source(kWinning[i]));
        const Point slot = Slot(i);
        if (i < 3)
            Press(input, slot);
        else
            input.Click(slot.x, slot.y);
    }
}
} // namespace hx::game::test::glass
