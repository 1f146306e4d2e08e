// The association folders played through the manager: its own way of taking the HUD, opening,
// refusing, matching and closing folders with their sounds, the fades, the panel sliding in, the
// completion once the board is empty (once), and the solver.

#include "game/minigames/AsotiationMiniGame.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/ToyScenes.h"

namespace hx::game::test
{
namespace
{
// Plays the folder puzzle through the minigame manager on a toy scene. Folders are numbered from 0
// along rows of eight, and FindFolder gives the number for an association and one of its two
// sides. The tests click folders, step the game, then check the puzzle's own state, the pictures
// in the scene and what m_Hud has recorded.
class AssociationFolders : public MinigameWorld
{
public:
    void StartFolders() { Start("asotiations", FolderScene()); }
    // Fetched anew at each call, because starting over or loading replaces the puzzle.
    CAsotiationMiniGame& Puzzle()
    {
        auto* puzzle = Get<CAsotiationMiniGame>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Turns the folder number into a column and row counted from 1: folder 11 is column 4, row 2.
    // The step after the click lets the first stage of a fade happen, so pictures are already one
    // step on when this returns.
    bool Press(int folder)
    {
        const bool taken = Click(kTestFolders.X(folder % 8 + 1), kTestFolders.Y(folder / 8 + 1));
        Step();
        return taken;
    }
    // Picture names are a letter, then row, then column, both from 1: the open picture of folder
    // 11 is P24. The letter has to suit the group: P in OPENS, C in CLOSES, S in Shadows.
    qe::CImageObject* Picture(const char* group, char letter, int folder)
    {
        auto* g = static_cast<qe::CGroupObject*>(Object(group));
        const std::string name = letter + std::to_string(folder / 8 + 1) + std::to_string(folder % 8 + 1);
        return g->GetImage(NameKey(name.c_str()));
    }
    // Hands over the recorded sounds and leaves the list empty, so each check sees only what was
    // played since the one before.
    std::vector<std::string> TakeSounds()
    {
        std::vector<std::string> sounds;
        sounds.swap(m_Hud.sounds);
        return sounds;
    }
};

const std::vector<std::string> kOpen = {"MiPapki_Hod"};
const std::vector<std::string> kRefused = {"MiPapki_BadHod"};

TEST_F(AssociationFolders, ItTakesTheModeAndTitleAndLeavesTheSkipAsItStands)
{
    for (const bool skipShown : {true, false})
    {
        SCOPED_TRACE(skipShown ? "a skip left shown" : "no skip shown");
        m_Hud.skipShown = skipShown; // as the puzzle before left it
        StartFolders();
        EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(m_Hud.title, 917);
        EXPECT_TRUE(m_Hud.hintEnabled) << "the hint button is left alone";
        EXPECT_EQ(m_Hud.skipShown, skipShown) << "neither hidden nor shown";
        EXPECT_FALSE(m_Hud.armed) << "nor armed";
        EXPECT_EQ(Puzzle().GetHintObject(""), nullptr);
        Show("hall");
        EXPECT_TRUE(m_Hud.modes.empty());
        // Called by hand so that the second round starts afresh. The test framework calls it again
        // after the body, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(AssociationFolders, FoldersOpenMatchAndAreRefusedByTheRules)
{
    StartFolders();
    const int first = FindFolder(5, 0);
    EXPECT_FALSE(Press(first)) << "never taken";
    EXPECT_TRUE(Puzzle().IsOpen(first));
    EXPECT_EQ(TakeSounds(), kOpen);
    EXPECT_FALSE(kit::IsHidden(Picture("OPENS", 'P', first)));
    EXPECT_TRUE(kit::IsHidden(Picture("CLOSES", 'C', first)));

    Press(first);
    EXPECT_TRUE(TakeSounds().empty()) << "the open folder again: nothing";
    EXPECT_EQ(Puzzle().GetOpenCount(), 1);
    // A folder of the side already open is refused and stays closed, so the open count remains 1.
    Press(FindFolder(3, 0));
    EXPECT_EQ(TakeSounds(), kRefused) << "the same side";
    EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{CAsotiationMiniGame::kRefusedTextId}))
        << "a refusal says why, or the board looks frozen";
    EXPECT_FALSE(Puzzle().IsOpen(FindFolder(3, 0)));
    EXPECT_EQ(Puzzle().GetOpenCount(), 1);

    // A folder from the other side does open even when it does not belong, and both then stay open
    // until the next click.
    const int wrong = FindFolder(3, 1);
    Press(wrong);
    EXPECT_EQ(TakeSounds(), kRefused) << "the other side, another association";
    EXPECT_EQ(m_Hud.said.size(), 1u) << "a wrong pair shows itself open: nothing said";
    EXPECT_EQ(Puzzle().GetOpenCount(), 2);
    EXPECT_TRUE(Puzzle().IsOpen(wrong));
    // This is the partner of the first folder, yet it does not open: with two folders open, a
    // click is used up by closing them.
    Press(FindFolder(5, 1));
    EXPECT_EQ(TakeSounds(), kOpen) << "the next click only closes both";
    EXPECT_FALSE(Puzzle().IsOpen(first));
    EXPECT_FALSE(Puzzle().IsOpen(wrong));
    EXPECT_FALSE(Puzzle().IsOpen(FindFolder(5, 1)));
    EXPECT_TRUE(kit::IsHidden(Picture("OPENS", 'P', wrong)));
    EXPECT_EQ(Picture("CLOSES", 'C', wrong)->GetColor().a, 10) << "the closed picture fades back in";

    Press(first);
    Press(FindFolder(5, 1));
    EXPECT_TRUE(Puzzle().IsMatched(first));
    EXPECT_TRUE(Puzzle().IsMatched(FindFolder(5, 1)));
    EXPECT_EQ(Puzzle().GetOpenCount(), 0);
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"MiPapki_Hod", "MiPapki_Hod"}));
    // Alpha moves by 10 a step, so 255 needs 26 steps, and a step is 16 ms.
    Wait(26 * 16);
    for (int folder : {first, FindFolder(5, 1)})
    {
        EXPECT_EQ(Picture("OPENS", 'P', folder)->GetColor().a, 0) << "a matched pair fades away";
        EXPECT_EQ(Picture("Shadows", 'S', folder)->GetColor().a, 0);
        EXPECT_TRUE(kit::IsHidden(Picture("CLOSES", 'C', folder)));
    }
    Press(first);
    EXPECT_TRUE(TakeSounds().empty()) << "matched folders are done with";
}

