#pragma once

// Plays the teapot chains from a known layout. A search over whole-slot drags (a drag moves the
// held teapot one slot and its linked neighbours one slot the other way, pushed back at the
// panel's ends) finds the shortest way from the start slots to the teapots' own slots; each drag
// is then made by the pointer: over the teapot, press, move, a frame to follow, press to let go,
// and frames for the glide.

#include "game/minigames/MGChainiki.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <queue>
#include <vector>

namespace hx::game::test
{
struct TeapotLayout
{
    std::array<float, CMGChainiki::kTeapotCount> x; // teapot centres
    float panelTop;
    float slotHeight;
    std::array<int, CMGChainiki::kTeapotCount> start; // the slot each teapot starts in
};

using TeapotSlots = std::array<int, CMGChainiki::kTeapotCount>;

struct TeapotDrag
{
    int teapot;
    int by; // +1 down a slot, -1 up
};

inline bool ApplyTeapotDrag(TeapotSlots& slots, const TeapotDrag& drag)
{
    static constexpr int kLinked[6][2] = {{-1, -1}, {2, -1}, {1, 3}, {2, 4}, {3, -1}, {-1, -1}};
    const int to = slots[std::size_t(drag.teapot)] + drag.by;
    if (to < 0 || to > 5)
        return false;
    slots[std::size_t(drag.teapot)] = to;
    for (int linked : kLinked[drag.teapot])
        if (linked >= 0)
            slots[std::size_t(linked)] = std::clamp(slots[std::size_t(linked)] - drag.by, 0, 5);
    return true;
}

inline std::vector<TeapotDrag> SolveTeapots(const TeapotSlots& start)
{
    TeapotSlots goal{};
    for (std::size_t i = 0; i < goal.size(); ++i)
        goal[i] = CMGChainiki::kTargetSlot[i];
    std::map<TeapotSlots, std::pair<TeapotSlots, TeapotDrag>> cameFrom;
    std::queue<TeapotSlots> open;
    open.push(start);
    cameFrom[start] = {start, {-1, 0}};
    while (!open.empty() && !cameFrom.contains(goal))
    {
        const TeapotSlots at = open.front();
        open.pop();
        for (int teapot = 0; teapot < 6; ++teapot)
            for (int by : {-1, 1})
            {
                TeapotSlots next = at;
                if (ApplyTeapotDrag(next, {teapot, by}) && !cameFrom.contains(next))
                {
                    cameFrom[next] = {at, {teapot, by}};
                    open.push(next);
                }
            }
    }
    std::vector<TeapotDrag> drags;
    for (TeapotSlots at = goal; cameFrom.contains(at) && at != start; at = cameFrom[at].first)
        drags.push_back(cameFrom[at].second);
    std::reverse(drags.begin(), drags.end());
    return drags;
}

inline float TeapotSlotY(const TeapotLayout& layout, int slot)
{
    return layout.panelTop + layout.slotHeight * (float(slot) + 0.5f);
}

// One drag by the pointer. A drag onto the panel's end stops just short of it: the held teapot
// may not reach an end, it glides there once let go.
inline void DragTeapot(PuzzleInput& world, const TeapotLayout& layout, const TeapotSlots& slots,
                       const TeapotDrag& drag)
{
    const int from = slots[std::size_t(drag.teapot)];
    const int to = from + drag.by;
    const float x = layout.x[std::size_t(drag.teapot)];
    const float y0 = TeapotSlotY(layout, from);
    float y1 = TeapotSlotY(layout, to);
    if (to == 0)
        y1 += 2.0f;
    if (to == 5)
        y1 -= 2.0f;
    world.Move(int(x), int(y0));
    world.Down(int(x), int(y0));
    world.Move(int(x), int(y1));
    world.Step();
    world.Down(int(x), int(y1));
    world.Up(int(x), int(y1));
    world.Wait(int(layout.slotHeight * 10.0f / 3.0f) + 200);
}

inline bool PlayTeapots(PuzzleInput& world, const TeapotLayout& layout)
{
    TeapotSlots slots = layout.start;
    const std::vector<TeapotDrag> drags = SolveTeapots(slots);
    if (drags.empty())
        return false;
    for (const TeapotDrag& drag : drags)
    {
        DragTeapot(world, layout, slots, drag);
        ApplyTeapotDrag(slots, drag);
    }
    world.Wait(100);
    return true;
}
} // namespace hx::game::test
