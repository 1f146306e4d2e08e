// The cellar played through the manager: right presses leaving marks, a wrong press and its
// dust, the reset of the marks after a wrong press, presses on marked spots, what the class
// draws (not while zooming), and the fourth right press solving it after its dust.

#include "game/minigames/MG_Sklep.h"

#include "tests/game/minigames/CellarKeysSolver.h"

namespace hx::game::test
{
namespace
{
// The colours to look for in a drawn frame, as alpha, red, green, blue: opaque red for a key mark,
// opaque green for dust. They differ so that one can be counted where the other overlaps it.
constexpr std::uint32_t kKeyColour = 0xFFFF0000u;
constexpr std::uint32_t kDustColour = 0xFF00FF00u;

class Cellar : public MinigameWorld
{
public:
    // This hides the base class's function of the same name and the framework calls only this one,
    // so the base's has to be called by hand, before the clips are declared.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareCellarClips();
    }
    CMG_Sklep& Puzzle()
    {
        auto* puzzle = Get<CMG_Sklep>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The result does not tell a right press from a wrong one: both return false. Only a spot that
    // is already marked returns true, so the tests look at the state and the marks.
    bool Press(int spot) { return Click(SpotX(spot), SpotY(spot)); }
    std::vector<int> Marked()
    {
        std::vector<int> marked;
        for (int i = 0; i < CMG_Sklep::kSpotCount; ++i)
            if (Puzzle().IsMarked(i))
                marked.push_back(i);
        return marked;
    }
    // Counts exact matches in a square of 120 by 120 pixels around the point. Pixels outside the
    // frame are skipped, so a point near the edge can be asked for too.
    static int CountColour(const std::vector<std::uint32_t>& frame, float cx, float cy, std::uint32_t colour)
    {
        int n = 0;
        for (int y = int(cy) - 60; y < int(cy) + 60; ++y)
            for (int x = int(cx) - 60; x < int(cx) + 60; ++x)
                if (x >= 0 && y >= 0 && x < kDesignWidth && y < kDesignHeight &&
                    At(frame, float(x), float(y)) == colour)
                    ++n;
        return n;
    }
};

TEST_F(Cellar, ARightPressMarksItsSpotAfterItsDustAndPressesWaitForTheDust)
{
    Start("MG_Sklep", CellarScene());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Press(1)) << "the class plays its own sound";
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kDust);
    // The mark is set at the press itself, while the dust is still flying.
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
    EXPECT_FALSE(Press(7)) << "refused while the dust flies";
    Wait(cellar::kDustMs + 100);
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kWaiting);
    EXPECT_EQ(Puzzle().GetProgress(), 1);
    EXPECT_TRUE(Press(1)) << "a marked spot takes the press";
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kWaiting) << "and nothing happens";
    EXPECT_FALSE(Click(640, 100)) << "no spot";
}

TEST_F(Cellar, AWrongFirstPressRaisesOneDustAndLeavesNothingToClear)
{
    Start("MG_Sklep", CellarScene());
    // With no marks to clear, a wrong press goes from its dust straight back to waiting, without
    // the reset dust of the next test.
    EXPECT_FALSE(Press(0));
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kDust);
    Wait(cellar::kDustMs + 100);
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kWaiting);
    EXPECT_TRUE(Marked().empty());
}

