// The kit's shared bodies on a small puzzle of the test's own: the three activations at each
// difficulty, Finish once, the guarded pop, and the helpers the puzzles share (drag axis, scaled
// rectangles, the seeded generator), where a mistake would show in every puzzle that uses them.

#include "game/minigames/kit/PuzzleMinigame.h"

#include "game/minigames/kit/DragTracker.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "tests/engine/misc/TestNames.h"
#include "tests/game/minigames/RecordingHud.h"

#include <gtest/gtest.h>

#include <set>

namespace hx::game::test
{
namespace
{
// Takes the HUD the way it is told to and offers the shared bodies.
class CKitPuzzle : public CPuzzleMinigame
{
public:
    // Init and the press handler do nothing, so a test drives the shared bodies directly, with no
    // scene behind them.
    void Init() override {}
    bool OnLButtonDown(std::int32_t, std::int32_t) override { return false; }
    using CPuzzleMinigame::EndSolved;
    using CPuzzleMinigame::Finish;
    using CPuzzleMinigame::MainObjectAfterEnd;
    using CPuzzleMinigame::PopHudModeIfUnsolved;
    using CPuzzleMinigame::QuietActivate;
    using CPuzzleMinigame::StandardActivate;
    using CPuzzleMinigame::StoreMousePosition;
    // Takes the place of a scene lookup. The puzzle keeps a bare pointer, so the tests declare the
    // object before the puzzle and it outlives it.
    void SetMain(qe::CSceneObject* object) { m_MainObject = object; }
    float CursorX() const { return m_CursorX; }
};

// The panel starts with another minigame and a charge of 5000, so a takeover shows in both. At
// difficulty 0 the panel turns to this puzzle and the charge drops to 0; at 1 and 2 both stay as
// they were.
TEST(PuzzleKit, StandardActivationChargesTheSkipOnlyAtDifficultyZero)
{
    for (const std::int32_t difficulty : {0, 1, 2})
    {
        SCOPED_TRACE(difficulty);
        CRecordingHud hud;
        hud.difficulty = difficulty;
        CKitPuzzle other;
        hud.panel.SetMinigame(&other);
        hud.panel.SetSkipElapsed(5000);
        CKitPuzzle puzzle;
        puzzle.StandardActivate(CMinigameHud::kModeMinigameWithInventory, hx::test::TestText(77));
        // Compared as a bare number, so a change to the constant's value fails here too.
        EXPECT_EQ(hud.modes, (std::vector<std::int32_t>{7}));
        EXPECT_EQ(hud.title, 77);
        EXPECT_FALSE(hud.hintEnabled);
        EXPECT_TRUE(hud.panelShown);
        EXPECT_EQ(hud.skipShown, difficulty == 0);
        EXPECT_EQ(hud.panel.GetMinigame() == &puzzle, difficulty == 0);
        EXPECT_EQ(hud.panel.GetSkipElapsed(), difficulty == 0 ? 0 : 5000) << "restarted for another minigame";
        if (difficulty == 0)
        {
            EXPECT_TRUE(hud.armed);
            EXPECT_EQ(hud.skipDuration, 60000);
            // 3000 is neither the 0 of a restart nor the 5000 set before, so only a charge left
            // alone can pass the check after the second activation.
            hud.panel.SetSkipElapsed(3000);
            puzzle.StandardActivate(CMinigameHud::kModeMinigame, hx::test::TestText(77));
            EXPECT_EQ(hud.panel.GetSkipElapsed(), 3000) << "the same minigame keeps its charge";
        }
    }
}

// Unlike the standard activation, this one takes over neither title nor skip at difficulty 0; the
// tip is all that depends on the difficulty.
TEST(PuzzleKit, QuietActivationKeepsThePanelHiddenAtEveryDifficulty)
{
    for (const std::int32_t difficulty : {0, 1})
    {
        SCOPED_TRACE(difficulty);
        CRecordingHud hud;
        hud.difficulty = difficulty;
        CKitPuzzle puzzle;
        puzzle.QuietActivate(CMinigameHud::kModeMinigame, 1564);
        EXPECT_EQ(hud.modes, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(hud.title, -1);
        EXPECT_TRUE(hud.hintEnabled) << "the hint button is left alone";
        EXPECT_FALSE(hud.panelShown);
        EXPECT_FALSE(hud.skipShown);
        EXPECT_FALSE(hud.armed);
        EXPECT_EQ(hud.tip, difficulty == 0 ? 1564 : -2) << "the tip only at difficulty 0";
    }
}

// Two activations are met by two pops: the guarded pop gives back the first, Finish the second.
// The later Finish and guarded pop must add none, so the count stays at 2 and the mode list ends
// empty.
TEST(PuzzleKit, FinishEndsThePuzzleOnceAndTheGuardedPopThenDoesNothing)
{
    CRecordingHud hud;
    qe::CAreaObject main(nullptr);
    CKitPuzzle puzzle;
    puzzle.SetMain(&main);
    puzzle.StandardActivate(CMinigameHud::kModeMinigame, hx::test::TestText(1));
    EXPECT_EQ(puzzle.GetHintObject("x"), &main);
    EXPECT_EQ(puzzle.GetAnchorObject(), &main);
    puzzle.PopHudModeIfUnsolved();
    EXPECT_EQ(hud.pops, 1) << "unsolved: the mode goes back";
    // The guarded pop has already given the first mode back, so the puzzle is activated again for
    // Finish to have one to give back.
    puzzle.StandardActivate(CMinigameHud::kModeMinigame, hx::test::TestText(1));
    puzzle.Finish();
    puzzle.Finish();
    EXPECT_EQ(puzzle.GetState(), CPuzzleMinigame::kStateFinished);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject("x"), nullptr);
    EXPECT_EQ(puzzle.GetAnchorObject(), nullptr);
    EXPECT_EQ(hud.pops, 2) << "a second Finish does nothing";
    puzzle.PopHudModeIfUnsolved();
    EXPECT_EQ(hud.pops, 2);
    EXPECT_TRUE(hud.modes.empty());
    EXPECT_FALSE(puzzle.StoreMousePosition(12, 34)) << "stored, never taken";
    EXPECT_EQ(puzzle.CursorX(), 12.0f);
}

// EndSolved differs from Finish in the state word: Finish sets kStateFinished, while here the
// state stays 0 although IsSolved is true. Solved must therefore not be read from the state word
// alone.
TEST(PuzzleKit, EndSolvedGivesTheModeBackAndLeavesTheStateAndWhatIsKeptToTheClass)
{
    using After = CKitPuzzle::MainObjectAfterEnd;
    for (const After after : {After::kCleared, After::kKept})
    {
        SCOPED_TRACE(after == After::kKept ? "kept" : "cleared");
        CRecordingHud hud;
        qe::CAreaObject main(nullptr);
        CKitPuzzle puzzle;
        puzzle.SetMain(&main);
        puzzle.StandardActivate(CMinigameHud::kModeMinigame, hx::test::TestText(1));
        puzzle.EndSolved(after);
        EXPECT_EQ(hud.pops, 1);
        EXPECT_TRUE(hud.modes.empty());
        EXPECT_TRUE(puzzle.IsSolved());
        EXPECT_EQ(puzzle.GetState(), 0) << "the class's own state word is left alone";
        // With kKept the main object can still be reached here, yet the hint and the anchor below
        // are null. Those two must look at the solved mark, not just at the pointer.
        EXPECT_EQ(puzzle.GetMainObject(), after == After::kKept ? &main : nullptr);
        EXPECT_EQ(puzzle.GetHintObject("x"), nullptr) << "solved: no hint either way";
        EXPECT_EQ(puzzle.GetAnchorObject(), nullptr);
        puzzle.PopHudModeIfUnsolved();
        EXPECT_EQ(hud.pops, 1) << "leaving after the end gives nothing more back";
    }
}

// No recording HUD is made here, so the calls go to what Get returns without one. It must answer
// difficulty 0 and a settled zoom.
TEST(PuzzleKit, WithoutAnInstalledHudAPuzzleStillActivates)
{
    CKitPuzzle puzzle;
    puzzle.StandardActivate(CMinigameHud::kModeMinigame, hx::test::TestText(1));
    puzzle.Finish();
    EXPECT_EQ(CMinigameHud::Get().GetDifficulty(), 0);
    EXPECT_TRUE(CMinigameHud::Get().IsZoomSettled());
}

// Each case is a pointer position after a press at 100,100 with a threshold of 5. A move of
// exactly 5 is no drag, 6 is one. On a tie the vertical axis wins: 107,93 is 7 right and 7 up, and
// gives 0,-1.
TEST(PuzzleKit, ADragNamesTheDominantAxisPastItsThreshold)
{
    struct Case
    {
        int x, y;
        bool moved;
        int dx, dy;
    } const cases[] = {
        {105, 95, false, 0, 0}, {106, 100, true, 1, 0}, {94, 103, true, -1, 0}, {100, 106, true, 0, 1},
        {100, 94, true, 0, -1}, {108, 108, true, 0, 1}, {92, 92, true, 0, -1},  {107, 93, true, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        kit::CDragTracker drag(5);
        kit::CDragTracker::Direction direction;
        // If a tracker with no press measured from 0,0, every case would lie far past the
        // threshold and count as a drag.
        EXPECT_FALSE(drag.Classify(c.x, c.y, direction)) << "nothing pressed";
        drag.Press(100, 100);
        EXPECT_EQ(drag.Classify(c.x, c.y, direction), c.moved);
        // The direction is checked only after a true result; after a false one nothing is expected
        // of it.
        if (c.moved)
        {
            EXPECT_EQ(direction.dx, c.dx);
            EXPECT_EQ(direction.dy, c.dy);
        }
    }
    kit::CDragTracker far(5);
    kit::CDragTracker::Direction direction;
    // The distance is 4294967295, too large for a signed 32-bit int. Wrapped round it would be -1,
    // which is under the threshold, so the difference needs a wider type.
    far.Press(INT32_MIN, 0);
    EXPECT_TRUE(far.Classify(INT32_MAX, 0, direction)) << "no overflow at the extremes";
    EXPECT_EQ(direction.dx, 1);
}

// The position is the centre: 40 x 20 scaled by 1.5 is 60 x 30, so the left edge is 100 - 30 = 70
// and the top 50 - 15 = 35. The first coordinates outside are 70 + 60 = 130 and 35 + 30 = 65.
TEST(PuzzleKit, ScaledRectanglesAreCentredAndTestedHalfOpen)
{
    qe::CImageObject area(nullptr);
    area.SetPosition(100.0f, 50.0f);
    area.SetSize(40.0f, 20.0f);
    const FloatRect rect = kit::GetScaledObjectRect(&area, 1.5f);
    EXPECT_EQ(rect.x, 70.0f);
    EXPECT_EQ(rect.y, 35.0f);
    EXPECT_EQ(rect.width, 60.0f);
    EXPECT_EQ(rect.height, 30.0f);
    EXPECT_TRUE(kit::Contains(rect, 70.0f, 35.0f));
    EXPECT_FALSE(kit::Contains(rect, 130.0f, 40.0f)) << "the right edge is outside";
    EXPECT_FALSE(kit::Contains(rect, 80.0f, 65.0f)) << "the bottom edge is outside";
    // A rectangle of no width holds no point under the half-open test, so a missing object cannot
    // be hit.
    EXPECT_EQ(kit::ObjectRect(nullptr).width, 0.0f);
    kit::Hide(&area);
    EXPECT_TRUE(kit::IsHidden(&area));
    kit::Show(&area);
    EXPECT_FALSE(kit::IsHidden(&area));
    kit::SetShownWord(&area, false);
    EXPECT_EQ(area.GetState(), 2);
    // These two calls have no result to check; they pass by returning.
    kit::Hide(nullptr);
    kit::Park(nullptr);
    EXPECT_FALSE(kit::HitTest(nullptr, 0, 0));
}

// The parts are joined with no separator or padding, so different splits can give one name:
// "Fruit2" with 3 reads the same as "Fruit" with 23.
TEST(PuzzleKit, NamesAreBuiltFromTheirParts)
{
    EXPECT_EQ(kit::ObjectName("Fruit2", 3, "Move").View(), "Fruit23Move");
    EXPECT_EQ(kit::ObjectName("t", 0, 2).View(), "t02");
    EXPECT_EQ(kit::ObjectName("fish", 12).View(), "fish12");
    EXPECT_EQ(kit::FindObject(nullptr, NameKey("x")), nullptr);
    EXPECT_EQ(kit::RequireObject(nullptr, NameKey("x")), nullptr) << "a scene of no level has no placeholder";
}

// Each step covers a tenth of what is left, from either side. From 0 to 100 the rest after n steps
// is 100 x 0.9^n, which drops below 0.1 at step 66, so 200 steps are ample. The upper bound
// catches rounding past the target.
TEST(PuzzleKit, MotionStepsCoverAShareOfTheRestAndNeverOvershoot)
{
    EXPECT_FLOAT_EQ(kit::StepToward(0.0f, 100.0f, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(kit::StepToward(100.0f, 0.0f, 10.0f), 90.0f);
    EXPECT_FLOAT_EQ(kit::StepToward(5.0f, 5.0f, 10.0f), 5.0f);
    float x = 0.0f;
    for (int i = 0; i < 200; ++i)
        x = kit::StepToward(x, 100.0f, 10.0f);
    EXPECT_LE(x, 100.0f);
    EXPECT_GT(x, 99.9f);
    EXPECT_FLOAT_EQ(kit::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
}

TEST(PuzzleKit, TheSeededGeneratorReplaysAndStaysInItsBounds)
{
    kit::CSeededRandom a(42);
    kit::CSeededRandom b(42);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::uint32_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        EXPECT_LE(value, kit::CSeededRandom::kMax);
        const std::int32_t below = a.Below(6);
        // The result is dropped, but the draw is needed: without it b would fall behind a and the
        // next comparison of Next would fail.
        b.Below(6);
        EXPECT_GE(below, 0);
        EXPECT_LT(below, 6);
        seen.insert(below);
    }
    EXPECT_EQ(seen.size(), 6u) << "every face comes up";
    // A bound of zero or less has no valid range, so the answer is 0 and not a division by zero.
    EXPECT_EQ(a.Below(0), 0);
    EXPECT_EQ(a.Below(-3), 0);
    kit::CSeededRandom c(43);
    // A fresh generator is made for 42 because a and b have moved on; first draw is compared with
    // first draw.
    EXPECT_NE(kit::CSeededRandom(42).Next(), c.Next());
}
} // namespace
} // namespace hx::game::test
