// The threads-over-pins ring played through the manager: picking a ball up and dragging it inside
// the board, which targets a thread lights (the line's band and the ends' reach), the drawing of
// balls, threads and lit targets, and the full ring finishing the block once.

#include "game/minigames/MG_Klubki.h"

#include "tests/game/minigames/YarnBallsSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
// Drives the ring with the fixture's pointer calls and reads the result back through the puzzle's
// getters or from a drawn frame. Start comes first in each test, since the scene fixes where the
// balls and targets lie. Thread 0 joins balls 0 and 1, thread 1 joins balls 1 and 2, and thread 4
// closes the ring at ball 0. Threads and targets answer to a move while the ball is still held, so
// many checks need no put-down. A win counts at that move, but the prize is looked for only after
// a further Step.
constexpr std::uint32_t kBallColour = 0xFFFF0000u;
constexpr std::uint32_t kTargetColour = 0xFF00FF00u;

class ThreadRing : public MinigameWorld
{
public:
    // Fetched anew at each call, so it stays right in a test that tears one scene down and starts
    // another.
    CMG_Klubki& Puzzle()
    {
        auto* puzzle = Get<CMG_Klubki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Picks the ball up where it lies and puts it down at (x, y).
    void Carry(int ball, float x, float y)
    {
        const FloatPoint at = Puzzle().GetBall(ball);
        // ASSERT returns from this helper alone: after a failed pick-up the calling test still
        // goes on to its own checks.
        ASSERT_TRUE(Click(at.x, at.y)) << "ball " << ball;
        EXPECT_FALSE(Click(x, y)) << "putting down is not taken";
    }
};

TEST_F(ThreadRing, APickedBallJumpsToThePointerAndIsDraggedOnlyInsideTheBoard)
{
    Start("MG_Klubki", ThreadRingScene());
    EXPECT_FALSE(Click(700, 500)) << "no ball there";
    EXPECT_EQ(Puzzle().GetHeldBall(), -1);
    // Ball 0 starts at (360, 120), so this press is 10 px off on both axes and the ball's centre
    // jumps by that much.
    ASSERT_TRUE(Click(370, 130));
    EXPECT_EQ(Puzzle().GetHeldBall(), 0);
    EXPECT_EQ(Puzzle().GetBall(0).x, 370.0f);
    EXPECT_EQ(Puzzle().GetBall(0).y, 130.0f);
    EXPECT_EQ(Puzzle().GetThread(0).end1.x, 370.0f) << "its threads follow at once";
    EXPECT_EQ(Puzzle().GetThread(4).end2.y, 130.0f);

    // Each axis is limited on its own, x to 350..930 and y to 90..670: (1000, 20) becomes (930,
    // 90), (100, 790) becomes (350, 670), and (600, 300) passes unchanged.
    struct Case
    {
        int x, y;
        float wantX, wantY;
    } const moves[] = {{1000, 20, 930, 90}, {100, 790, 350, 670}, {600, 300, 600, 300}};
    for (const Case& c : moves)
    {
        Move(c.x, c.y);
        EXPECT_EQ(Puzzle().GetBall(0).x, c.wantX);
        EXPECT_EQ(Puzzle().GetBall(0).y, c.wantY);
    }
    EXPECT_FALSE(Down(600, 300));
    EXPECT_EQ(Puzzle().GetHeldBall(), -1);
    Move(800, 500);
    EXPECT_EQ(Puzzle().GetBall(0).x, 600.0f) << "a ball put down stays";
    EXPECT_EQ(Puzzle().GetBall(1).x, 360.0f) << "the others never moved";
}

// Ball 0 at (900, 650) and ball 1 at (900, 100) make thread 0 a vertical line; ball 2 at
// (600, 400) sends thread 1 away from its top end at 45 degrees.
TEST_F(ThreadRing, ATargetLightsWithinTwentyPixelsOfAThreadAndNotBeyondItsEndsReach)
{
    // Thread 0 is 550 long with its middle at (900, 375), so its reach is 275 + 20 = 295. The
    // target at (885, 85) is about 290.4 from the middle and lights; (885, 75) is about 300.4 away
    // and stays dark. Thread 1 can't light (885, 85) instead, as its line passes about 21.2 px
    // away.
    struct Case
    {
        YarnPoint target;
        bool lit;
        const char* why;
    } const cases[] = {
        {{880, 375}, true, "20 px beside the middle"},
        {{879, 375}, false, "21 px beside the middle"},
        {{900, 640}, true, "on the line near an end"},
        {{885, 85}, true, "15 past the top end, 15 beside: on the line's band, in reach of the middle"},
        {{885, 75}, false, "25 past the top end: beyond length / 2 + 20 from the middle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Start("MG_Klubki", ThreadRingScene({c.target}));
        EXPECT_FALSE(Puzzle().IsTargetLit(0)) << "dark until a ball moves";
        Carry(0, 900, 650);
        Carry(1, 900, 100);
        const FloatPoint ball2 = Puzzle().GetBall(2);
        ASSERT_TRUE(Click(ball2.x, ball2.y));
        // Ball 2 stays in the hand here; the target is judged at the move, not at a put-down.
        Move(600, 400);
        EXPECT_EQ(Puzzle().IsTargetLit(0), c.lit);
        EXPECT_FALSE(Puzzle().IsSolved()) << "seven targets are missing from the scene";
        // Each case needs a fresh scene. GoogleTest calls TearDown again after the body, so a
        // second call in a row must do no harm.
        TearDown();
    }
}

// Two balls on one point give a thread without a direction. The angle must still be a number,
// because drawing uses the thread in this state too.
TEST_F(ThreadRing, ThreadsOfBallsThatMeetStayDrawable)
{
    Start("MG_Klubki", ThreadRingScene());
    Carry(0, 360, 240); // onto ball 1
    const kit::Segment& thread = Puzzle().GetThread(0);
    EXPECT_EQ(thread.length, 0.0f);
    EXPECT_FALSE(std::isnan(thread.angle));
    DrawFrame();
}

TEST_F(ThreadRing, BallsThreadsAndLitTargetsAreDrawnByThePuzzle)
{
    // The second target lies at y 700, and dragged balls stop at y 670, so a thread between them
    // stays at least 30 px away and can't light it.
    Start("MG_Klubki", ThreadRingScene({{880, 375}, {600, 700}}));
    Carry(0, 900, 650);
    Carry(1, 900, 100);
    const FloatPoint ball2 = Puzzle().GetBall(2);
    ASSERT_TRUE(Click(ball2.x, ball2.y));
    Move(600, 400);
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 900, 650), kBallColour);
    EXPECT_EQ(At(frame, 600, 400), kBallColour) << "the held ball too";
    EXPECT_EQ(At(frame, 360, 120), 0xFF000000u) << "nothing left where ball 0 started";
    // Sampled 10 px left of the target's centre, which keeps clear of thread 0 at x 900.
    EXPECT_EQ(At(frame, 870, 375), kTargetColour) << "the lit target";
    EXPECT_EQ(At(frame, 900, 375), 0xFFFFFFFFu) << "thread 0";
    EXPECT_NE(At(frame, 600, 700), kTargetColour) << "a dark target is not drawn";
}

