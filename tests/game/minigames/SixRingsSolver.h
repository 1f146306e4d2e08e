#pragma once

// Plays the six rings from a known layout: each ring is taken on the line from its centre at its
// own angle (so the grab offset is next to nothing), then the pointer is put where the ring's turn
// comes out at zero, worked out with the puzzle's own arithmetic, and the ring is let go. Six rings
// let go at zero light in turn; the solver waits for the last light to lock.

#include "game/minigames/MG_Krugi.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>
#include <cmath>
#include <vector>

namespace hx::game::test
{
struct RingPlace
{
    float x, y;   // centre
    float angle;  // radians, as the scene sets it
    float grabAt; // a distance from the centre that lies on the ring's picture
};
using RingLayout = std::array<RingPlace, CMG_Krugi::kRingCount>;

// The angle the puzzle gives a ring held with grab offset g when the pointer is at (px, py).
inline float TurnedRingAngle(const RingPlace& ring, float g, int px, int py)
{
    float d = std::atan2(ring.y - float(py), ring.x - float(px)) - g;
    if (d > 6.283f)
        d -= 6.283f;
    if (d < -6.283f)
        d += 6.283f;
    return std::trunc(d / CMG_Krugi::kStep) * CMG_Krugi::kStep;
}

// A pointer on the ring's circle of radius r at pointer angle theta (as the puzzle measures it).
inline void RingPoint(const RingPlace& ring, float theta, float r, int& x, int& y)
{
    x = int(std::lround(ring.x - r * std::cos(theta)));
    y = int(std::lround(ring.y - r * std::sin(theta)));
}

// Takes the ring (whose angle is now `angle`), turns it to zero and lets it go.
inline bool TurnRingToZero(PuzzleInput& world, const RingPlace& ring, float angle)
{
    int px = 0;
    int py = 0;
    RingPoint(ring, angle, ring.grabAt, px, py);
    world.Move(px, py);
    if (!world.Down(px, py))
        return false;
    world.Up(px, py);
    const float g = std::atan2(ring.y - float(py), ring.x - float(px)) - angle;
    // Every pointer angle that brings the ring to zero; the middle one is the safest.
    std::vector<std::array<int, 2>> zeros;
    for (int k = -3142; k <= 3142; ++k)
    {
        int qx = 0;
        int qy = 0;
        RingPoint(ring, float(k) / 1000.0f, ring.grabAt, qx, qy);
        if (TurnedRingAngle(ring, g, qx, qy) == 0.0f)
            zeros.push_back({qx, qy});
    }
    if (zeros.empty())
        return false;
    const std::array<int, 2> q = zeros[zeros.size() / 2];
    world.Move(q[0], q[1]);
    world.Step();
    const bool taken = world.Down(q[0], q[1]);
    world.Up(q[0], q[1]);
    world.Step();
    return taken;
}

inline bool PlaySixRings(PuzzleInput& world, const RingLayout& layout)
{
    for (const RingPlace& ring : layout)
        if (!TurnRingToZero(world, ring, ring.angle))
            return false;
    world.Wait(CMG_Krugi::kLightMs + 100);
    return true;
}
} // namespace hx::game::test
