// The two buckets played through the manager: the paint's colour after a right and a wrong pour,
// presses ignored while a pour or a reset runs, the sixth pour refused, the reset, and the right
// order completing the block once its last pour ends.

#include "game/minigames/MG_Vedro_Roz.h"

#include "tests/game/minigames/WorkshopScenes.h"

namespace hx::game::test
{
namespace
{
using namespace buckets;

// Plays the two buckets in a MinigameWorld; pours and the reset last as long as their clips, so
// the tests wait in terms of kClipMs.
class PaintBuckets : public MinigameWorld
{
public:
    // This static function hides the base one, and GoogleTest calls only the one found in the
    // fixture, so the base must be called by hand. The clips are declared once for all tests here.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareClips(WorkshopClips());
    }
    CMG_Vedro_Roz& Puzzle()
    {
        auto* puzzle = Get<CMG_Vedro_Roz>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const char* id) { return !Hidden(*m_Level, (std::string("puzzle/") + id).c_str()); }
};

TEST_F(PaintBuckets, ARightPourOnlyThickensThePaintAndAWrongOneTurnsItGreen)
{
    Start("MG_Vedro_Roz", PaintBucketsScene());
    // The paint begins white with alpha 0, so the first pour has only its opacity to change.
    EXPECT_EQ(Puzzle().GetPaintColour(), (Color16{255, 255, 255, 0}));
    EXPECT_FALSE(Shown("clip_right"));
    EXPECT_FALSE(Click(kLeftX, kBucketY)) << "never taken";
    // The answer to a press is false even when it starts a pour, so the state is what shows that
    // it worked.
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kPouring);
    Step(100);
    const std::int16_t early = Puzzle().GetPaintColour().a;
    Wait(kClipMs);
    const Color16 right = Puzzle().GetPaintColour();
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kIdle);
    EXPECT_GT(right.a, 0);
    // More than half of the final alpha must come after the first 100 ms. With 4 at that time, for
    // instance, the end value would have to be above 8.
    EXPECT_GT(right.a - early, early) << "slow at the start, fast at the end";
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.b, 255);

    // The right order is left, left, right, right, left, so a right pour in second place is wrong.
    Pour(*this, false); // the second pour should be left
    const Color16 wrong = Puzzle().GetPaintColour();
    EXPECT_GT(wrong.a, right.a);
    EXPECT_EQ(wrong.g, 255);
    // Green keeps its 255 while the others fall: if blue lost 20, red would lose 60, giving 195
    // against 235.
    EXPECT_LT(wrong.r, wrong.b) << "red falls three times as fast as blue";
    EXPECT_LT(wrong.b, 255);
    EXPECT_TRUE(Shown("clip_right"));
    EXPECT_FALSE(Shown("clip_left"));
}

TEST_F(PaintBuckets, PressesWaitForThePourAndASixthPourIsRefusedUntilTheReset)
{
    Start("MG_Vedro_Roz", PaintBucketsScene());
    // Only the first of the three presses counts. The pour count goes up as the pour starts, not
    // as it ends.
    Click(kLeftX, kBucketY);
    Click(kRightX, kBucketY);
    Click(kResetX, kResetY);
    EXPECT_EQ(Puzzle().GetPourCount(), 1) << "presses during a pour do nothing";
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kPouring);
    Wait(kClipMs + 100);
    // Together with the pour above this makes five from the left, which fills the order with wrong
    // pours.
    for (int i = 0; i < 4; ++i)
        Pour(*this, true);
    EXPECT_EQ(Puzzle().GetPourCount(), 5);
    EXPECT_FALSE(Puzzle().IsSolved()) << "left five times is not the order";
    // With five pours stored the press starts no clip and leaves the count alone; only the reset
    // makes room.
    Click(kRightX, kBucketY);
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kIdle) << "a sixth pour does not play";
    EXPECT_EQ(Puzzle().GetPourCount(), 5);

    Click(kResetX, kResetY);
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kResetting);
    EXPECT_TRUE(Shown("clip_right")) << "the reset plays the right bucket's clip";
    EXPECT_FALSE(Shown("clip_left"));
    Click(kLeftX, kBucketY);
    EXPECT_EQ(Puzzle().GetPourCount(), 5) << "nor during the reset";
    Wait(kClipMs + 100);
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kIdle);
    // The count and the paint are both back at the start only once the reset's clip has ended.
    EXPECT_EQ(Puzzle().GetPourCount(), 0);
    EXPECT_EQ(Puzzle().GetPaintColour(), (Color16{255, 255, 255, 0}));
    // Solving from here shows that the reset also forgot the earlier order and not just the count.
    ASSERT_TRUE(PlayPaintBuckets(*this));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(PaintBuckets, PointsAreTakenIntoTheSceneThroughTheView)
{
    Start("MG_Vedro_Roz", PaintBucketsScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    ASSERT_EQ(m_View.GetScale().x, 0.5f);
    // Scene coordinates used unhalved as view coordinates point to twice their place in the scene,
    // away from the buckets.
    EXPECT_FALSE(Move(int(kRightX), int(kBucketY))) << "off every bucket in the scene";
    EXPECT_TRUE(Move(int(kRightX / 2), int(kBucketY / 2))) << "over the right bucket";
    Click(kRightX / 2, kBucketY / 2);
    EXPECT_EQ(Puzzle().GetState(), CMG_Vedro_Roz::State::kPouring);
    EXPECT_TRUE(Shown("clip_right"));
}

TEST_F(PaintBuckets, TheRightOrderCompletesTheBlockOnceWhenTheLastPourEnds)
{
    Start("MG_Vedro_Roz", PaintBucketsScene());
    CMG_Vedro_Roz& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Object1"));
    // The first four pours run through the helper. The fifth is a bare Click, so the test can look
    // at the puzzle before its clip ends.
    for (bool left : {true, true, false, false})
        Pour(*this, left);
    Click(kLeftX, kBucketY);
    // Stops 100 ms short of the clip's length, when all five pours are already counted but not yet
    // judged.
    Wait(kClipMs - 100);
    EXPECT_FALSE(puzzle.IsSolved()) << "judged when the clip ends";
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 20));
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    // The prize is shown one update after solving, and the pop count must not grow with it.
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}
} // namespace
} // namespace hx::game::test
