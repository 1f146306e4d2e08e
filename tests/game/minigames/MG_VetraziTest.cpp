// The stained-glass window played through the manager: which click orders cut a pane, the fades
// of a failed or abandoned cut and of a sheet put back, the flight into the window, what is drawn,
// and the whole window completing its block once.

#include "game/minigames/MG_Vetrazi.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "tests/game/minigames/GlassPanesScene.h"

namespace hx::game::test
{
namespace
{
using namespace panes;

constexpr std::uint32_t kSheetColour = 0xFF0000FFu; // "block"
constexpr std::uint32_t kLineColour = 0xFFFF0000u;  // "mark"

// Plays the window in a MinigameWorld. A pane goes from waiting through taken, cutting, cut and
// flying to placed, with side ways back for a failed cut and a sheet put back.
class GlassPanes : public MinigameWorld
{
public:
    CMG_Vetrazi& Puzzle()
    {
        auto* puzzle = Get<CMG_Vetrazi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Pane i taken and faded in, ready to cut.
    void TakeSheet(int pane)
    {
        const Point at = WaitingSheet(pane);
        ASSERT_TRUE(Click(at.x, at.y));
        // A sheet that is still fading in takes no cut points, so the helper returns only once
        // cutting can begin.
        Wait(512);
        ASSERT_EQ(Puzzle().GetPaneState(pane), CMG_Vetrazi::kCutting);
    }
    // Clicks outline corners of the pane by index (-1: a point on the sheet beside every corner);
    // the last click's answer.
    bool ClickCorners(const std::vector<int>& corners, int pane = 0)
    {
        const std::vector<Point> outline = Outline(pane);
        bool taken = false;
        for (int k : corners)
        {
            // The table point is the middle of the sheet, so a click there is taken as a cut point
            // but matches no corner.
            const Point p = k < 0 ? Point{kTable.x, kTable.y} : outline[std::size_t(k)];
            taken = Click(p.x, p.y);
        }
        return taken;
    }
    bool Hidden(const std::string& pane, const char* child)
    {
        const auto* group = m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey(pane.c_str()));
        EXPECT_NE(group, nullptr);
        // A missing group counts as hidden after the failure is recorded, which also keeps the
        // child lookup from running on null.
        return group == nullptr || kit::IsHidden(group->FindChild(NameKey(child)));
    }
};

TEST_F(GlassPanes, ACutMustVisitEveryPointInOrderEitherWayAndCloseOnItsStart)
{
    // A pane with four corners takes five clicks: four for the points and one to close. The order
    // may start at any corner and run either way, but each corner must come once and the last
    // click must return to the first.
    struct Case
    {
        const char* what;
        std::vector<int> corners;
        bool cut;
    } const cases[] = {
        {"forwards from the first", {0, 1, 2, 3, 0}, true},
        {"backwards from the first", {0, 3, 2, 1, 0}, true},
        {"forwards from the third", {2, 3, 0, 1, 2}, true},
        {"backwards from the second", {1, 0, 3, 2, 1}, true},
        {"a point skipped", {0, 1, 3, 2, 0}, false},
        {"closed on another point", {0, 1, 2, 3, 1}, false},
        {"one point twice", {0, 1, 1, 2, 3}, false},
        {"started beside every point", {-1, 0, 1, 2, 3}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Vetrazhi", GlassPanesScene());
        TakeSheet(0);
        // Splits off the closing click, since only that one judges the cut.
        std::vector<int> first(c.corners.begin(), c.corners.end() - 1);
        EXPECT_TRUE(ClickCorners(first)) << "every click before the last only adds a point";
        // Every click on the sheet is counted, whether it is a right corner or not, so a wrong
        // order is not given away before the end.
        EXPECT_EQ(Puzzle().GetClickedCount(0), 4);
        EXPECT_EQ(ClickCorners({c.corners.back()}), c.cut);
        EXPECT_EQ(Puzzle().GetPaneState(0), c.cut ? CMG_Vetrazi::kCut : CMG_Vetrazi::kFailed);
        EXPECT_EQ(Hidden("steklo0", "cross"), !c.cut);
        if (!c.cut)
        {
            Wait(512);
            // The fade of a failed cut returns the pane to cutting and clears its points in the
            // same update, but the line becomes opaque again only in the next one.
            EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kCutting) << "tried again";
            EXPECT_EQ(Puzzle().GetClickedCount(0), 0);
            EXPECT_EQ(Puzzle().GetLineAlpha(0), 0) << "faded out in the frame the fade ends";
            Step();
            EXPECT_EQ(Puzzle().GetLineAlpha(0), 255);
            // The second try starts at the last corner and goes 3, 0, 1, 2, 3, so nothing of the
            // failed order may be left over.
            EXPECT_TRUE(ClickCorners({3, 0, 1, 2}));
            EXPECT_TRUE(ClickCorners({3})) << "the second try cuts";
        }
        TearDown();
    }
}

TEST_F(GlassPanes, ThePaneInHandIsTheOnlyOneAndPressesWhileItFadesDoNothing)
{
    Start("MG_Vetrazhi", GlassPanesScene());
    const Point first = WaitingSheet(0);
    const Point second = WaitingSheet(1);
    ASSERT_TRUE(Click(first.x, first.y));
    EXPECT_EQ(Puzzle().GetCurrentPane(), 0);
    // Taking the sheet hides its waiting picture, which comes back when the sheet is put back.
    EXPECT_TRUE(Hidden("steklo0", "imgtake"));
    EXPECT_FALSE(Click(second.x, second.y)) << "fading in";
    EXPECT_FALSE(Click(kTable.x, kTable.y)) << "no cut point yet while it fades in";
    EXPECT_EQ(Puzzle().GetPaneState(1), CMG_Vetrazi::kWaiting);
    Step();
    EXPECT_GT(Puzzle().GetSheetAlpha(0), 0);
    EXPECT_LT(Puzzle().GetSheetAlpha(0), 255);
    Wait(512);
    EXPECT_EQ(Puzzle().GetSheetAlpha(0), 255);

    // Beside the sheet: put back, and it fades out before it can be taken again.
    EXPECT_FALSE(Click(second.x, second.y));
    // A press beside the sheet in hand puts it back even if it falls on another waiting sheet;
    // taking that one needs a press of its own.
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kPutBack);
    EXPECT_EQ(Puzzle().GetPaneState(1), CMG_Vetrazi::kWaiting) << "the press only put the sheet back";
    // The hand is free at once, although the sheet is still fading out and its pane cannot be
    // taken yet.
    EXPECT_EQ(Puzzle().GetCurrentPane(), -1);
    EXPECT_FALSE(Hidden("steklo0", "imgtake"));
    EXPECT_FALSE(Click(first.x, first.y)) << "still fading out";
    Wait(512);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kWaiting);
    EXPECT_EQ(Puzzle().GetSheetAlpha(0), 0);
    // With no pane in hand any more, the same press that only put the first sheet back now takes
    // the second.
    EXPECT_TRUE(Click(second.x, second.y));
    EXPECT_EQ(Puzzle().GetCurrentPane(), 1);
}

