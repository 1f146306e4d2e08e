// The shell pairs played through the manager: the block's arguments, presses judged at the last
// pointer point, a match, a miss and a second click on the selected shell, overlapping shells,
// the clips drawn by the class, the fade-out, and the puzzle solved only once the last pair has
// faded.

#include "game/minigames/MGRakushki.h"

#include "qe/ImageObject.h"
#include "tests/game/minigames/ShellPairsSolver.h"

namespace hx::game::test
{
namespace
{
// Fixture for the shells. Partners are an even shell and the odd one after it: 0 with 1, 2 with 3.
class ShellPairs : public MinigameWorld
{
public:
    // Hides the base class's function of the same name, which GoogleTest would otherwise call, so
    // the base has to be called from here. The clips are declared once for the whole suite.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareShellClips();
    }
    void StartShells(int count = 4, const std::string& scene = ShellPairsScene())
    {
        // The puzzle gets its shell count from the block's arguments, so they must be set before
        // Start builds the block.
        m_BlockArguments = ShellPairsArguments(count);
        Start("MG_Rakushki", scene);
    }
    CMGRakushki& Puzzle()
    {
        auto* puzzle = Get<CMGRakushki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Click moves the pointer to the point it presses, so here the place pressed and the place
    // judged are the same.
    bool Press(int shell) { return Click(ShellX(shell), kShellY); }
};

// The move and the press are given different points on purpose. Down at (100, 700) selects shell
// 2, because the pointer was last moved there.
TEST_F(ShellPairs, APressIsJudgedWhereThePointerWasLastMoved)
{
    StartShells();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Puzzle().GetShellCount(), 4);
    Move(int(ShellX(2)), int(kShellY));
    EXPECT_TRUE(Down(100, 700)) << "the press point is not looked at";
    Up(100, 700);
    EXPECT_EQ(Puzzle().GetSelected(), 2);
    Move(100, 700);
    // The press is aimed at shell 2's partner but judged where nothing lies. It is taken all the
    // same, because with a shell selected a miss is an answer too, and it ends the selection.
    EXPECT_TRUE(Down(int(ShellX(3)), int(kShellY))) << "any press in the second state is taken";
    EXPECT_FALSE(Puzzle().IsShellMatched(2)) << "judged at (100, 700): a miss";
    // The miss has brought back the first state, in which a press over no shell is not taken.
    EXPECT_FALSE(Down(int(ShellX(3)), int(kShellY))) << "nothing under the pointer";
}

TEST_F(ShellPairs, TheSecondPressMatchesTheFirstOnlyOnItsPartner)
{
    struct Case
    {
        int first, second;
        bool match;
        const char* why;
    } const cases[] = {
        {0, 1, true, "partners"},
        {3, 2, true, "partners, odd one first"},
        {1, 2, false, "neighbours of two pairs"},
        {2, 2, false, "the selected shell again"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        StartShells();
        ASSERT_TRUE(Press(c.first));
        EXPECT_EQ(Puzzle().GetState(), CMGRakushki::State::kSecond);
        // The selection clip is checked after a frame has run, while the state has already changed
        // with the press.
        Step();
        EXPECT_TRUE(Puzzle().IsSelectionRunning(c.first));
        ASSERT_TRUE(Press(c.second));
        EXPECT_EQ(Puzzle().GetState(), CMGRakushki::State::kFirst);
        EXPECT_EQ(Puzzle().GetSelected(), -1);
        EXPECT_FALSE(Puzzle().IsSelectionRunning(c.first));
        EXPECT_EQ(Puzzle().IsShellMatched(c.first), c.match);
        EXPECT_EQ(Puzzle().IsShellMatched(c.second), c.match);
        // A matched shell is out of play at once, before its clip and fade have ended.
        EXPECT_EQ(Puzzle().IsShellInPlay(c.second), !c.match);
        EXPECT_EQ(Puzzle().IsSuccessRunning(c.second), c.match);
        EXPECT_EQ(Puzzle().IsErrorRunning(c.first), !c.match);
        // With the same shell pressed twice, first and second are one shell, and the error does
        // play on it.
        if (c.first != c.second)
        {
            EXPECT_FALSE(Puzzle().IsErrorRunning(c.second)) << "the error plays on the first shell only";
        }
        Wait(shells::kMatchMs + 100);
        EXPECT_FALSE(Puzzle().IsErrorRunning(c.first));
        // The press is made in each case, but its result counts after a match alone: a matched
        // shell must not take it, while a missed one may be selected again.
        EXPECT_FALSE(Press(c.second) && c.match) << "a matched shell is out of play";
        TearDown();
    }
}

TEST_F(ShellPairs, AMatchedPairFadesOutDuringItsClipAndIsThenHidden)
{
    StartShells();
    Press(0);
    Press(1);
    Step(16);
    // About 316 ms in, the alpha should be near half of 255, which the bounds 100 and 155 enclose.
    // With the next 400 ms the fade has run out, and the shells are hidden rather than left drawn
    // at zero alpha.
    Wait(300);
    const auto* shell0 = static_cast<const qe::CImageObject*>(Object("shell0"));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/shell0")) << "shown while fading";
    EXPECT_GT(shell0->GetColor().a, 100);
    EXPECT_LT(shell0->GetColor().a, 155);
    Wait(400);
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/shell0"));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/shell1"));
}