TEST_F(Cellar, AWrongPressAfterTwoRightOnesRaisesDustOverTheMarksAndClearsThem)
{
    Start("MG_Sklep", CellarScene());
    PressSpot(*this, 1);
    PressSpot(*this, 7);
    ASSERT_EQ(Marked(), (std::vector<int>{1, 7}));
    // Spot 3 belongs to the sequence, but as its fourth press. Pressed third it is wrong, so the
    // order counts and not just the choice of spots.
    EXPECT_FALSE(Press(3));
    Wait(cellar::kDustMs + 16);
    // Two dusts follow each other: first that of the press, then one over the wrong spot and the
    // marked ones. The marks go only when the second has settled.
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kResetDust);
    EXPECT_EQ(Marked(), (std::vector<int>{1, 7})) << "cleared when that dust has settled";
    const auto frame = DrawFrame();
    // Dust is looked for 70 pixels left of and 90 below a spot's centre, here and in the tests
    // below.
    for (int spot : {3, 1, 7})
        EXPECT_GT(CountColour(frame, SpotX(spot) - 70, SpotY(spot) + 90, kDustColour), 0)
            << "dust at " << spot;
    // Drawn although Marked() leaves spot 3 out: the wrong spot shows a key for as long as the
    // reset dust flies.
    EXPECT_GT(CountColour(frame, SpotX(3), SpotY(3), kKeyColour), 0) << "the wrong spot's mark";
    Wait(cellar::kDustMs + 16);
    EXPECT_EQ(Puzzle().GetState(), CMG_Sklep::State::kWaiting);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Puzzle().GetProgress(), 0);
    PlayCellar(*this);
    EXPECT_TRUE(PrizeShown()) << "the sequence starts again";
}

TEST_F(Cellar, MarksAndDustAreDrawnAtTheSpotsOnlyWhileTheZoomHasSettled)
{
    Start("MG_Sklep", CellarScene());
    PressSpot(*this, 1);
    // Pressed without waiting, so spot 7's dust is in the air while spot 1's has already settled.
    Press(7);
    Step();
    auto frame = DrawFrame();
    EXPECT_GT(CountColour(frame, SpotX(1), SpotY(1), kKeyColour), 0) << "spot 1's key mark";
    EXPECT_GT(CountColour(frame, SpotX(7), SpotY(7), kKeyColour), 0) << "spot 7's, marked at the press";
    EXPECT_GT(CountColour(frame, SpotX(7) - 70, SpotY(7) + 90, kDustColour), 0) << "the dust of the press";
    EXPECT_EQ(CountColour(frame, SpotX(1) - 70, SpotY(1) + 90, kDustColour), 0);
    // No frame is stepped before drawing again, so the marks and the dust are as they were and
    // only the zoom can account for their absence.
    m_Hud.zoomSettled = false;
    frame = DrawFrame();
    EXPECT_EQ(CountColour(frame, SpotX(1), SpotY(1), kKeyColour), 0);
    EXPECT_EQ(CountColour(frame, SpotX(7) - 70, SpotY(7) + 90, kDustColour), 0);
}

TEST_F(Cellar, TheFourthRightPressSolvesItOnceItsDustHasSettled)
{
    Start("MG_Sklep", CellarScene());
    // The first three presses are waited out; the fourth is a bare press, so the time before its
    // dust settles can be looked at.
    for (int i = 0; i < 3; ++i)
        PressSpot(*this, cellar::kSequence[i]);
    // Used only up to the check of the hint, before the scene is left and the block completes.
    CMG_Sklep& puzzle = Puzzle();
    Press(3);
    // 100 ms short of the dust's end: the last right press alone does not solve it.
    Wait(cellar::kDustMs - 100);
    EXPECT_FALSE(puzzle.IsSolved());
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 20));
    EXPECT_EQ(puzzle.GetState(), CMG_Sklep::State::kSolved);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
TEST_F(Cellar, PressesAndDrawingGoThroughTheSceneView)
{
    Start("MG_Sklep", CellarScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    // Clicks are in screen points, so at half size the spot's scene coordinates are halved.
    Click(SpotX(1) / 2, SpotY(1) / 2);
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
    Step();
    const auto frame = DrawFrame();
    EXPECT_GT(CountColour(frame, SpotX(1) / 2, SpotY(1) / 2, kKeyColour), 0)
        << "the mark at the spot's screen point";
    // The shift is added after scaling and is not halved itself: a spot at scene x 400 would have
    // its dust at 400 / 2 - 70 = 130, not at 165.
    EXPECT_GT(CountColour(frame, SpotX(1) / 2 - 70, SpotY(1) / 2 + 90, kDustColour), 0)
        << "the dust at the screen point moved by (-70, +90)";
}

} // namespace
} // namespace hx::game::test
