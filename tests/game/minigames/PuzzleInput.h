#pragma once

// The input a solver plays a puzzle with, in the puzzle scene's own coordinates: the minigame test
// world feeds it straight to the minigame manager, the sample-game world through the game window
// on the built sample game. A solver written against it plays both.

namespace hx::game::test
{
class PuzzleInput
{
public:
    virtual ~PuzzleInput() = default;

    // One game frame of ms.
    virtual void Step(double ms = 16) = 0;
    virtual bool Move(int x, int y) = 0;
    virtual bool Down(int x, int y) = 0;
    virtual bool Up(int x, int y) = 0;
    // The right button's press; a world without one takes nothing.
    virtual bool RightDown(int, int) { return false; }

    void Wait(int ms)
    {
        for (int t = 0; t < ms; t += 16)
            Step();
    }
    // Frames until the check holds, at most limit of them; false when it never did.
    template <typename Check> bool StepUntil(Check check, int limit = 2000)
    {
        for (int i = 0; i < limit && !check(); ++i)
            Step();
        return check();
    }
    // Pointer there, press, release; the press's answer.
    bool Click(float x, float y)
    {
        const int ix = int(x);
        const int iy = int(y);
        Move(ix, iy);
        const bool taken = Down(ix, iy);
        Up(ix, iy);
        return taken;
    }
    // Press at the start, moves in steps to the end, release there.
    bool Drag(float x0, float y0, float x1, float y1, int steps = 4)
    {
        Move(int(x0), int(y0));
        const bool taken = Down(int(x0), int(y0));
        for (int i = 1; i <= steps; ++i)
            Move(int(x0 + (x1 - x0) * float(i) / float(steps)),
                 int(y0 + (y1 - y0) * float(i) / float(steps)));
        Up(int(x1), int(y1));
        return taken;
    }
};
} // namespace hx::game::test
