#pragma once

// The jigsaw's scene (also the layout of its room in the sample game): the 5 x 5 picture of 80 px
// pieces in the middle, the loose pieces in three columns either side in a fixed mixed order; and
// a solver that carries each loose piece to its place.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
namespace jigsaw
{
constexpr float kPiece = 80.0f;
constexpr float kPictureX = 480.0f; // centre of the top-left place
constexpr float kPictureY = 240.0f;
// The loose spot of piece k (5 row + column): spots 0..14 on the left, 15..29 on the right.
constexpr int kSpotOf[25] = {17, 3, 28, 9, 21, 0,  25, 24, 6,  19, 11, 27, 2,
                             15, 8, 22, 5, 29, 14, 18, 1,  26, 10, 23, 4};

inline float PlaceX(int k)
{
    return kPictureX + kPiece * float(k % 5);
}
inline float PlaceY(int k)
{
    return kPictureY + kPiece * float(k / 5);
}
inline float LooseX(int k)
{
    const int spot = kSpotOf[k];
    return (spot < 15 ? 80.0f : 1000.0f) + 100.0f * float(spot % 3);
}
inline float LooseY(int k)
{
    return 100.0f + 125.0f * float((kSpotOf[k] % 15) / 3);
}
inline std::string Id(int k)
{
    return std::to_string(k / 5) + std::to_string(k % 5);
}
} // namespace jigsaw

inline std::string JigsawScene()
{
    using namespace jigsaw;
    std::string start = "<group id=\"Start\" guid=\"JS1\">";
    std::string drag = "<group id=\"Drag\" guid=\"JD1\">";
    std::string end = "<group id=\"End\" guid=\"JE1\">";
    for (int k = 0; k < 25; ++k)
    {
        start += ImageXml(Id(k), "block", LooseX(k), LooseY(k), kPiece, kPiece);
        drag += ImageXml(Id(k), "mark", LooseX(k), LooseY(k), kPiece, kPiece);
        end += ImageXml(Id(k), "tile160", PlaceX(k), PlaceY(k), kPiece, kPiece);
    }
    // The carried looks in front, then the fitted pieces, then the loose ones.
    return drag + "</group>" + end + "</group>" + start + "</group>" +
           "<image guid=\"JF1\" image_id=\"white\" offset=\"640 790\" size=\"8 8\"/>";
}

inline void CarryPiece(PuzzleInput& input, int k, float toX, float toY)
{
    input.Click(jigsaw::LooseX(k), jigsaw::LooseY(k));
    input.Step();
    input.Move(int(toX), int(toY));
    input.Step();
    input.Click(toX, toY);
    input.Step();
}

inline void PlayJigsaw(PuzzleInput& input)
{
    for (int k = 0; k < 25; ++k)
        CarryPiece(input, k, jigsaw::PlaceX(k), jigsaw::PlaceY(k));
    input.Step();
}
} // namespace hx::game::test