TEST_F(ShellPairs, TheClipsAreDrawnByThePuzzleOnTheirShells)
{
    StartShells();
    Press(0);
    Step();
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, ShellX(0), kShellY), 0xFF00FF00u) << "the selection clip over shell 0";
    // 25 px from the centre is still on the shell but outside the smaller clip, so the shell's own
    // colour shows.
    EXPECT_EQ(At(frame, ShellX(0) + 25, kShellY), 0xFF0000FFu) << "the shell around it";
    // Shell 3 is not the partner of 0, so this is a miss, and the error clip replaces the
    // selection clip on shell 0, the first one pressed.
    Press(3);
    Step();
    frame = DrawFrame();
    EXPECT_EQ(At(frame, ShellX(0), kShellY), 0xFFFF0000u) << "the error clip";
    Wait(shells::kMissMs + 100);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, ShellX(0), kShellY), 0xFF0000FFu) << "the shell alone again";
}

TEST_F(ShellPairs, OverlappingShellsAreBothSelectedAndTheLaterOneIsJudged)
{
    // Shell 1 is placed 10 px right of shell 0. Both are 60 px wide, so a press at shell 0's
    // centre lies on the two of them.
    std::string scene = ImageXml("Object20", "white", 640, 780, 8, 8);
    for (int i = 0; i < 4; ++i)
        scene += ImageXml("shell" + std::to_string(i), "block", i == 1 ? ShellX(0) + 10 : ShellX(i), kShellY,
                          60, 60);
    scene += ClipObjectXml("cs", "sel", 0, 0, 60, 60, true) + ClipObjectXml("con", "on", 0, 0, 60, 60, true) +
             ClipObjectXml("cerr", "err", 0, 0, 60, 60, true);
    StartShells(4, scene);
    ASSERT_TRUE(Press(0));
    // Both shells show the selection, but the later one overwrites the remembered index, and the
    // second press is judged against that one.
    EXPECT_EQ(Puzzle().GetSelected(), 1);
    Step();
    EXPECT_TRUE(Puzzle().IsSelectionRunning(0));
    EXPECT_TRUE(Puzzle().IsSelectionRunning(1));
    // The same point hits both shells again. Shell 0 is the partner of the remembered shell 1, so
    // the pair matches although the pointer has not moved.
    ASSERT_TRUE(Press(0)) << "shell 1's partner";
    EXPECT_TRUE(Puzzle().IsShellMatched(0));
    EXPECT_TRUE(Puzzle().IsShellMatched(1));
    EXPECT_TRUE(Puzzle().IsSelectionRunning(0)) << "shell 0's selection was never judged";
}

TEST_F(ShellPairs, TheLastPairSolvesItOnlyOnceItHasFaded)
{
    StartShells();
    // Plays the first pair and leaves shells 2 and 3 for the presses below.
    PlayShellPairs(*this, 2);
    CMGRakushki& puzzle = Puzzle();
    Press(2);
    Press(3);
    // Stops 100 ms short of the end of the match clip: both shells are matched by now, yet the
    // puzzle must not be solved.
    Wait(shells::kMatchMs - 100);
    EXPECT_FALSE(puzzle.IsSolved());
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 20));
    EXPECT_EQ(puzzle.GetState(), CMGRakushki::State::kSolved);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    // Leaving a solved puzzle must not give back a mode a second time, so the count stays at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

// An odd count loses its last shell (3 deals 2), and a missing, negative or unreadable count deals
// none. The last case shows that the key need not be exactly CountObjects.
TEST_F(ShellPairs, CountsThatCannotBePairedAreCutToTheShellsThatCan)
{
    struct Case
    {
        const char* arguments;
        int dealt;
    } const cases[] = {
        {"", 0},
        {"<arguments><a key=\"CountObjects\" value=\"3\"/><a key=\"NameObject\" "
         "value=\"shell\"/></arguments>",
         2},
        {"<arguments><a key=\"CountObjects\" value=\"-4\"/></arguments>", 0},
        {"<arguments><a key=\"CountObjects\" value=\"x\"/></arguments>", 0},
        {"<arguments><a key=\"MyCountObjects\" value=\"2\"/><a key=\"NameObject\" "
         "value=\"shell\"/></arguments>",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        // Sets the arguments directly, since StartShells would replace them with well-formed ones.
        m_BlockArguments = c.arguments;
        Start("MG_Rakushki", ShellPairsScene());
        EXPECT_EQ(Puzzle().GetShellCount(), c.dealt);
        // With no shells there is no last pair to wait for, so the puzzle has to finish by itself
        // or the player would be stuck.
        if (c.dealt == 0)
        {
            Step();
            Step();
            EXPECT_TRUE(PrizeShown()) << "nothing to pair solves itself";
        }
        TearDown();
    }
    // A count far above the limit is cut to kMaxShells.
    m_BlockArguments = ShellPairsArguments(200);
    Start("MG_Rakushki", ShellPairsScene());
    EXPECT_EQ(Puzzle().GetShellCount(), CMGRakushki::kMaxShells);
    Boxes();
}

TEST_F(ShellPairs, TheSolverAloneFinishesIt)
{
    StartShells();
    PlayShellPairs(*this);
    EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 20));
}
} // namespace
} // namespace hx::game::test
