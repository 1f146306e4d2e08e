#pragma once

// Sends the twelve folder cards to their places one after another: a click on each card where it
// starts, then the frames of its move.

#include "engine/misc/FloatPoint.h"
#include "game/minigames/VavevoKorridorShkafPapka.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
using CardPlaces = std::array<FloatPoint, CVavevoKorridorShkafPapka::kCardCount>;

inline bool PlayFolderCards(PuzzleInput& world, const CardPlaces& starts)
{
    for (const FloatPoint& card : starts)
    {
        if (!world.Click(card.x, card.y))
            return false;
        world.Wait(CVavevoKorridorShkafPapka::kMoveMs + 16);
    }
    world.Step();
    return true;
}
} // namespace hx::game::test
