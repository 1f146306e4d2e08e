// The five rows of marks played through the manager: selecting, clearing and moving a selection,
// the right mark locking its row, a locked row letting clicks through to the later rows, and the
// five locks finishing the block once.

#include "game/minigames/MG_Knigi.h"

#include "qe/GroupObject.h"
#include "tests/game/minigames/MarkRowsSolver.h"

namespace hx::game::test
{
namespace
{
// Clicks marks by row and column and checks both the puzzle's own record and what the scene shows.
// Every mark has two images, "pc<row>/tc<mark>" for the plain look and "po<row>/to<mark>" for the
// selected one, and a selection swaps which of them is hidden. A row locks as soon as its right
// mark is selected, which also shows "tok<row>". The fifth lock solves the puzzle at the click,
// while the prize waits for the next Step.
class MarkRows : public MinigameWorld
{
public:
    CMG_Knigi& Puzzle()
    {
        auto* puzzle = Get<CMG_Knigi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // "group/child" or a scene-level id.
    bool Shown(const std::string& path)
    {
        // Without a slash, substr takes the whole path and the scene-level object itself is
        // tested. With one, only the child's own hidden flag counts, not its group's.
        const std::size_t slash = path.find('/');
        const qe::CSceneObject* object = Object(path.substr(0, slash).c_str());
        if (slash != std::string::npos && object != nullptr)
            object = static_cast<const qe::CGroupObject*>(object)->FindChild(
                NameKey(path.substr(slash + 1).c_str()));
        EXPECT_NE(object, nullptr) << path;
        // A missing object reads as not shown, but the expectation above has already failed the
        // test, so a wrong path can't pass as a hidden mark.
        return object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) == 0;
    }
    bool ClickMark(int row, int mark) { return Click(MarkX(mark), MarkRowY(row)); }
};

TEST_F(MarkRows, AWrongMarkIsSelectedAndClearedAndASelectionMovedOntoTheRightMarkLocks)
{
    Start("MG_Knigi", MarkRowsScene());
    EXPECT_FALSE(Shown("po0/to0")) << "selected looks start hidden";
    EXPECT_FALSE(Shown("tok0"));

    ASSERT_TRUE(ClickMark(0, 2));
    EXPECT_EQ(Puzzle().GetSelected(0), 2);
    EXPECT_FALSE(Shown("pc0/tc2"));
    EXPECT_TRUE(Shown("po0/to2"));
    EXPECT_FALSE(Puzzle().IsLocked(0));

    ASSERT_TRUE(ClickMark(0, 2));
    EXPECT_EQ(Puzzle().GetSelected(0), -1) << "the selection clicked again is cleared";
    EXPECT_TRUE(Shown("pc0/tc2"));
    EXPECT_FALSE(Shown("po0/to2"));

    // Mark 7 is wrong and only selected; going on to 4 must give 7 its plain look back and lock
    // the row in the same click.
    ASSERT_TRUE(ClickMark(0, 7));
    ASSERT_TRUE(ClickMark(0, 4));
    EXPECT_EQ(Puzzle().GetSelected(0), 4) << "moved";
    EXPECT_TRUE(Shown("pc0/tc7"));
    EXPECT_FALSE(Shown("po0/to7"));
    EXPECT_TRUE(Puzzle().IsLocked(0));
    EXPECT_TRUE(Shown("tok0"));

    EXPECT_FALSE(ClickMark(0, 4)) << "a locked row takes no clicks";
    EXPECT_FALSE(ClickMark(0, 9));
    EXPECT_EQ(Puzzle().GetSelected(0), 4);
    EXPECT_FALSE(Click(640, 40)) << "between the rows";
}

TEST_F(MarkRows, AMarkSelectedAtTheSaveIsShownUnselectedAfterALoad)
{
    Start("MG_Knigi", MarkRowsScene());
    ASSERT_TRUE(ClickMark(0, 2));
    ASSERT_FALSE(Shown("pc0/tc2"));
    // The level is saved while the plain image of mark 2 is hidden, but the selection itself does
    // not come back. The looks must be set to match, or the mark would be missing from view.
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "puzzle"));
    EXPECT_EQ(Puzzle().GetSelected(0), -1);
    EXPECT_TRUE(Shown("pc0/tc2")) << "not an invisible mark that can be clicked";
    EXPECT_FALSE(Shown("po0/to2"));
    ASSERT_TRUE(ClickMark(0, 2));
    EXPECT_EQ(Puzzle().GetSelected(0), 2);
    EXPECT_TRUE(Shown("po0/to2"));
}

TEST_F(MarkRows, ClicksOnALockedRowReachTheRowsAfterIt)
{
    Start("MG_Knigi", MarkRowsScene(true));
    ASSERT_TRUE(ClickMark(0, 6));
    EXPECT_EQ(Puzzle().GetSelected(0), 6) << "row 0 is tried first";
    EXPECT_EQ(Puzzle().GetSelected(1), -1);
    ASSERT_TRUE(ClickMark(0, 4));
    ASSERT_TRUE(Puzzle().IsLocked(0));
    // The same spot was taken by row 0 before. Row 0 is now locked and passes the click on, and 6
    // is the right mark of row 1, so one click locks it.
    ASSERT_TRUE(ClickMark(0, 6)) << "row 1's mark under the locked row";
    EXPECT_TRUE(Puzzle().IsLocked(1));
    EXPECT_EQ(Puzzle().GetSelected(0), 4);
    EXPECT_FALSE(ClickMark(0, 16)) << "both rows locked";
    ASSERT_TRUE(ClickMark(4, 21)) << "the longest row's last mark";
    EXPECT_EQ(Puzzle().GetSelected(4), 21);
    // Marks count from 0, so row 3 ends at mark 20 and column 21 is empty there.
    EXPECT_FALSE(ClickMark(3, 21)) << "row 3 has 21 marks";
}

TEST_F(MarkRows, FiveRightMarksFinishTheBlockOnce)
{
    Start("MG_Knigi", MarkRowsScene());
    CMG_Knigi& puzzle = Puzzle();
    ASSERT_TRUE(PlayMarkRows(*this));
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    // Comes between the fifth lock and the Step, when the solved puzzle must already refuse
    // clicks.
    EXPECT_FALSE(ClickMark(2, 3));
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1) << "leaving at once gives back nothing more";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}
TEST_F(MarkRows, ClicksAreTakenThroughTheSceneView)
{
    Start("MG_Knigi", MarkRowsScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    // Halving the scene point gives the screen point that maps back onto mark 4.
    ASSERT_TRUE(Click(MarkX(4) / 2, MarkRowY(0) / 2));
    EXPECT_TRUE(Puzzle().IsLocked(0));
    // The unhalved point is doubled by the view, so it must miss row 1, where it would land if
    // screen and scene were mixed up.
    ASSERT_TRUE(Click(MarkX(6), MarkRowY(1))); // scene (720, 410): row 3, mark 13
    EXPECT_EQ(Puzzle().GetSelected(1), -1);
    EXPECT_EQ(Puzzle().GetSelected(3), 13);
}

} // namespace
} // namespace hx::game::test
