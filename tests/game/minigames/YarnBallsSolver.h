#pragma once

// Plays a ring of five yarn balls: each ball picked up where it lies and put down on its corner
// of a pentagon whose sides carry the targets, so the last ball put closes the pentagon. The
// layouts are those of the puzzles' test scenes and sample rooms.

#include "tests/game/minigames/MinigameWorld.h"

#include <array>
#include <vector>

namespace hx::game::test
{
struct YarnPoint
{
    float x, y;
};
using YarnRing = std::array<YarnPoint, 5>;

// The targets on sides 0..3 of the pentagon (ball i to ball i + 1), a third and two thirds along.
inline std::vector<YarnPoint> TargetsOnSides(const YarnRing& corners)
{
    std::vector<YarnPoint> targets;
    for (int side = 0; side < 4; ++side)
    {
        const YarnPoint a = corners[std::size_t(side)];
        const YarnPoint b = corners[std::size_t(side + 1)];
        for (float t : {1.0f / 3.0f, 2.0f / 3.0f})
            targets.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return targets;
}

// Balls start at starts and go to corners, in index order; every ball is let go on its corner,
// the last one only when putLastDown. No frame runs after the last ball is put down; balls leaves
// the rest where they are.
inline void PlayYarnBalls(PuzzleInput& world, const YarnRing& starts, const YarnRing& corners,
                          std::size_t balls = 5, bool putLastDown = true)
{
    for (std::size_t i = 0; i < balls; ++i)
    {
        world.Click(starts[i].x, starts[i].y);
        world.Step();
        world.Move(int((starts[i].x + corners[i].x) / 2), int((starts[i].y + corners[i].y) / 2));
        world.Step();
        // A ball that follows the pointer frame by frame must have reached the corner.
        world.Move(int(corners[i].x), int(corners[i].y));
        world.Step();
        if (i + 1 == balls && !putLastDown)
            return;
        world.Click(corners[i].x, corners[i].y);
        if (i + 1 < balls)
            world.Step();
    }
}

// The threads-over-pins ring: balls start in a cluster at the top left of the board; the
// targets stand on the sides of a pentagon that fills the board.
namespace klubki
{
constexpr YarnRing kStarts = {{{360, 120}, {360, 240}, {420, 180}, {480, 120}, {480, 240}}};
constexpr YarnRing kCorners = {{{640, 150}, {880, 330}, {800, 620}, {480, 620}, {400, 330}}};
} // namespace klubki

// "tf", the hidden ball "tv" (40 x 40), the hidden thread "tl" (8 px high) and the hidden
// targets "tk0".."tk7", placed so that they stand at targets once the puzzle has shifted them.
inline std::string ThreadRingScene(const std::vector<YarnPoint>& targets = TargetsOnSides(klubki::kCorners))
{
    std::string xml = ImageXml("tf", "white", 640, 60, 8, 8) + ImageXml("tv", "mark", 0, 0, 40, 40, true) +
                      ImageXml("tl", "white", 0, 0, 100, 8, true);
    for (std::size_t k = 0; k < targets.size(); ++k)
        xml +=
            ImageXml("tk" + std::to_string(k), "tick", targets[k].x - 340, targets[k].y - 80, 30, 30, true);
    return xml;
}

// The ring is judged as a ball moves: the move that brings the last ball to its corner solves it,
// and a room's close-up is gone by the next frame, so a put-down press would land on the room
// behind it (on whatever picture lies there).
inline void PlayThreadRing(PuzzleInput& world)
{
    PlayYarnBalls(world, klubki::kStarts, klubki::kCorners, 5, false);
}

// The lines-touch-marks ring, on its board of 20..572 by 28..565.
namespace klubki2
{
constexpr YarnRing kStarts = {{{100, 100}, {100, 200}, {160, 150}, {220, 100}, {220, 200}}};
constexpr YarnRing kCorners = {{{300, 80}, {520, 240}, {440, 500}, {160, 500}, {80, 240}}};
} // namespace klubki2

// "fon", the lines "line0".."line4" standing where the balls start, the 40 x 40 balls
// "klub0".."klub4" and the marks "img0".."img7".
inline std::string LineRingScene(const std::vector<YarnPoint>& marks = TargetsOnSides(klubki2::kCorners))
{
    std::string xml = ImageXml("fon", "white", 640, 780, 8, 8);
    for (std::size_t i = 0; i < 5; ++i)
    {
        const YarnPoint at = klubki2::kStarts[i];
        xml += ImageXml("line" + std::to_string(i), "white", at.x, at.y, 10, 32);
        xml += ImageXml("klub" + std::to_string(i), "mark", at.x, at.y, 40, 40);
    }
    for (std::size_t k = 0; k < marks.size(); ++k)
        xml += ImageXml("img" + std::to_string(k), "tick", marks[k].x, marks[k].y, 30, 30);
    return xml;
}

inline void PlayLineRing(PuzzleInput& world)
{
    PlayYarnBalls(world, klubki2::kStarts, klubki2::kCorners);
}

// The sample room's ring: the balls start in a row along the foot of the board; the marks lie on
// the lines of a five-pointed star (its inner corners and three points by its tips), which a ring
// that runs round the tips in order misses, so the balls go to every second tip.
namespace klubki2_room
{
constexpr YarnRing kStarts = {{{230, 500}, {300, 500}, {370, 500}, {440, 500}, {510, 500}}};
constexpr YarnRing kCorners = {{{386, 100}, {498, 444}, {205, 231}, {567, 231}, {274, 444}}};
} // namespace klubki2_room

inline void PlayLineRingRoom(PuzzleInput& world)
{
    PlayYarnBalls(world, klubki2_room::kStarts, klubki2_room::kCorners);
}
} // namespace hx::game::test
