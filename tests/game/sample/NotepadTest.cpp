// The sample game's notepad through real clicks: the diary button of the side panel opens it on
// the diary page the workshop opened, the targets tab lists the level's task, and the map of the
// ship (selected by the workshop) travels to the hold, whose arrival opens the next diary pages
// and a new task that the hold's chest ticks off.
#include "game/interface/Interface.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
class Notepad : public SampleGame
{
protected:
    CInterface& Hud() { return Window()->GetInterface(); }
    CNotepad& Book() { return Hud().GetNotepad(); }
};

TEST_F(Notepad, TheDiaryShowsTheTaskPagesAndTravelsByTheMap)
{
    PlayLevel(0);
    if (TopScene() != "workshop")
        OpenScene("workshop");
    ASSERT_EQ(Book().GetMap().GetCurrentPageIndex(), 1) << "the workshop selects the ship's map";

    OpenDiary();
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary);
    EXPECT_EQ(Book().GetShownPair(), 0) << "the pages the workshop opened";
    Press(540, 45); // the targets sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabTargets);
    ASSERT_GE(Book().GetTargetCount(), 1);
    EXPECT_EQ(Book().GetTargetId(Book().GetTargetCount() - 1), 2002) << "the workshop's task";
    EXPECT_TRUE(Book().IsTargetOpen(Book().GetTargetCount() - 1));
    Press(220, 35); // the diary sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabDiary);

    Press(150, 370); // the map sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap);
    CNotepadMap& map = Book().GetMap();
    DismissTips([&] { return map.GetHelpFrame().IsShown(); });
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap) << "closing the map's tip keeps the map";
    const MapChip& hold = map.GetPage(1).GetChip(1);
    ASSERT_EQ(hold.state, MapChip::kOpen) << "the workshop revealed the hold";
    EXPECT_EQ(map.GetPage(1).GetChip(2).state, MapChip::kClosed) << "and locked the deck";
    Press(int(hold.marker.x + hold.marker.width / 2), int(hold.marker.y + hold.marker.height / 2));
    EXPECT_FALSE(Book().IsOpen()) << "a location's chip closes the notepad";
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "MainTruym"; }, 300)) << "and travels there";
    SettleScript();
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);

    OpenDiary();
    EXPECT_EQ(Book().GetShownPair(), 1) << "the hold opened pages 3 and 4";
    Press(300, 400);
    EXPECT_EQ(Book().GetShownPair(), 0) << "back a page";
    Press(900, 400);
    EXPECT_EQ(Book().GetShownPair(), 1) << "and forward again";
    Press(540, 45);
    const std::int32_t newest = Book().GetTargetCount() - 1;
    EXPECT_EQ(Book().GetTargetId(newest), 2601) << "the hold's task";
    Press(1170, 130); // the close cross
    ASSERT_FALSE(Book().IsOpen());

    ClickObject("sea_chest");
    SettleScript();
    EXPECT_FALSE(Book().IsTargetOpen(newest)) << "the chest ticks the task off";
}
} // namespace
} // namespace hx::game::test
