// The lines-touch-marks ring played through the manager: the ball's click zone, the pointer kept
// on the board, the strict 30 px reach of a line, the lines laid between the balls every frame,
// and no win while a ball is still held.

#include "game/minigames/MG_klubki2.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/YarnBallsSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
// Plays a ring of balls joined by lines, where the aim is to bring a line near each mark. Clicks
// pick up and put down a ball at once, but moving it, laying the lines, showing the marks and
// judging the win happen in the frame, so a test steps after a move before it reads anything. The
// static reach check is tested by itself, without a scene, and the rest goes through the running
// puzzle.
class LineRing : public MinigameWorld
{
public:
    CMG_klubki2& Puzzle()
    {
        auto* puzzle = Get<CMG_klubki2>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
};

// The distance is measured to the segment and not to the endless line through it, so points beyond
// an end count from that end. When both ends meet, the segment is a single point: (20, 20) is
// about 14.1 from (10, 10) and within reach.
TEST(LineRingReach, ASegmentReachesAPointOnlyStrictlyWithinThirtyPixels)
{
    struct Case
    {
        FloatPoint s, e, t;
        bool near;
        const char* why;
    } const cases[] = {
        {{0, 0}, {100, 0}, {50, 29.9f}, true, "beside the middle"},
        {{0, 0}, {100, 0}, {50, 30}, false, "exactly 30 away"},
        {{0, 0}, {100, 0}, {-29, 0}, true, "before the start"},
        {{0, 0}, {100, 0}, {-30, 0}, false, "30 before the start"},
        {{0, 0}, {100, 0}, {129, 0}, true, "past the end"},
        {{0, 0}, {100, 0}, {121, 21}, true, "past the end, 29.7 from it"},
        {{0, 0}, {100, 0}, {122, 22}, false, "past the end, 31.1 from it"},
        {{10, 10}, {10, 10}, {20, 20}, true, "ends that meet"},
        {{10, 10}, {10, 10}, {40, 10}, false, "ends that meet, 30 away"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CMG_klubki2::IsWithinReach(c.s, c.e, c.t), c.near) << c.why;
        // Swapping the ends must not change the answer, since a line has no direction for the
        // marks.
        EXPECT_EQ(CMG_klubki2::IsWithinReach(c.e, c.s, c.t), c.near) << c.why << ", reversed";
    }
}

TEST_F(LineRing, OnlyTheMiddleHalfOfABallPicksItUpAndItFollowsThePointerOnTheBoard)
{
    Start("MG_Klubki2", LineRingScene());
    // Ball 0 lies at (100, 100). A click 11 to the side misses it, while one 9 across and 10 up
    // picks it up.
    EXPECT_FALSE(Click(100 + 11, 100)) << "outside the middle half of ball 0";
    EXPECT_TRUE(Click(100 + 9, 100 - 10));
    EXPECT_EQ(Puzzle().GetHeldBall(), 0);
    EXPECT_EQ(Puzzle().GetState(), CMG_klubki2::State::kHolding);
    // The first two moves leave the board and show its limits, (20, 28) and (572, 565); the third
    // is inside and is followed exactly.
    struct Case
    {
        int x, y;
        float wantX, wantY;
    } const moves[] = {{0, 0, 20, 28}, {900, 700, 572, 565}, {300, 300, 300, 300}};
    for (const Case& c : moves)
    {
        Move(c.x, c.y);
        Step();
        EXPECT_EQ(Puzzle().GetBall(0).x, c.wantX);
        EXPECT_EQ(Puzzle().GetBall(0).y, c.wantY);
        EXPECT_EQ(Object("klub0")->GetPosition().x, c.wantX) << "the ball image goes with it";
    }
    EXPECT_TRUE(Down(300, 300)) << "putting down is taken";
    EXPECT_EQ(Puzzle().GetHeldBall(), -1);
    Move(400, 400);
    Step();
    // The ball stays where it was put down, although the pointer has moved on and a frame has
    // passed.
    EXPECT_EQ(Puzzle().GetBall(0).x, 300.0f);
}

TEST_F(LineRing, EachLineIsStretchedBetweenItsBallsEveryFrame)
{
    Start("MG_Klubki2", LineRingScene());
    ASSERT_TRUE(Click(100, 100));
    Move(100, 400);
    Step();
    // Ball 0 at (100, 400), ball 1 at (100, 200): an upright line.
    const qe::CSceneObject* line0 = Object("line0");
    // A line sits at the midpoint of its balls, here (100, 300), with the distance of 200 as its
    // width and a fixed height of 32.
    EXPECT_EQ(line0->GetPosition().x, 100.0f);
    EXPECT_EQ(line0->GetPosition().y, 300.0f);
    EXPECT_EQ(line0->GetSize().x, 200.0f);
    EXPECT_EQ(line0->GetSize().y, 32.0f);
    EXPECT_FLOAT_EQ(line0->GetAngle(), float(M_PI / 2));
    // Line 4 from ball 4 at (220, 200) to ball 0: down and to the left.
    const qe::CSceneObject* line4 = Object("line4");
    // From ball 4 to ball 0 it is -120 across and 200 down, about 233.2 long. The angle comes out
    // near -59 degrees, which lies along the same line as 121 degrees.
    EXPECT_FLOAT_EQ(line4->GetAngle(), -std::asin(200.0f / std::hypot(120.0f, 200.0f)));

    Move(100, 200);
    Step(); // onto ball 1
    // With both balls on one spot the length is 0, and an angle worked out by dividing by it would
    // be NaN, hence the check below.
    EXPECT_EQ(line0->GetSize().x, 0.0f);
    EXPECT_FALSE(std::isnan(line0->GetAngle()));
}

TEST_F(LineRing, MarksShowWhileALineIsNearAndTheRingWinsOnlyOnceLetGo)
{
    Start("MG_Klubki2", LineRingScene());
    Step();
    EXPECT_FALSE(Puzzle().IsMarkShown(0));
    EXPECT_TRUE(Object("img0")->GetState() & qe::CSceneObject::kHidden);
    PlayLineRing(*this);
    // The last ball has been let go, but only a frame judges the ring; check with it held again.
    CMG_klubki2& puzzle = Puzzle();
    const FloatPoint last = puzzle.GetBall(4);
    // Picking the ball up before any step keeps the finished ring from being judged, so the marks
    // can be checked while the win is held back.
    ASSERT_TRUE(Click(last.x, last.y));
    Step();
    for (int k = 0; k < CMG_klubki2::kMarkCount; ++k)
        EXPECT_TRUE(puzzle.IsMarkShown(k)) << k;
    EXPECT_FALSE(Object("img3")->GetState() & qe::CSceneObject::kHidden);
    EXPECT_FALSE(puzzle.IsSolved()) << "a ball is held";
    // Putting the ball down where it was leaves the ring unchanged, so letting go is the only
    // thing that lets the next frame declare the win.
    EXPECT_TRUE(Down(int(last.x), int(last.y)));
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetState(), CMG_klubki2::State::kFinished);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(LineRing, TheSolverAloneFinishesIt)
{
    Start("MG_Klubki2", LineRingScene());
    PlayLineRing(*this);
    EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 3));
}
TEST_F(LineRing, ThePointerIsTakenThroughTheSceneView)
{
    Start("MG_Klubki2", LineRingScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    ASSERT_TRUE(Click(50, 50)) << "ball 0 at scene (100, 100)";
    // At half scale (150, 100) becomes (300, 200) in the scene. The later (400, 350) becomes (800,
    // 700), which the board's limits cut to (572, 565), so the limits apply after the conversion.
    Move(150, 100);
    Step();
    EXPECT_EQ(Puzzle().GetBall(0).x, 300.0f);
    EXPECT_EQ(Puzzle().GetBall(0).y, 200.0f);
    Move(400, 350);
    Step();
    EXPECT_EQ(Puzzle().GetBall(0).x, 572.0f) << "the board's edge in the scene";
    EXPECT_EQ(Puzzle().GetBall(0).y, 565.0f);
}

} // namespace
} // namespace hx::game::test
