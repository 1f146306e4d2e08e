#pragma once

// The rotating quarters' scene: the solved picture scrambled by a stored run of turns, and a
// solver that undoes that run by clicks, three clockwise turns for each one of the run; and the
// sample room's shorter start with its solver.

#include "tests/game/minigames/MinigameWorld.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace quarters
{
constexpr float kCentreX = 650.0f;
constexpr float kCentreY = 370.0f;
constexpr float kFirstAngle = 3.925f;
constexpr float kPiece = 120.0f;
// A turn: 0..3 a group, 4 the inner ring.
constexpr int kInner = 4;
const std::vector<int> kScramble = {0, kInner, 2, kInner, 1, 3, kInner, 0};
constexpr int kInnerSlot[4] = {2, 3, 0, 1};
// The first name digit of the pieces that belong to group g.
constexpr int kRowOfGroup[4] = {0, 1, 3, 2};

inline float GroupX(int g)
{
    return kCentreX + 273.0f * std::cos(kFirstAngle + 1.57f * float(g));
}
inline float GroupY(int g)
{
    return kCentreY + 273.0f * std::sin(kFirstAngle + 1.57f * float(g));
}
inline float SlotX(int g, int s)
{
    return GroupX(g) + 133.0f * std::cos(kFirstAngle + 1.57f * float(s));
}
inline float SlotY(int g, int s)
{
    return GroupY(g) + 133.0f * std::sin(kFirstAngle + 1.57f * float(s));
}
// Where a click turns it.
inline float TurnX(int turn)
{
    return turn == kInner ? kCentreX : GroupX(turn);
}
inline float TurnY(int turn)
{
    return turn == kInner ? kCentreY : GroupY(turn);
}

// board[g][s]: the piece's name digits "ij".
using Board = std::array<std::array<std::string, 4>, 4>;

inline Board Solved()
{
    Board board;
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            board[g][s] = std::to_string(kRowOfGroup[g]) + std::to_string(s);
    return board;
}

inline void Turn(Board& board, int turn)
{
    if (turn == kInner)
    {
        const std::string last = board[3][kInnerSlot[3]];
        for (int g = 3; g > 0; --g)
            board[g][kInnerSlot[g]] = board[g - 1][kInnerSlot[g - 1]];
        board[0][kInnerSlot[0]] = last;
        return;
    }
    auto& slots = board[turn];
    const std::string last = slots[3];
    for (int s = 3; s > 0; --s)
        slots[s] = slots[s - 1];
    slots[0] = last;
}

inline Board Scrambled()
{
    Board board = Solved();
    for (int turn : kScramble)
        Turn(board, turn);
    return board;
}
} // namespace quarters

// "Texture_Fon", the hidden highlight "Texture_Podsvetka", the five areas and the sixteen pieces
// standing as board says.
inline std::string RotatingQuartersScene(const quarters::Board& board = quarters::Scrambled())
{
    using namespace quarters;
    std::string xml = ImageXml("Texture_Podsvetka", "mark", 0, 0, 40, 40, true) +
                      AreaXml("Area_Str_1", kCentreX, kCentreY, 100, 100);
    for (int g = 0; g < 4; ++g)
        xml += AreaXml("Area_Str_" + std::to_string(g + 2), GroupX(g), GroupY(g), 90, 90);
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            xml += ImageXml("T_I_" + board[g][s], "white", SlotX(g, s), SlotY(g, s), kPiece, kPiece);
    return xml + ImageXml("Texture_Fon", "white", 640, 790, 8, 8);
}

// One turn: a click, then the second it takes.
inline void TurnQuarter(PuzzleInput& input, int turn)
{
    input.Click(quarters::TurnX(turn), quarters::TurnY(turn));
    input.Wait(1008);
}

// The sample room's start: the solved picture turned back (anticlockwise) by this run, the inner
// ring first and last, so that each group's stray tile faces the middle; one clockwise turn a step,
// in the opposite order, brings every tile home.
namespace quarters
{
const std::vector<int> kRoomTurnedBack = {kInner, 0, 1, 2, 3, kInner};
} // namespace quarters

inline void PlayRotatingQuartersRoom(PuzzleInput& input)
{
    const std::vector<int>& run = quarters::kRoomTurnedBack;
    for (auto it = run.rbegin(); it != run.rend(); ++it)
        TurnQuarter(input, *it);
    input.Step();
}

inline void PlayRotatingQuarters(PuzzleInput& input)
{
    const std::vector<int>& run = quarters::kScramble;
    for (auto it = run.rbegin(); it != run.rend(); ++it)
        for (int k = 0; k < 3; ++k)
            TurnQuarter(input, *it);
    input.Step();
}
} // namespace hx::game::test
