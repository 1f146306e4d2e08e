#pragma once

// The mice's scene (also the layout of its room in the sample game): eleven cells in a row 100 px
// apart, the reset area below; and a solver that finds the fewest moves by a breadth-first search
// over the rows of mice and clicks them.

#include "tests/game/minigames/MinigameWorld.h"

#include <map>
#include <queue>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace mice
{
constexpr float kFirstX = 140.0f;
constexpr float kStep = 100.0f;
constexpr float kY = 420.0f;
constexpr float kResetX = 640.0f;
constexpr float kResetY = 640.0f;

inline float CellX(int i)
{
    return kFirstX + kStep * float(i);
}

// A row as text: 'R' walks right, 'L' walks left, '.' empty.
inline int TargetOf(const std::string& row, int i)
{
    const int step = row[std::size_t(i)] == 'R' ? 1 : -1;
    const char other = row[std::size_t(i)] == 'R' ? 'L' : 'R';
    auto inside = [](int c) { return c >= 0 && c < 11; };
    if (inside(i + step) && row[std::size_t(i + step)] == '.')
        return i + step;
    if (inside(i + 2 * step) && row[std::size_t(i + step)] == other && row[std::size_t(i + 2 * step)] == '.')
        return i + 2 * step;
    return -1;
}

// The cells to click, fewest first, from the row to the exchanged one; empty when none.
inline std::vector<int> Route(const std::string& from = "RRRRR.LLLLL")
{
    const std::string goal = "LLLLL.RRRRR";
    std::map<std::string, std::pair<std::string, int>> came;
    std::queue<std::string> open;
    open.push(from);
    came.emplace(from, std::pair{from, -1});
    while (!open.empty())
    {
        const std::string row = open.front();
        open.pop();
        if (row == goal)
        {
            std::vector<int> route;
            for (std::string at = row; at != from; at = came.at(at).first)
                route.insert(route.begin(), came.at(at).second);
            return route;
        }
        for (int i = 0; i < 11; ++i)
        {
            if (row[std::size_t(i)] == '.')
                continue;
            const int to = TargetOf(row, i);
            if (to < 0)
                continue;
            std::string next = row;
            std::swap(next[std::size_t(i)], next[std::size_t(to)]);
            if (came.emplace(next, std::pair{row, i}).second)
                open.push(next);
        }
    }
    return {};
}
} // namespace mice

inline std::string MiceScene(const std::string& leaveOut = "")
{
    using namespace mice;
    auto group = [&](const char* id, const char* child, const char* texture)
    {
        static int guid = 0;
        std::string xml = std::string("<group id=\"") + id + "\" guid=\"M" + std::to_string(++guid) + "\">";
        for (int i = 0; i < 11; ++i)
            if (child + std::to_string(i) != leaveOut)
                xml += ImageXml(child + std::to_string(i), texture, CellX(i), kY, 80, 80);
        return xml + "</group>";
    };
    return group("GML", "tml", "mark") + group("GMR", "tmr", "block") +
           ImageXml("Texture_PressReset", "white", kResetX, kResetY, 160, 60, true) +
           AreaXml("Area_Reset", kResetX, kResetY, 160, 60) +
           ImageXml("Texture_Fon", "white", 640, 790, 8, 8);
}

inline void PlayMice(PuzzleInput& input)
{
    for (int cell : mice::Route())
        input.Click(mice::CellX(cell), mice::kY);
    input.Step();
}
} // namespace hx::game::test