TEST_F(AssociationFolders, AnOpenedFolderFadesInInStepsOfTen)
{
    StartFolders();
    const int folder = FindFolder(9, 1);
    Press(folder);
    EXPECT_EQ(Picture("OPENS", 'P', folder)->GetColor().a, 10);
    // The press already made one step, so 23 more bring the alpha to 10 + 230 = 240. After 250 the
    // next step is capped at 255.
    Wait(23 * 16);
    EXPECT_EQ(Picture("OPENS", 'P', folder)->GetColor().a, 240);
    Step();
    EXPECT_EQ(Picture("OPENS", 'P', folder)->GetColor().a, 250);
    Step();
    EXPECT_EQ(Picture("OPENS", 'P', folder)->GetColor().a, 255);
}

// The last match empties the board: it ends by itself once the pair has faded, or at a click that
// comes before, and only once either way.
TEST_F(AssociationFolders, TheLastMatchCompletesItOnceTheBoardHasFadedOrAtTheNextClick)
{
    for (const bool click : {false, true})
    {
        SCOPED_TRACE(click ? "clicked at once" : "left alone");
        StartFolders();
        // Both rounds count on the same m_Hud, so pops are compared with their value at the start
        // of the round.
        const int pops = m_Hud.pops;
        const int popsOnEmpty = m_Hud.popsOnEmpty;
        // Sixteen associations with two sides make up all 32 folders. Each pair is matched before
        // the next is opened, so no click is refused.
        for (int association = 1; association <= 16; ++association)
        {
            Press(FindFolder(association, 0));
            Press(FindFolder(association, 1));
        }
        CAsotiationMiniGame& puzzle = Puzzle();
        // The puzzle counts as solved at the last match, but the mode is given back only later.
        EXPECT_TRUE(puzzle.IsSolved());
        EXPECT_EQ(m_Hud.pops, pops) << "not before the last pair has faded";
        if (click)
            Click(20, 780);
        else
            Wait(500);
        EXPECT_EQ(m_Hud.pops, pops + 1);
        EXPECT_EQ(m_Hud.sounds.back(), "MiPapki_WinsHod");
        // Another click, more time and leaving the scene are each a chance to complete a second
        // time; the count must not move.
        Click(20, 780);
        Wait(500);
        Show("hall");
        EXPECT_EQ(m_Hud.pops, pops + 1) << "nor a second click nor leaving gives the mode back again";
        EXPECT_EQ(m_Hud.popsOnEmpty, popsOnEmpty);
        Step();
        EXPECT_TRUE(PrizeShown());
        TearDown();
    }
}

