#pragma once

// The bookshelves' scene (also the layout of its room in the sample game): a tall right shelf
// holding all ten books standing, a lower left shelf where the three long books fit only on their
// sides; and a solver that lays those three flat on a stack and stands the seven others beside it.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
namespace books
{
struct Box
{
    float x, y, w, h;
};
constexpr Box kLeft = {470, 460, 560, 300};  // x 190..750, y 310..610
constexpr Box kRight = {1020, 430, 440, 360}; // x 800..1240, y 250..610
constexpr int kLong = 3;                     // books 0..2: 40 x 320
constexpr float kLongW = 40.0f;
constexpr float kLongH = 320.0f;
constexpr float kShortW = 34.0f; // books 3..9: 34 x 220
constexpr float kShortH = 220.0f;

inline float StartX(int t)
{
    return t < kLong ? 835.0f + 45.0f * float(t) : 965.0f + 39.0f * float(t - kLong);
}
inline float StartY(int t)
{
    return t < kLong ? 448.0f : 498.0f;
}
inline float Width(int t)
{
    return t < kLong ? kLongW : kShortW;
}
inline float Height(int t)
{
    return t < kLong ? kLongH : kShortH;
}
// Where the solver lets each book go on the left shelf, high enough to fall onto what is below.
inline float DropX(int t)
{
    return t < kLong ? 350.0f : 528.0f + 34.0f * float(t - kLong);
}
inline float DropY(int t)
{
    return t < kLong ? 340.0f : 420.0f;
}
} // namespace books

// lift raises every book by so many pixels; stray stands book 0 there instead, on no shelf.
inline std::string BookShelfScene(float lift = 0.0f, const books::Box* stray = nullptr)
{
    using namespace books;
    std::string xml = "<group id=\"Book_Light\" guid=\"BL1\">";
    for (int t = 0; t < 10; ++t)
    {
        const bool away = t == 0 && stray != nullptr;
        xml += ImageXml("book_" + std::to_string(t), "block", away ? stray->x : StartX(t),
                        away ? stray->y : StartY(t) - lift, Width(t), Height(t));
    }
    return xml + "</group>" + AreaXml("Area_Left", kLeft.x, kLeft.y, kLeft.w, kLeft.h) +
           AreaXml("Area_Right", kRight.x, kRight.y, kRight.w, kRight.h) +
           ImageXml("Texture_Fon", "white", 640, 790, 8, 8);
}

// Picks book t up where it stands, turns it when asked, carries it to (x, y) and puts it down;
// then the time the fall takes.
inline void MoveBook(PuzzleInput& input, float fromX, float fromY, float x, float y, bool turn)
{
    input.Click(fromX, fromY);
    if (turn)
        input.RightDown(int(fromX), int(fromY));
    input.Move(int(x), int(y));
    input.Click(x, y);
    input.Wait(1200);
}

inline void PlayBookShelf(PuzzleInput& input)
{
    using namespace books;
    for (int t = 0; t < 10; ++t)
        MoveBook(input, StartX(t), StartY(t) + 60.0f, DropX(t), DropY(t), t < kLong);
    input.Step();
}
} // namespace hx::game::test