TEST_F(ThreadRing, ThePentagonLightsEveryTargetAndFinishesTheBlockOnce)
{
    Start("MG_Klubki", ThreadRingScene());
    CMG_Klubki& puzzle = Puzzle();
    EXPECT_NE(puzzle.GetHintObject(""), nullptr);
    // Only the first four balls are placed, so the winning move of ball 4 can be made and checked
    // by hand.
    PlayYarnBalls(*this, klubki::kStarts, klubki::kCorners, 4);
    EXPECT_FALSE(puzzle.IsSolved());
    Step();
    ASSERT_TRUE(Click(klubki::kStarts[4].x, klubki::kStarts[4].y));
    Move(int(klubki::kCorners[4].x), int(klubki::kCorners[4].y));
    for (int k = 0; k < CMG_Klubki::kTargetCount; ++k)
        EXPECT_TRUE(puzzle.IsTargetLit(k)) << k;
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Move(700, 400);
    EXPECT_EQ(m_Hud.pops, 1) << "moving on after the win finishes nothing again";
    // Leaves before the Step that completes the block, the moment when a second pop could slip in.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1) << "leaving at once gives back nothing more";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(ThreadRing, TheSolverAloneFinishesIt)
{
    Start("MG_Klubki", ThreadRingScene());
    PlayThreadRing(*this);
    Step();
    EXPECT_TRUE(PrizeShown());
}

// Skip needs the same Step before the prize shows, but unlike a win by play it must pop no HUD
// mode.
TEST_F(ThreadRing, ADirectExecutionCompletesAtOnceWithoutGivingBackAMode)
{
    Start("MG_Klubki", ThreadRingScene());
    Get<CMG_Klubki>()->Skip();
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 0);
}
} // namespace
} // namespace hx::game::test
