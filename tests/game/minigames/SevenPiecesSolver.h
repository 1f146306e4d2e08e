#pragma once

// The seven pieces as the tests' scene lays them out (homes in a row along the bottom, places in a
// row above) and the solver, which reads where each piece and its place lie from the scene it
// plays in: each piece pressed at home, then its own place pressed.

#include "qe/SceneObject.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <functional>
#include <string>

namespace hx::game::test::pieces
{
constexpr float kPieceSize = 100.0f;
constexpr float kPlaceSize = 110.0f;

inline float HomeX(int k)
{
    return 230.0f + 160.0f * float(k);
}
constexpr float kHomeY = 600.0f;
inline float PlaceX(int k)
{
    return 190.0f + 150.0f * float(k);
}
constexpr float kPlaceY = 320.0f;

// A scene object by id, from whichever scene the puzzle runs in.
using Find = std::function<const qe::CSceneObject*(const char*)>;

inline void MovePiece(PuzzleInput& input, int piece, int place)
{
    input.Click(HomeX(piece), kHomeY);
    input.Step();
    input.Click(PlaceX(place), kPlaceY);
    input.Step();
}

// A piece's place is where its set picture ("Cl") stands before play. The board is played as it
// stands: a piece whose loose picture is hidden already lies on a place, its own one, as this
// solver lays them, and is left there.
inline bool PlaySevenPieces(PuzzleInput& input, const Find& find)
{
    FloatPoint homes[7], places[7];
    bool laid[7] = {};
    for (int k = 0; k < 7; ++k)
    {
        const std::string n = std::to_string(k + 1);
        const qe::CSceneObject* piece = find(("Dt" + n).c_str());
        const qe::CSceneObject* placed = find(("Cl" + n).c_str());
        if (piece == nullptr || placed == nullptr)
            return false;
        homes[k] = piece->GetPosition();
        places[k] = placed->GetPosition();
        laid[k] = (piece->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    for (int k = 0; k < 7; ++k)
    {
        if (laid[k])
            continue;
        input.Click(homes[k].x, homes[k].y);
        input.Step();
        input.Click(places[k].x, places[k].y);
        input.Step();
    }
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::pieces
