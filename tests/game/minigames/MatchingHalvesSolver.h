#pragma once

// The matching halves' scene (also the layout of its room in the sample game): two doors of ten
// rows, the right column in a stored order; and a solver that sorts that column by swaps and
// closes the doors.

#include "tests/game/minigames/MinigameWorld.h"

#include <array>
#include <string>
#include <utility>

namespace hx::game::test
{
namespace halves
{
constexpr float kLeftDoorX = 500.0f;
constexpr float kRightDoorX = 780.0f;
constexpr float kDoorY = 420.0f;
// A 160 px door and a 60 px half: 80 - 30 - 11 from the door's centre.
constexpr float kLeftHalfX = kLeftDoorX + 39.0f;
constexpr float kRightHalfX = kRightDoorX - 39.0f;
constexpr float kMoveX = 1000.0f;
constexpr float kMoveY = 560.0f;
// The right half standing in row r at the start.
constexpr std::array<int, 10> kRightStart = {3, 7, 0, 9, 1, 5, 8, 2, 6, 4};

inline float RowY(int r)
{
    return 220.0f + 45.0f * float(r);
}
} // namespace halves

// rightY gives the scene height of right half k (by default its row in kRightStart).
template <typename RightY> std::string MatchingHalvesScene(RightY rightY)
{
    using namespace halves;
    auto group = [](const std::string& id, auto child)
    {
        static int guid = 0;
        std::string xml = "<group id=\"" + id + "\" guid=\"G" + std::to_string(++guid) + "\">";
        for (int k = 0; k < 10; ++k)
            xml += child(k);
        return xml + "</group>";
    };
    std::string xml;
    // The marks are drawn over the halves, the halves over the doors: front first.
    xml +=
        group("Select_Left", [](int k) { return ImageXml("i" + std::to_string(k), "tick", 0, 0, 30, 30); });
    xml +=
        group("Select_Right", [](int k) { return ImageXml("i" + std::to_string(k), "tick", 0, 0, 30, 30); });
    xml += group("OK_Left", [](int k) { return ImageXml("i" + std::to_string(k), "mark", 0, 0, 40, 40); });
    xml += group("OK_Right", [](int k) { return ImageXml("i" + std::to_string(k), "mark", 0, 0, 40, 40); });
    xml += group("Group_Left_Polov",
                 [](int k) { return ImageXml("i" + std::to_string(k), "block", 100, 100, 60, 40); });
    xml += group("Group_Right_Polov", [&](int k)
                 { return ImageXml("i" + std::to_string(k), "block", kRightHalfX, rightY(k), 60, 40); });
    xml += ImageXml("Texture_Key", "white", kMoveX, kMoveY - 50, 40, 20, true);
    xml += AreaXml("Area_Move", kMoveX, kMoveY, 120, 60);
    xml += ImageXml("Texture_DverkaLeft", "tile160", kLeftDoorX, kDoorY, 160, 480);
    xml += ImageXml("Texture_DverkaRight", "tile160", kRightDoorX, kDoorY, 160, 480);
    return xml + ImageXml("Texture_Fon", "white", 640, 790, 8, 8);
}

inline std::string MatchingHalvesScene()
{
    return MatchingHalvesScene(
        [](int k)
        {
            for (int r = 0; r < 10; ++r)
                if (halves::kRightStart[std::size_t(r)] == k)
                    return halves::RowY(r);
            return 0.0f;
        });
}

// Swaps the right halves of rows a and b.
inline void SwapRightHalves(PuzzleInput& input, int a, int b)
{
    input.Click(halves::kRightHalfX, halves::RowY(a));
    input.Click(halves::kRightHalfX, halves::RowY(b));
}

inline void CloseDoors(PuzzleInput& input)
{
    input.Click(halves::kMoveX, halves::kMoveY);
    input.Wait(256);
}

inline void PlayMatchingHalves(PuzzleInput& input)
{
    std::array<int, 10> rows = halves::kRightStart;
    for (int r = 0; r < 10; ++r)
        for (int j = r + 1; j < 10; ++j)
            if (rows[std::size_t(j)] == r)
            {
                SwapRightHalves(input, r, j);
                std::swap(rows[std::size_t(r)], rows[std::size_t(j)]);
            }
    CloseDoors(input);
    input.Step();
}
} // namespace hx::game::test
