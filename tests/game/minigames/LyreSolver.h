#pragma once

// The lyre's nine details as the tests' scene lays them out (a heap in two rows along the bottom,
// the glows on the lyre above) and the solver, which reads the heap and the glows from the scene
// it plays in: each detail in turn from the heap into its glow.

#include "qe/SceneObject.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <functional>
#include <string>

namespace hx::game::test::lyre
{
constexpr float kDetailSize = 80.0f;

inline float HeapX(int k)
{
    return 160.0f + 120.0f * float(k % 5) + (k >= 5 ? 60.0f : 0.0f);
}
inline float HeapY(int k)
{
    return k < 5 ? 500.0f : 580.0f;
}
inline float GlowX(int k)
{
    return 880.0f + 90.0f * float(k % 3);
}
inline float GlowY(int k)
{
    return 200.0f + 100.0f * float(k / 3);
}

// A scene object by id, from whichever scene the puzzle runs in.
using Find = std::function<const qe::CSceneObject*(const char*)>;

inline void Fit(PuzzleInput& input, int detail, int glow)
{
    input.Click(HeapX(detail), HeapY(detail));
    input.Step();
    input.Click(GlowX(glow), GlowY(glow));
    input.Step();
}

inline bool PlayLyre(PuzzleInput& input, const Find& find)
{
    FloatPoint heap[9], glows[9];
    for (int k = 0; k < 9; ++k)
    {
        const std::string n = std::to_string(k + 1);
        const qe::CSceneObject* lying = find(("object" + n).c_str());
        const qe::CSceneObject* glow = find(("glow" + n).c_str());
        if (lying == nullptr || glow == nullptr)
            return false;
        heap[k] = lying->GetPosition();
        glows[k] = glow->GetPosition();
    }
    for (int k = 0; k < 9; ++k)
    {
        input.Click(heap[k].x, heap[k].y);
        input.Step();
        input.Click(glows[k].x, glows[k].y);
        input.Step();
    }
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::lyre
