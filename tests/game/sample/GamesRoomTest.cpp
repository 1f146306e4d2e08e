// The games room of the sample game through the game window: entered from the greenhouse, each
// picture opens its puzzle's close-up, the puzzle's solver plays it to the end, the close-up
// closes and the picture gets its solved mark.

#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/interface/Interface.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/ProfileStore.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_Hedgehog.h"
#include "tests/game/sample/GamesRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

namespace hx::game::test
{
namespace
{
class GamesRoom : public SampleGame
{
};

TEST_F(GamesRoom, TheGreenhouseDoorLeadsInAndTheAreaBack)
{
    PlayLevel(1);
    OpenScene("greenhouse");
    ClickObject("games_door");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "games_room"; }, 300));
    SettleScript();
    ClickObject("to_greenhouse");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "greenhouse"; }, 300));
}

TEST_F(GamesRoom, EachPuzzleIsPlayedToTheEndAndMarkedSolved)
{
    PlayLevel(1);
    OpenScene("games_room");
    for (const GamesRoomPuzzle& row : kGamesRoomPuzzles)
    {
        SCOPED_TRACE(row.room);
        const std::string picture = std::string("pic_") + row.key;
        const std::string mark = std::string("solved_") + row.key;
        EXPECT_TRUE(Hidden(mark.c_str()));
        ClickObject(picture.c_str());
        ASSERT_TRUE(StepUntil([&] { return TopScene() == row.room; }, 300));
        SettleScript();
        row.play(*this);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "games_room"; }, 600)) << "the close-up closes";
        SettleScript();
        EXPECT_FALSE(Hidden(mark.c_str()));
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
    EXPECT_TRUE(Shown().empty()) << "no message boxes";
}
// Every ribbon pushed down to its lowest stop still rests above the minigame bar, so a stop from
// which a ribbon's steps start anew is always one a player can see.
TEST_F(GamesRoom, EveryRibbonsLowestStopLiesAboveTheBar)
{
    // The level anew: an earlier test may have solved the ribbons.
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    ASSERT_TRUE(
        StepUntil([&] { return !Window()->GetInterface().GetInventory().GetTaskBox().IsActive(); }, 1000));
    OpenScene("games_room");
    ClickObject("pic_ribbons");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "games_ribbons" && Window()->GetSceneStack().IsZoomSettled(); }, 300));
    SettleScript();
    Frames(4);
    const FloatRect bar = Window()->GetInterface().GetMinigamePanel().GetPanelRect();
    ASSERT_GT(bar.height, 0.0f) << "the bar shows";
    int ribbons = 0;
    for (int k = 0;; ++k)
    {
        const std::string ribbon = std::string("lenta_") + char('a' + k);
        const std::string down = "bd" + std::to_string(k) + "0";
        if (Object(ribbon.c_str()) == nullptr || Object(down.c_str()) == nullptr)
            break;
        SCOPED_TRACE(ribbon);
        ++ribbons;
        const FloatPoint press = HitPoint(down.c_str());
        float before = -1.0f;
        for (int step = 0; step < 12 && Object(ribbon.c_str())->GetPosition().y != before; ++step)
        {
            before = Object(ribbon.c_str())->GetPosition().y;
            Click(press.x, press.y);
            Wait(1050);
        }
        const qe::CSceneObject* shown = Object(ribbon.c_str());
        const FloatPoint foot = TopView()->SceneToScreen(
            {shown->GetPosition().x, shown->GetPosition().y + shown->GetSize().y / 2});
        EXPECT_LE(foot.y, bar.y) << "the ribbon's lowest stop lies under the bar";
    }
    EXPECT_GT(ribbons, 0);
}

// The hedgehog search shows its own tip (the list scenes' one tells of things named on a panel) with
// the bar hidden, as the list rooms do over their item panel: the room's own panel stands under the
// tip, where theirs does, and carries the count of hedgehogs left; the tip's plate does not float
// alone over the garden bed.
TEST_F(GamesRoom, TheHedgehogsTipStandsOverItsOwnPanelAsTheListRoomsDo)
{
    // The level anew: an earlier test may have solved the search.
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    // The level's task is announced first; its box takes the presses while it shows.
    ASSERT_TRUE(
        StepUntil([&] { return !Window()->GetInterface().GetInventory().GetTaskBox().IsActive(); }, 1000));
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    store->SetDifficulty(0);
    OpenScene("games_room");
    ClickObject("pic_hedgehog");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "games_hedgehog"; }, 300));
    SettleScript();
    Frames(4);
    const CMinigamePanel& bar = Window()->GetInterface().GetMinigamePanel();
    ASSERT_EQ(Window()->GetInterface().GetMode(), CInterface::kModeMinigame);
    EXPECT_EQ(bar.GetTip(), CMG_Hedgehog::kTipId) << "its own tip";
    EXPECT_NE(bar.GetTip(), CMG_HOG_Arhiv::kTipId) << "not the list scenes' tip, which names things on a panel";
    EXPECT_FALSE(bar.IsShown()) << "the bar gives way to the room's panel";
    const DrawnFrame frame = DrawFrame();
    // The item panel's place below the tip (700 wide, 110 high at the foot of the screen), inside its
    // border and beside the count: dark, where the bed's green lies without a panel.
    int bare = 0;
    int seen = 0;
    for (std::int32_t y = 700; y < 792; y += 6)
        for (std::int32_t x = 300; x < 982; x += 8)
        {
            if (x >= 520 && x < 760 && y >= 720 && y < 790)
                continue;
            const std::uint32_t pixel = frame.At(x, y);
            ASSERT_NE(pixel, DrawnFrame::kOutside);
            ++seen;
            bare += ((pixel >> 16) & 0xFF) >= 60 || ((pixel >> 8) & 0xFF) >= 60 || (pixel & 0xFF) >= 60 ? 1 : 0;
        }
    EXPECT_EQ(bare, 0) << "of " << seen << " points of the panel's place are not dark";
}
} // namespace
} // namespace hx::game::test
