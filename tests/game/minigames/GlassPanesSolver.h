#pragma once

// The stained-glass window's layout as the tests' scene lays it out (a work table on the left
// where the taken sheet lies, four waiting sheets along the bottom, a window of four panes on the
// right; each pane's outline has its own number of cut points) and its solver: take each sheet,
// wait for it to fade in, click its cut points in order and the first again, wait for the flight.
// A room's own layout is read from its scene, so a room's solver finds whatever outline it drew.

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <cmath>
#include <functional>
#include <string>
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

// Takes the sheet waiting at "at", cuts it along its outline and waits until it is in its place.
inline bool CutPane(PuzzleInput& input, Point at, const std::vector<Point>& outline, int ms = 0)
{
    if (outline.empty() || !input.Click(at.x, at.y))
        return false;
    input.Wait(ms > 0 ? ms : 600);
    for (const Point& p : outline)
        if (!input.Click(p.x, p.y))
            return false;
    const bool cut = input.Click(outline[0].x, outline[0].y);
    input.Wait(3200);
    return cut;
}

inline bool PlayPane(PuzzleInput& input, int pane, int ms = 0)
{
    return CutPane(input, WaitingSheet(pane), Outline(pane), ms);
}

// A scene object by id, from whichever scene the puzzle runs in.
using Find = std::function<const qe::CSceneObject*(const char*)>;

inline Point Centre(const qe::CSceneObject* object)
{
    const FloatRect r = kit::ObjectRect(object);
    return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
}

// Every pane as its group "steklo<i>" holds it: the take area and the cut points in their order.
inline bool PlayGlassPanes(PuzzleInput& input, const Find& find)
{
    for (int pane = 0; pane < 4; ++pane)
    {
        const auto* group =
            dynamic_cast<const qe::CGroupObject*>(find(("steklo" + std::to_string(pane)).c_str()));
        if (group == nullptr)
            return false;
        const qe::CSceneObject* take = nullptr;
        std::vector<const qe::CSceneObject*> points;
        for (const auto& child : group->GetChildren())
        {
            const std::string id(child->GetId().View());
            if (id == "atake")
                take = child.get();
            else if (id.rfind("pt", 0) == 0)
            {
                const std::size_t k = std::size_t(std::stoi(id.substr(2)));
                points.resize(std::max(points.size(), k + 1), nullptr);
                points[k] = child.get();
            }
        }
        std::vector<Point> outline;
        for (const qe::CSceneObject* point : points)
        {
            if (point == nullptr)
                return false;
            outline.push_back(Centre(point));
        }
        if (take == nullptr || !CutPane(input, Centre(take), outline))
            return false;
    }
    input.Wait(100);
    return true;
}

inline bool PlayGlassPanes(PuzzleInput& input)
{
    for (int pane = 0; pane < 4; ++pane)
        if (!PlayPane(input, pane))
            return false;
    input.Wait(100);
    return true;
}

// The solver's refused move: the first sheet taken and its corners clicked with one skipped.
inline void RefuseCut(PuzzleInput& input)
{
    const Point sheet = WaitingSheet(0);
    input.Click(sheet.x, sheet.y);
    input.Wait(512);
    const std::vector<Point> outline = Outline(0);
    for (const int k : {0, 1, 3, 2, 0})
        input.Click(outline[std::size_t(k)].x, outline[std::size_t(k)].y);
    input.Step();
}
} // namespace hx::game::test::panes
