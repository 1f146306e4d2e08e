#pragma once

// The mirrored maze's scene (also the layout of its room in the sample game): the 47 node markers
// on a 60 px grid, slot 0 up, 1 left, 2 down, 3 right; the keys on nodes; and a solver that finds
// the fewest arrow clicks that carry both tokens over their keys to their goals and clicks them.

#include "game/minigames/MG_Maze.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

namespace hx::game::test
{
namespace maze
{
struct Spot
{
    float x, y;
};
constexpr Spot kNode[47] = {
    {120, 475}, {120, 295}, {180, 295}, {180, 415}, {240, 415}, {240, 355}, {420, 355}, {420, 475},
    {540, 475}, {540, 415}, {480, 415}, {480, 295}, {540, 295}, {180, 235}, {240, 235}, {240, 295},
    {300, 295}, {300, 235}, {480, 235}, {480, 175}, {540, 175}, {480, 115}, {420, 115}, {1190, 475},
    {1190, 355}, {1130, 355}, {1070, 475}, {1070, 415}, {1010, 415}, {1010, 535}, {1010, 295}, {1070, 295},
    {950, 295}, {950, 475}, {950, 595}, {770, 595}, {770, 475}, {710, 475}, {710, 535}, {830, 475},
    {830, 415}, {710, 415}, {710, 355}, {890, 475}, {890, 355}, {710, 295}, {770, 295}};
// The node each key lies on.
constexpr int kKeyNode[2] = {16, 36};
constexpr Spot kReset = {330, 578};
constexpr float kArrowSize = 30.0f;

// Where token t's arrow for slot k stands at node n.
inline Spot ArrowAt(int n, int k)
{
    const int next = CMG_Maze::GetLinks()[std::size_t(n)][std::size_t(k)];
    const float dx = kNode[next].x - kNode[n].x;
    const float dy = kNode[next].y - kNode[n].y;
    const float d = std::sqrt(dx * dx + dy * dy);
    return {kNode[n].x + 35.0f * dx / d, kNode[n].y + 35.0f * dy / d};
}

struct ArrowClick
{
    int token, slot;
};

// The fewest clicks from the start to both goals with both keys, breadth first over the pairs of
// nodes and the keys carried. keyNodes of -1 need no key walk.
inline std::vector<ArrowClick> Route(const int (&keyNodes)[2] = kKeyNode)
{
    using State = std::tuple<int, int, bool, bool>;
    const auto& links = CMG_Maze::GetLinks();
    const State start{0, 23, keyNodes[0] < 0 || keyNodes[0] == 0, keyNodes[1] < 0 || keyNodes[1] == 23};
    std::map<State, std::pair<State, ArrowClick>> from;
    std::queue<State> open;
    open.push(start);
    from.emplace(start, std::pair{start, ArrowClick{-1, -1}});
    while (!open.empty())
    {
        const State s = open.front();
        open.pop();
        const auto [a, b, ka, kb] = s;
        if (a == 22 && b == 46 && ka && kb)
        {
            std::vector<ArrowClick> route;
            for (State at = s; at != start; at = from.at(at).first)
                route.insert(route.begin(), from.at(at).second);
            return route;
        }
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 4; ++k)
            {
                const int self = t == 0 ? a : b;
                const int other = t == 0 ? b : a;
                const int next = links[std::size_t(self)][std::size_t(k)];
                if (next < 0)
                    continue;
                const int mirrored = links[std::size_t(other)][std::size_t(CMG_Maze::MirroredSlot(k))];
                const int na = t == 0 ? next : (mirrored < 0 ? a : mirrored);
                const int nb = t == 1 ? next : (mirrored < 0 ? b : mirrored);
                const State n{na, nb, ka || na == keyNodes[0], kb || nb == keyNodes[1]};
                if (from.emplace(n, std::pair{s, ArrowClick{t, k}}).second)
                    open.push(n);
            }
    }
    return {};
}
} // namespace maze

// leaveOut drops one object by id; keyNodes place the keys.
inline std::string MirrorMazeScene(const std::string& leaveOut = "",
                                   const int (&keyNodes)[2] = maze::kKeyNode)
{
    using namespace maze;
    std::string xml;
    auto add = [&](const std::string& id, const std::string& object)
    {
        if (id != leaveOut)
            xml += object;
    };
    for (int t = 0; t < 2; ++t)
        for (int k = 1; k <= 4; ++k)
        {
            const std::string id = "dir" + std::to_string(t) + std::to_string(k);
            add(id, ImageXml(id, "tick", 0, 0, kArrowSize, kArrowSize, true));
        }
    add("player0", ImageXml("player0", "mark", kNode[0].x, kNode[0].y, 36, 36));
    add("player1", ImageXml("player1", "mark", kNode[23].x, kNode[23].y, 36, 36));
    for (int t = 0; t < 2; ++t)
    {
        const std::string id = "Key" + std::to_string(t);
        add(id, ImageXml(id, "block", kNode[keyNodes[t]].x, kNode[keyNodes[t]].y, 30, 30));
    }
    add("reset", ImageXml("reset", "white", kReset.x, kReset.y, 100, 40));
    add("DoorOpen", ImageXml("DoorOpen", "white", 640, 100, 8, 8, true));
    for (int n = 0; n < 47; ++n)
    {
        const std::string id = "Object" + std::to_string(n + 1);
        add(id, ImageXml(id, "white", kNode[n].x, kNode[n].y, 10, 10));
    }
    add("background", ImageXml("background", "white", 640, 790, 8, 8));
    return xml;
}

// One click on the arrow of the token's slot at its node, then the frames until both stand still
// and the arrows are out again; nodes tracks where the tokens are.
inline void ClickArrow(PuzzleInput& input, std::array<int, 2>& nodes, maze::ArrowClick click)
{
    const auto& links = CMG_Maze::GetLinks();
    const maze::Spot at = maze::ArrowAt(nodes[std::size_t(click.token)], click.slot);
    const int other = 1 - click.token;
    const int mirrored =
        links[std::size_t(nodes[std::size_t(other)])][std::size_t(CMG_Maze::MirroredSlot(click.slot))];
    input.Click(at.x, at.y);
    nodes[std::size_t(click.token)] =
        links[std::size_t(nodes[std::size_t(click.token)])][std::size_t(click.slot)];
    if (mirrored >= 0)
        nodes[std::size_t(other)] = mirrored;
    // The longest link is 180 px, 2250 ms at 80 px a second; then a frame to stop, one for the
    // arrows.
    input.Wait(2320);
}

inline void PlayMirrorMaze(PuzzleInput& input)
{
    std::array<int, 2> nodes = {0, 23};
    for (const maze::ArrowClick& click : maze::Route())
        ClickArrow(input, nodes, click);
    input.Step();
}
} // namespace hx::game::test
