// The six rings played through the manager: taking and turning a ring in whole steps, a ring that
// locks only when let go at zero, the light's rise and fall, lit and locked rings that cannot be
// taken, the solver playing it to one completion, and the rings' saved record (a light half run,
// a ring held, all six locked, and damaged bytes refused).

#include "game/minigames/MG_Krugi.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/ToyScenes.h"

#include <cmath>
#include <cstring>

namespace hx::game::test
{
namespace
{
// Drives a six-ring puzzle with pointer moves, presses and frame steps, then reads back ring
// angles, light alpha and puzzle state. The fixture keeps the layout it built the scene from, and
// its helpers turn a ring number and an angle into a screen point, so StartRings must run before
// the others. Lights and locks change as frames are stepped, which is why most checks follow a
// Step or a Wait. The save tests edit the bytes directly: a four-byte count, then sixteen bytes
// for each ring holding timer, lit flag, locked flag and angle.
class SixRings : public MinigameWorld
{
public:
    void StartRings(const RingLayout& layout = kTestRings)
    {
        // Kept because Take, Point and LockFirstRing work out their screen points from it. A scene
        // started with another layout than the one stored here would be clicked in the wrong
        // places.
        m_Layout = layout;
        Start("MG_Krugi", SixRingsScene(layout));
    }
    CMG_Krugi& Puzzle()
    {
        auto* puzzle = Get<CMG_Krugi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    float Angle(int ring) { return Object(("circle" + std::to_string(ring)).c_str())->GetAngle(); }
    qe::CImageObject* Light(int ring)
    {
        // The cast is unchecked, so it holds only while the scene makes its light objects as image
        // objects.
        return static_cast<qe::CImageObject*>(Object(("light" + std::to_string(ring)).c_str()));
    }
    // Takes the ring on its grab circle, at pointer angle theta.
    bool Take(int ring, float theta)
    {
        int x = 0;
        int y = 0;
        // The pointer is moved to the point before the press, as a real mouse would be. The test
        // of a press with no move before it goes round this helper on purpose.
        RingPoint(m_Layout[std::size_t(ring)], theta, 60, x, y);
        Move(x, y);
        return Down(x, y);
    }
    void Point(int ring, float theta)
    {
        int x = 0;
        int y = 0;
        // Uses the same 60 as Take, so that between taking and turning only the angle of the
        // pointer changes.
        RingPoint(m_Layout[std::size_t(ring)], theta, 60, x, y);
        Move(x, y);
    }
    // Ring 0 of the test layout, let go at zero.
    void LockFirstRing() { ASSERT_TRUE(TurnRingToZero(*this, m_Layout[0], Angle(0))); }

    RingLayout m_Layout = kTestRings;
};

TEST_F(SixRings, ATakenRingTurnsInWholeStepsWithThePointer)
{
    StartRings();
    EXPECT_EQ(Puzzle().GetState(), CMG_Krugi::State::kSettled);
    EXPECT_FALSE(Click(640, 400)) << "between the rings";
    ASSERT_TRUE(Take(1, 1.0f));
    EXPECT_EQ(Puzzle().GetHeldRing(), 1);
    EXPECT_EQ(Puzzle().GetState(), CMG_Krugi::State::kHeld);
    // The jump from 3.1 to -3.1 crosses the seam where the pointer's angle changes sign, a real
    // turn of only about 0.08.
    for (float theta : {1.3f, 2.0f, -0.4f, 3.1f, -3.1f, 0.77f})
    {
        SCOPED_TRACE(theta);
        Point(1, theta);
        const float steps = Angle(1) / CMG_Krugi::kStep;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        // One step is allowed for the rounding to whole steps, and 0.03 more because the pointer
        // stands on whole pixels.
        EXPECT_NEAR(Angle(1), theta, CMG_Krugi::kStep + 0.03f) << "the ring follows the pointer";
    }
    Step();
    EXPECT_TRUE(Down(0, 0)) << "any press lets the held ring go";
    EXPECT_EQ(Puzzle().GetHeldRing(), -1);
    EXPECT_EQ(Puzzle().GetState(), CMG_Krugi::State::kSettled);
    Point(1, 2.5f);
    EXPECT_NEAR(Angle(1), 0.77f, CMG_Krugi::kStep) << "a ring let go stays";
}

TEST_F(SixRings, APressWithNoMoveBeforeItTakesTheRingWhereItIs)
{
    StartRings();
    // Leaves the last known pointer position far from the ring. The press must then go by its own
    // coordinates, or the one-pixel move after it would swing the ring by the angle between the
    // two places.
    Move(5, 5);
    int x = 0;
    int y = 0;
    RingPoint(m_Layout[2], 2.0f, 60, x, y);
    ASSERT_TRUE(Down(x, y));
    Move(x, y + 1);
    EXPECT_NEAR(Angle(2), 2.0f, CMG_Krugi::kStep);
}

TEST_F(SixRings, ARingTakenAgainAndBroughtBackWhereItWasTakenStaysOnItsStep)
{
    StartRings();
    for (int ring = 0; ring < 6; ++ring)
    {
        SCOPED_TRACE(ring);
        // The first take and release puts the ring on a whole step, since a starting angle such as
        // -1.3 need not be one.
        ASSERT_TRUE(Take(ring, 0.2f));
        Point(ring, 0.2f);
        Down(0, 0);
        const float settled = Angle(ring);
        for (int k = 0; k < 12; ++k)
        {
            // Runs from -3.0 to 2.83, so even with the 0.3 added below the pointer stops at 3.13,
            // just short of the seam at pi.
            const float theta = -3.0f + 0.53f * float(k);
            SCOPED_TRACE(theta);
            ASSERT_TRUE(Take(ring, theta));
            Point(ring, theta + 0.3f);
            Point(ring, theta);
            // Compared exactly: the ring turns by how far the pointer has moved since the take, so
            // a return to the same point must give no turn at all. Any rounding left over would
            // add up across the twelve takes.
            EXPECT_EQ(Angle(ring), settled) << "back where it was taken";
            Down(0, 0);
        }
    }
}

TEST_F(SixRings, ARingLocksOnlyWhenLetGoAtZero)
{
    StartRings();
    ASSERT_TRUE(Take(0, 0.5f));
    Point(0, 0.0f);
    Point(0, 0.0f);
    Step();
    EXPECT_FALSE(Puzzle().IsLit(0)) << "held at zero: nothing lights";
    // Having passed through zero in the hand must leave no trace; what counts is the angle at the
    // moment of release.
    Point(0, -0.5f);
    Down(0, 0);
    Step();
    EXPECT_FALSE(Puzzle().IsLit(0)) << "let go away from zero";

    LockFirstRing();
    EXPECT_TRUE(Puzzle().IsLit(0));
    EXPECT_FALSE(kit::IsHidden(Light(0)));
}

TEST_F(SixRings, TheLightRisesAndFallsToAThirdAndTheRingLocksForGood)
{
    StartRings();
    LockFirstRing();
    int peak = 0;
    while (Puzzle().IsLit(0))
    {
        // The alpha is read before the step, so the frame just after the release is sampled too.
        peak = std::max<int>(peak, Light(0)->GetColor().a);
        Step();
    }
    // Not 255, because the light is sampled once a frame and its top can fall between two frames.
    EXPECT_GE(peak, 250);
    EXPECT_TRUE(Puzzle().IsLocked(0));
    // An exact match: the timer stops on the full length instead of keeping the overshoot of the
    // last frame.
    EXPECT_EQ(Puzzle().GetLightTimer(0), CMG_Krugi::kLightMs);
    EXPECT_EQ(Light(0)->GetColor().a, 93);
    Wait(500);
    EXPECT_EQ(Light(0)->GetColor().a, 93) << "and stays there";

    EXPECT_FALSE(Take(0, 0.0f)) << "a locked ring cannot be taken";
    ASSERT_TRUE(TurnRingToZero(*this, m_Layout[1], Angle(1)));
    EXPECT_FALSE(Take(1, 0.0f)) << "nor a lit one";
    EXPECT_FALSE(Puzzle().IsSolved());
}

TEST_F(SixRings, TheSolverLocksAllSixAndTheBlockCompletesOnce)
{
    StartRings();
    ASSERT_TRUE(PlaySixRings(*this, m_Layout));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    // Leaving for another scene after completion must not take the HUD mode off a second time, so
    // the pops are counted only after this.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(SixRings, TheLastLockFinishesThePuzzleBeforeTheBlockIsDone)
{
    RingLayout layout = kTestRings;
    for (int ring = 1; ring < 6; ++ring)
        layout[std::size_t(ring)].angle = 0.0f;
    StartRings(layout);
    CMG_Krugi& puzzle = Puzzle();
    Wait(1100);
    EXPECT_FALSE(puzzle.IsSolved()) << "five rings set at zero by the scene lock by themselves";
    LockFirstRing();
    // The limit counts frames: 70 frames of 16 ms are 1120 ms, enough for one whole light.
    // Stopping on the first solved frame catches the puzzle before its block is done.
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 70));
    EXPECT_EQ(puzzle.GetState(), CMG_Krugi::State::kFinished);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(puzzle.GetAnchorObject(), nullptr);
    EXPECT_FALSE(Take(1, 0.0f));
}

TEST_F(SixRings, ASaveKeepsAHalfRunLightAndAHeldRingGoesBackWhereItWasTaken)
{
    StartRings();
    LockFirstRing();
    Wait(300);
    const int timer = Puzzle().GetLightTimer(0);
    ASSERT_GT(timer, 200);
    const float taken = Angle(3);
    ASSERT_TRUE(Take(3, 3.0f));
    Point(3, 1.0f);
    const float held = Angle(3);
    ASSERT_NE(held, taken) << "the ring turned in the hand";
    // Saved with ring 3 still in the hand. The record must carry the angle from before the take,
    // while the live ring stays held and turned.
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    ASSERT_EQ(bytes.size(), 4u + CMG_Krugi::kRecordBytes);
    EXPECT_EQ(Puzzle().GetHeldRing(), 3) << "the save leaves the game that goes on as it was";
    EXPECT_EQ(Angle(3), held);

    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    CMG_Krugi& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetState(), CMG_Krugi::State::kSettled);
    EXPECT_EQ(puzzle.GetHeldRing(), -1);
    EXPECT_TRUE(puzzle.IsLit(0));
    EXPECT_EQ(puzzle.GetLightTimer(0), timer);
    EXPECT_FALSE(kit::IsHidden(Light(0)));
    EXPECT_EQ(Angle(3), taken) << "the ring in the hand went back to where it was taken";
    Point(3, 2.0f);
    EXPECT_EQ(Angle(3), taken) << "not held after the load";
    // More than 200 ms had run before the save, so this wait finishes the light only if the timer
    // went on from its saved value or began anew within a second; the timer check above rules out
    // the second.
    Wait(1000);
    EXPECT_TRUE(puzzle.IsLocked(0)) << "the light ran on from its saved time";
}

TEST_F(SixRings, SixRingsSavedLockedAtZeroCompleteInTheFirstFrameAfterTheLoad)
{
    StartRings();
    const std::vector<std::uint8_t> fresh = SaveMinigames();
    std::vector<std::uint8_t> bytes = fresh;
    for (int ring = 0; ring < 6; ++ring)
    {
        // Timer run out, not lit, locked, and an angle whose four zero bytes read as 0.0f.
        const std::int32_t record[4] = {1000, 0, 1, 0};
        std::memcpy(bytes.data() + 4 + 16 * ring, record, sizeof record);
    }
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    // Checked before any Step, so the load itself has to show the lights.
    for (int ring = 0; ring < 6; ++ring)
        EXPECT_FALSE(kit::IsHidden(Light(ring))) << "a locked ring's light shows after a load";
    Step();
    EXPECT_TRUE(Puzzle().IsSolved());
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(SixRings, DamagedRecordsAreRefusedAndLeaveTheRingsAsTheyWere)
{
    StartRings();
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    std::vector<std::uint8_t> notANumber = bytes;
    const float nan = std::nanf("");
    // The angle is the last field of the last ring: 4 + 80 + 12 = 96, the final four bytes of a
    // 100-byte save. One bad field at the very end must refuse the whole save.
    std::memcpy(notANumber.data() + 4 + 16 * 5 + 12, &nan, 4);
    std::vector<std::uint8_t> wildTimer = bytes;
    const std::int32_t timer[3] = {-5000000, 1, 0};
    // Overwrites only the timer and the two flags of ring 0, lit and not locked, and leaves its
    // angle alone.
    std::memcpy(wildTimer.data() + 4, timer, sizeof timer);

    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"cut inside the last ring", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 2)},
        {"only the count", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)},
        {"an angle that is no number", notANumber},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadMinigames(c.bytes));
        EXPECT_EQ(Angle(5), -1.3f);
        EXPECT_FALSE(Puzzle().IsLit(0));
    }
    ASSERT_TRUE(LoadMinigames(wildTimer));
    EXPECT_EQ(Puzzle().GetLightTimer(0), 0) << "a timer from before the light began starts it";
    Wait(1100);
    // The saved angle of ring 0 is not zero, yet it locks: once a light has begun, it runs to the
    // lock by its timer.
    EXPECT_TRUE(Puzzle().IsLocked(0));
}

TEST_F(SixRings, ASavedAngleFarOutsideATurnIsNeverZero)
{
    StartRings();
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    // All are finite, so the load accepts them, unlike the NaN above. 6.4 lies only 0.12 past a
    // full turn of 6.283, and 4.0e9 is more than a 32-bit signed integer can hold.
    for (const float angle : {1.0e30f, -3.0e38f, 4.0e9f, -6.29f * 400.0f, 6.4f})
    {
        SCOPED_TRACE(angle);
        std::vector<std::uint8_t> far = bytes;
        std::memcpy(far.data() + 4 + 16 * 2 + 12, &angle, 4);
        NewLevel();
        ASSERT_TRUE(LoadMinigames(far));
        Step();
        Step();
        EXPECT_FALSE(Puzzle().IsLit(2)) << "only an angle within a turn of zero can be zero";
        EXPECT_TRUE(Take(2, 1.0f)) << "the ring can still be taken";
        // This press lets the ring go, so the zero test at release is tried as well as the one
        // after the load.
        Click(10, 10);
        Step();
        EXPECT_FALSE(Puzzle().IsLit(2));
    }
}
} // namespace
} // namespace hx::game::test