TEST_F(GlassPanes, ARightClickAbandonsOnlyACutInProgress)
{
    Start("MG_Vetrazhi", GlassPanesScene());
    const Point at = WaitingSheet(0);
    // The answer is false here whether or not a cut is abandoned, so the pane's state has to be
    // checked after each right click.
    EXPECT_FALSE(m_Manager->OnRButtonDown(int(kTable.x), int(kTable.y)));
    ASSERT_TRUE(Click(at.x, at.y));
    EXPECT_FALSE(m_Manager->OnRButtonDown(int(kTable.x), int(kTable.y)));
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kTaken) << "nothing to abandon while it fades in";
    Wait(512);
    ASSERT_TRUE(ClickCorners({0, 1}));
    EXPECT_FALSE(m_Manager->OnRButtonDown(int(kTable.x), int(kTable.y)));
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kFailed);
    EXPECT_EQ(Puzzle().GetClickedCount(0), 2) << "the line fades first";
    // Half of the 500 ms fade, so the line must be between its two ends; the next 250 ms finish it
    // and clear the points.
    Step(250);
    EXPECT_GT(Puzzle().GetLineAlpha(0), 0);
    EXPECT_LT(Puzzle().GetLineAlpha(0), 255);
    Step(250);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kCutting);
    EXPECT_EQ(Puzzle().GetClickedCount(0), 0);
    // A full new outline and its closing click work after the abandoned one, so the two old points
    // no longer count.
    EXPECT_TRUE(ClickCorners({0, 1, 2, 3}));
    EXPECT_TRUE(ClickCorners({0}));
}

TEST_F(GlassPanes, ACutPaneFadesThenFliesShrinkingIntoItsPlace)
{
    Start("MG_Vetrazhi", GlassPanesScene());
    TakeSheet(0);
    ASSERT_TRUE(ClickCorners({0, 1, 2, 3, 0}));
    // Half of the 2000 ms fade: 255 / 2 = 127.5, cut to 127. The second step of 1000 ms ends it
    // and starts the flight.
    Step(1000);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kCut);
    EXPECT_EQ(Puzzle().GetSheetAlpha(0), 127);
    Step(1000);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kFlying);
    // Half of the 1000 ms flight, where both size and position must be halfway between the table
    // and the window.
    Step(500);
    const FloatRect half = Puzzle().GetCutRect(0);
    const Point place = WindowPlace(0);
    EXPECT_FLOAT_EQ(half.width, 150.0f);
    EXPECT_FLOAT_EQ(half.height, 150.0f);
    // The rectangle is given by its corner and changes size in flight, so half its size is added
    // to compare centres.
    EXPECT_FLOAT_EQ(half.x + half.width / 2, (kTable.x + place.x) / 2);
    EXPECT_FLOAT_EQ(half.y + half.height / 2, (kTable.y + place.y) / 2);
    EXPECT_TRUE(Hidden("steklo0", "imgput"));
    EXPECT_FALSE(Hidden("steklo0", "cross")) << "the cut's tick shows on the board until the pane lands";
    Step(500);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kPlaced);
    EXPECT_FALSE(Hidden("steklo0", "imgput"));
    EXPECT_TRUE(Hidden("steklo0", "cross")) << "no tick over the next sheet";
    EXPECT_FALSE(Puzzle().IsSolved());
    // A placed pane stays the current one, but unlike a sheet in hand it does not use up the next
    // press, which takes another sheet directly.
    EXPECT_EQ(Puzzle().GetCurrentPane(), 0) << "until the next press";
    const Point next = WaitingSheet(1);
    EXPECT_TRUE(Click(next.x, next.y));
    EXPECT_EQ(Puzzle().GetCurrentPane(), 1);
}