TEST_F(AssociationFolders, ADirectExecutionGivesTheModeBackAndCompletes)
{
    StartFolders();
    Puzzle().Skip();
    EXPECT_TRUE(m_Hud.modes.empty());
    // Leaving after the skip must not give the mode back again, so the count stays at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(AssociationFolders, AFreshPuzzleStartsWithEveryFolderClosed)
{
    StartFolders();
    Press(FindFolder(1, 0));
    // Other side and other association, so both folders are open when the new level begins.
    Press(FindFolder(2, 1));
    NewLevel();
    for (int folder = 0; folder < CAsotiationMiniGame::kFolderCount; ++folder)
        EXPECT_FALSE(Puzzle().IsOpen(folder));
    EXPECT_EQ(Puzzle().GetOpenCount(), 0);
}

TEST_F(AssociationFolders, AfterALoadAMatchedPairAndAnOpenFolderAreClosedAndPlayAgain)
{
    StartFolders();
    const int first = FindFolder(1, 0);
    const int second = FindFolder(1, 1);
    const int open = FindFolder(2, 0);
    Press(first);
    Press(second);
    Press(open);
    // Lets the matched pair fade out completely, so the load has to bring back pictures that had
    // vanished.
    Wait(500);
    ASSERT_TRUE(Puzzle().IsOpen(open));
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "puzzle"));
    for (const int folder : {first, second, open})
    {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(kit::IsHidden(Picture("OPENS", 'P', folder)));
        EXPECT_FALSE(kit::IsHidden(Picture("CLOSES", 'C', folder)));
        EXPECT_FALSE(Puzzle().IsOpen(folder));
    }
    EXPECT_EQ(Puzzle().GetOpenCount(), 0);
    // Being closed is not enough: the folder must also take a click, which a folder still held as
    // matched would ignore.
    Press(first);
    EXPECT_TRUE(Puzzle().IsOpen(first)) << "the pair is there to be matched again";
    EXPECT_FALSE(kit::IsHidden(Picture("OPENS", 'P', first)));
}

TEST_F(AssociationFolders, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    StartFolders();
    ExpectALoadToBeAFreshStart();
}

TEST_F(AssociationFolders, TheSolverMatchesEveryPair)
{
    StartFolders();
    // The solver does the clicking through this fixture, using the same folder layout as Press.
    PlayFolderPairs(*this, kTestFolders);
    Step();
    EXPECT_TRUE(PrizeShown());
    // Once the prize is out, the manager must not go on holding the finished puzzle.
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}
} // namespace
} // namespace hx::game::test
