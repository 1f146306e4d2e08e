#pragma once

// The beetle's legs as its rooms lay them out (each segment a 60 px wide picture; the first
// segments beside the body; the hour areas where each leg's outer segment ends for a chosen turn
// of its joints), a model of how clicks turn a leg (the content author's sums, also used to place
// the areas), and the solver that clicks every joint until it stands at its chosen turn.

#include "tests/game/minigames/PuzzleInput.h"

#include <array>
#include <cmath>
#include <string>

namespace hx::game::test::beetle
{
constexpr float kWidth = 60.0f; // the segment pictures' pixel width
constexpr float kHeight = 20.0f;
constexpr float kStep = 0.3925f;
constexpr const char* kLegs[4] = {"RightUp", "RightDown", "LeftUp", "LeftDown"};
constexpr const char* kAreas[4] = {"Area1", "Area5", "Area11", "Area7"};
constexpr const char* kHours[4] = {"Texture_Og1", "Texture_Og5", "Texture_Og11", "Texture_Og7"};
constexpr float kRootX[4] = {700, 700, 580, 580};
constexpr float kRootY[4] = {330, 470, 330, 470};
constexpr int kMin[4] = {-3, 0, 0, -3};
constexpr int kMax[4] = {0, 3, 3, 0};
// The turn (in steps) of segments 1..3 that puts each leg on its hour.
constexpr int kTarget[4][3] = {{-2, 1, 1}, {2, -1, 0}, {2, -1, -1}, {-2, 1, 0}};
constexpr float kAreaSize = 30.0f;

struct Point
{
    float x, y;
};

struct Segment
{
    Point centre;
    float angle;
};

// Where the three segments of a leg lie for the given turns.
inline std::array<Segment, 3> LegPose(int leg, const int steps[3])
{
    const bool right = leg < 2;
    std::array<Segment, 3> pose{};
    Point pivot = {right ? kRootX[leg] - kWidth / 2 + 6 : kRootX[leg] + kWidth / 2 - 6, kRootY[leg]};
    for (int s = 0; s < 3; ++s)
    {
        const float inset = s < 2 ? 6.0f : 2.0f;
        const float tipDistance = s < 2 ? 25.0f : 10.0f;
        const float offset = right ? kWidth / 2 - inset : inset - kWidth / 2;
        const float angle = float(steps[s]) * kStep + (s > 0 ? float(steps[s - 1]) * kStep : 0.0f);
        const float c = std::cos(angle), sn = std::sin(angle);
        pose[std::size_t(s)] = {{pivot.x + offset * c, pivot.y + offset * sn}, angle};
        const float reach = right ? offset + tipDistance : offset - tipDistance;
        pivot = {pivot.x + reach * c, pivot.y + reach * sn};
    }
    return pose;
}

inline Point HourCentre(int leg)
{
    return LegPose(leg, kTarget[leg])[2].centre;
}

// A point well inside segment s, away from the segments it touches.
inline Point ClickPoint(int leg, const int steps[3], int s)
{
    const Segment segment = LegPose(leg, steps)[std::size_t(s)];
    const float sign = leg < 2 ? 1.0f : -1.0f;
    const float along = s == 0 ? -(kWidth / 2 - 10) : kWidth / 2 - 8;
    return {segment.centre.x + sign * along * std::cos(segment.angle),
            segment.centre.y + sign * along * std::sin(segment.angle)};
}

inline bool OnHour(int leg, const int steps[3])
{
    const Point centre = LegPose(leg, steps)[2].centre;
    const Point hour = HourCentre(leg);
    return std::abs(std::trunc(centre.x) - hour.x) <= kAreaSize / 2 &&
           std::abs(std::trunc(centre.y) - hour.y) <= kAreaSize / 2;
}

// Clicks each joint of the leg, in the puzzle's rules, until it stands at its turn or the leg
// locks on its hour on the way. direction is the turning direction the puzzle has; it is kept up
// to date. The leg's turns are left in steps.
inline void PlayLeg(PuzzleInput& input, int leg, float& direction, int steps[3])
{
    steps[0] = steps[1] = steps[2] = 0;
    for (int s = 0; s < 3 && !OnHour(leg, steps); ++s)
    {
        const int low = s == 0 ? kMin[leg] : -3;
        const int high = s == 0 ? kMax[leg] : 3;
        while (steps[s] != kTarget[leg][s] && !OnHour(leg, steps))
        {
            const Point at = ClickPoint(leg, steps, s);
            input.Click(at.x, at.y);
            input.Step();
            const int turned = steps[s] + (direction > 0 ? 1 : -1);
            if (turned > high || turned < low)
                direction = -direction;
            else
                steps[s] = turned;
        }
    }
}

// All four legs from the start; direction is the one the puzzle starts with.
inline void PlayBeetleLegs(PuzzleInput& input, float direction = 1.0f)
{
    int steps[3];
    for (int leg = 0; leg < 4; ++leg)
        PlayLeg(input, leg, direction, steps);
}
} // namespace hx::game::test::beetle