TEST_F(GlassPanes, TheSheetAndTheCutLineAreDrawn)
{
    Start("MG_Vetrazhi", GlassPanesScene());
    TakeSheet(0);
    const std::vector<Point> outline = Outline(0);
    // Two clicked corners give one finished segment. The pointer is then moved to the third corner
    // without a click, which gives the live segment from the second corner.
    ASSERT_TRUE(ClickCorners({0, 1}));
    const Point live = {outline[2].x, outline[2].y};
    Move(int(live.x), int(live.y));
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, kTable.x, kTable.y), kSheetColour);
    // Segments are checked at their midpoints, away from the clicked corners, so the pixel shows
    // the line itself.
    const Point mid = {(outline[0].x + outline[1].x) / 2, (outline[0].y + outline[1].y) / 2};
    EXPECT_EQ(At(frame, mid.x, mid.y), kLineColour) << "the clicked segment";
    const Point toLive = {(outline[1].x + live.x) / 2, (outline[1].y + live.y) / 2};
    EXPECT_EQ(At(frame, toLive.x, toLive.y), kLineColour) << "the segment following the pointer";
    // The segment from the third to the fourth corner has not been reached, so the plain sheet
    // must show through there.
    const Point off = {(outline[2].x + outline[3].x) / 2, (outline[2].y + outline[3].y) / 2};
    EXPECT_EQ(At(frame, off.x, off.y), kSheetColour) << "nothing drawn yet there";
    // Five pixels past the sheet's edge, which shows that the sheet is not drawn larger than
    // kSheetSize.
    EXPECT_NE(At(frame, kTable.x + kSheetSize / 2 + 5, kTable.y), kSheetColour) << "beside the sheet";
}

TEST_F(GlassPanes, TheWholeWindowCompletesTheBlockOnce)
{
    Start("MG_Vetrazhi", GlassPanesScene());
    CMG_Vetrazi& puzzle = Puzzle();
    ASSERT_NE(puzzle.GetHintObject(""), nullptr);
    // Three panes go through the helper, and the window must still be unsolved with one missing.
    ASSERT_TRUE(PlayPane(*this, 0));
    ASSERT_TRUE(PlayPane(*this, 1));
    ASSERT_TRUE(PlayPane(*this, 2));
    EXPECT_FALSE(puzzle.IsSolved());
    // The last pane is cut step by step, so the test can stop in the very update that solves the
    // puzzle and look at the pane's state there.
    TakeSheet(3);
    ASSERT_TRUE(ClickCorners({0, 1, 2, 3, 0}, 3));
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }));
    EXPECT_EQ(puzzle.GetPaneState(3), CMG_Vetrazi::kPlaced) << "solved in the update that placed it";
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(GlassPanes, APaneWithNineteenCutPointsCanNeverBeClosed)
{
    Start("MG_Vetrazhi", GlassPanesScene(15)); // 19 points: the clicked count wraps first
    TakeSheet(0);
    const std::vector<Point> outline = Outline(0);
    // Clicks the 15 extra points on a grid 20 apart, six to a row. The last one, 14, falls in
    // column 14 % 6 = 2 and row 14 / 6 = 2, at 280, 260.
    for (int extra = 0; extra < 15; ++extra)
        ASSERT_TRUE(Click(240.0f + float(extra % 6) * 20.0f, 220.0f + float(extra / 6) * 20.0f));
    // The four corners follow the extra points, which makes 15 + 4 = 19 clicks, one for each point
    // of the pane.
    EXPECT_TRUE(ClickCorners({0, 1, 2, 3}));
    EXPECT_EQ(Puzzle().GetClickedCount(0), 19);
    // Closing 19 points would take a twentieth click, but that one sets the count to 0. The cut is
    // then neither accepted nor failed, and the pane simply stays in cutting.
    EXPECT_TRUE(Click(kTable.x, kTable.y)) << "the twentieth click wraps the count to 0";
    EXPECT_EQ(Puzzle().GetClickedCount(0), 0);
    EXPECT_EQ(Puzzle().GetPaneState(0), CMG_Vetrazi::kCutting);
}
} // namespace
} // namespace hx::game::test
