#pragma once

// Plays the picture pairs: each of the five pairs clicked, then the lift waited for.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
// Cards 0..4 in a row at y 250, cards 5..9 at y 600, 200 px apart from x 240.
inline float PairCardX(int card)
{
    return 240.0f + 200.0f * float(card % 5);
}
inline float PairCardY(int card)
{
    return card < 5 ? 250.0f : 600.0f;
}

constexpr int kPicturePairs[5][2] = {{0, 6}, {1, 7}, {2, 5}, {3, 8}, {4, 9}};

inline void PlayPicturePairs(PuzzleInput& world)
{
    for (const auto& pair : kPicturePairs)
    {
        world.Click(PairCardX(pair[0]), PairCardY(pair[0]));
        world.Click(PairCardX(pair[1]), PairCardY(pair[1]));
        world.Wait(600);
    }
    world.Wait(100);
}

// "Object1" and the ten 60 x 60 pictures with their 80 x 80 areas.
inline std::string PicturePairsScene()
{
    std::string xml = ImageXml("Object1", "white", 640, 60, 8, 8);
    for (int i = 0; i < 10; ++i)
    {
        xml += ImageXml("img" + std::to_string(i), "mark", PairCardX(i), PairCardY(i), 60, 60);
        xml += AreaXml("area" + std::to_string(i), PairCardX(i), PairCardY(i), 80, 80);
    }
    return xml;
}
} // namespace hx::game::test
