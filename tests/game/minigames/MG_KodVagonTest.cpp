// The code lock played through the manager: the fades and their clicks, which sets of symbols
// open the lock (exactly four on, the right four lit), and opening without touching the HUD.

#include "game/minigames/MG_KodVagon.h"

#include "qe/ImageObject.h"
#include "tests/game/minigames/CodeLockSolver.h"

namespace hx::game::test
{
namespace
{
// Presses symbols and steps the clock, checking both each symbol's fade state and whether it
// counts as lit. The two differ on purpose: a symbol becomes lit only after its fade in, yet stays
// lit until its fade out has ended. The lock opens from time passing and not from a press, so
// every check of it follows a Step or a Wait. This puzzle leaves the HUD's modes alone, unlike
// those that give one back when won.
class CodeLock : public MinigameWorld
{
public:
    CMG_KodVagon& Puzzle()
    {
        auto* puzzle = Get<CMG_KodVagon>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Aims at the symbol's centre in scene coordinates, which hits only while the view shows the
    // scene at full size.
    bool Press(int symbol) { return Click(SymbolX(symbol), SymbolY(symbol)); }
    std::int16_t Alpha(int symbol)
    {
        return static_cast<const qe::CImageObject*>(Object(("Object" + std::to_string(symbol)).c_str()))
            ->GetColor()
            .a;
    }
};

TEST_F(CodeLock, ASymbolFadesInAndOutOverHalfASecondAndIgnoresClicksWhileFading)
{
    Start("mg_kod_vagon", CodeLockScene());
    EXPECT_EQ(Alpha(0), 0) << "dark at the start";
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/Object0"));
    EXPECT_FALSE(Click(SymbolX(0) + 24, SymbolY(0))) << "outside the middle 0.8 of the symbol";
    // The far side is tested on x and the near side on y: 24 px to the right misses, while 23
    // right and 24 up is still inside.
    ASSERT_TRUE(Click(SymbolX(0) + 23, SymbolY(0) - 24));
    EXPECT_EQ(Puzzle().GetSymbolState(0), CMG_KodVagon::kFadingIn);
    EXPECT_FALSE(Press(0)) << "fading in";
    Step(250);
    // Halfway through the 500 ms fade the alpha is 255 * 250 / 500 = 127.5, cut to 127.
    EXPECT_EQ(Alpha(0), 127);
    EXPECT_FALSE(Puzzle().IsSymbolLit(0));
    Step(250);
    EXPECT_EQ(Puzzle().GetSymbolState(0), CMG_KodVagon::kLit);
    EXPECT_EQ(Alpha(0), 255);
    Step();
    EXPECT_TRUE(Puzzle().IsSymbolLit(0)) << "lit once it has stood full";
    ASSERT_TRUE(Press(0));
    EXPECT_EQ(Puzzle().GetSymbolState(0), CMG_KodVagon::kFadingOut);
    EXPECT_FALSE(Press(0)) << "fading out";
    Step(100);
    EXPECT_TRUE(Puzzle().IsSymbolLit(0)) << "kept while fading out";
    // With the 100 ms before, this makes exactly 500 ms, and the lit flag drops together with the
    // state.
    Step(400);
    EXPECT_EQ(Puzzle().GetSymbolState(0), CMG_KodVagon::kDark);
    EXPECT_FALSE(Puzzle().IsSymbolLit(0));
    EXPECT_EQ(Alpha(0), 0);
}

TEST_F(CodeLock, OnlyTheRightFourAloneOpenTheLock)
{
    // Three right ones are too few, a wrong fourth does not count, and a fifth spoils the right
    // four.
    struct Case
    {
        std::vector<int> on;
        bool opens;
    } const cases[] = {
        {{3, 4, 5, 6}, true},
        {{3, 4, 5}, false},
        {{3, 4, 5, 7}, false},
        {{3, 4, 5, 6, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.on));
        Start("mg_kod_vagon", CodeLockScene());
        // All are pressed with no time in between, so in the last case the right four never stand
        // alone before 0 joins them.
        for (int symbol : c.on)
            ASSERT_TRUE(Press(symbol));
        // Covers the 500 ms fade and leaves some steps over for the lock to open and the prize to
        // show.
        Wait(600);
        EXPECT_EQ(PrizeShown(), c.opens);
        TearDown();
    }
}

TEST_F(CodeLock, AFifthSymbolEvenFadingInKeepsItShutAndOneRightSymbolFadingOutStillOpens)
{
    Start("mg_kod_vagon", CodeLockScene());
    for (int symbol : {3, 4, 5})
        ASSERT_TRUE(Press(symbol));
    Wait(600);
    // Pressed before 6, so the right four are at no moment the only ones on.
    ASSERT_TRUE(Press(0));
    ASSERT_TRUE(Press(6));
    Wait(600);
    ASSERT_FALSE(Puzzle().IsSolved()) << "five on";
    ASSERT_TRUE(Press(0));
    Step(100);
    ASSERT_TRUE(Press(6));
    Step(100);
    EXPECT_FALSE(Puzzle().IsSolved()) << "0 still fading out";
    CMG_KodVagon& puzzle = Puzzle();
    // Symbol 0 has now faded for 100 + 100 + 300 = 500 ms and is dark. Symbol 6 has faded for 400
    // ms and still counts as lit, which leaves exactly the right four.
    Step(300);
    EXPECT_EQ(puzzle.GetSymbolState(6), CMG_KodVagon::kFadingOut);
    EXPECT_TRUE(puzzle.IsSolved()) << "0 dark, 6 on its way out but still lit";
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/Object3"));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/Object8")) << "every symbol is hidden";
}

TEST_F(CodeLock, OpeningCompletesTheBlockWithoutTouchingTheHud)
{
    m_Hud.modes = {1};
    Start("mg_kod_vagon", CodeLockScene());
    // Set again after Start, so the later comparison begins from a known list whatever the start
    // did to it.
    m_Hud.modes = {1}; // a mode someone else pushed
    EXPECT_EQ(m_Hud.title, -2) << "no title set";
    EXPECT_FALSE(m_Hud.skipShown);
    ASSERT_TRUE(PlayCodeLock(*this));
    CMG_KodVagon& puzzle = Puzzle();
    // The solver only presses; the fades are still running when it returns, so the puzzle is not
    // solved yet.
    EXPECT_NE(puzzle.GetHintObject(""), nullptr);
    EXPECT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 40));
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_FALSE(Press(2)) << "open: no more clicks";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 0);
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{1}));
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 0);
}

TEST_F(CodeLock, LeavingAndComingBackKeepsTheFades)
{
    Start("mg_kod_vagon", CodeLockScene());
    ASSERT_TRUE(Press(3));
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 0);
    Show("puzzle");
    // The symbol is not pressed again: the fade begun before leaving must carry on to the end.
    Wait(600);
    EXPECT_TRUE(Puzzle().IsSymbolLit(3));
}
TEST_F(CodeLock, ClicksAreTakenThroughTheSceneView)
{
    Start("mg_kod_vagon", CodeLockScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    // The view doubles this point on its way to the scene, so it lands away from symbol 8.
    EXPECT_FALSE(Press(8)) << "a scene point, not a screen one: nothing there";
    ASSERT_TRUE(Click(SymbolX(4) / 2, SymbolY(4) / 2));
    EXPECT_EQ(Puzzle().GetSymbolState(4), CMG_KodVagon::kFadingIn);
}


TEST_F(CodeLock, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("mg_kod_vagon", CodeLockScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
