// The hidden-object rooms of the sample game through the game window: the workbench's list of
// twelve items off the workshop, and the gallery off the lantern room with the tent (an item
// panel) and the word shelf (a list of words), each played by its solver with real clicks to the
// completion of its block.
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/hog/MG_HogIce.h"
#include "game/interface/SidePanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/Interface.h"
#include "game/ProfileStore.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/HiddenCornerRooms.h"

#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScript.h"

#include <string>
#include <string_view>
#include <vector>

namespace hx::game::test
{
namespace
{
class HiddenCorner : public HogRoomGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

    // A point where each object of the top scene takes the pointer, in the order given.
    std::vector<HogPoint> HitPoints(const std::vector<std::string>& ids) const
    {
        return HitPointsOf(*this, ids);
    }
    // The first level started again: another test may have completed its scenes.
    void FreshLevel()
    {
        PlayLevel(0);
        ASSERT_TRUE(Window()->StartLevelByIndex(0));
        // A minigame the last test left open goes with its level; the HUD does not stay in it.
        ASSERT_EQ(Window()->GetInterface().GetMode(), CInterface::kModePlay);
        Frames(10);
        SettleScript();
        // The opening's task note waits for a press: one on the bare wall of the workshop.
        Click(640, 60);
        Wait(1000);
        SettleScript();
    }
    // The gallery, walked into from the lantern room through its door.
    void EnterGallery()
    {
        FreshLevel();
        OpenScene("lantern_room");
        // A note of the interface may take the first press, as it does a player's.
        ClickUntilOpen("to_hidden_corner", "hidden_corner", 3, 100);
        ASSERT_EQ(TopScene(), "hidden_corner");
        SettleScript();
    }
};

TEST_F(HiddenCorner, TheWorkbenchListIsFoundItemByItemAndReturnsToTheWorkshop)
{
    FreshLevel();
    OpenScene("workbench");
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    ASSERT_EQ(hog->GetList().GetEntryCount(), 12);
    std::vector<std::string> ids;
    for (int k = 0; k < 12; ++k)
        ids.emplace_back(hog->GetList().GetItem(k)->GetId().View());
    // Every item has a name of its own in the string table.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(std::u16string(hog->GetList().GetName(k)).find(u"not found"), std::u16string::npos)
            << ids[k];
    const std::vector<HogPoint> items = HitPoints(ids);
    for (std::size_t k = 0; k + 1 < items.size(); ++k)
    {
        Click(items[k].x, items[k].y);
        Wait(100);
    }
    EXPECT_EQ(hog->GetList().GetFoundCount(), 11);
    // The completion panel's button, in the middle of the screen, from its images.
    Click(items.back().x, items.back().y);
    Wait(1100);
    EXPECT_TRUE(hog->GetList().IsPanelShown());
    const HogPoint button = WorkbenchPanelButton(*hog);
    // With nothing left to find, the hint shows the way out: the panel's button.
    qe::CSceneObject* leave = hog->GetHintObject(nullptr);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave, hog->GetLeaveObject());
    EXPECT_TRUE(leave->HitTest(std::int32_t(button.x), std::int32_t(button.y)));
    SolveHogList(*this, {}, button);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    EXPECT_EQ(Running<CHog>(), nullptr) << "the completed list is gone";
}

TEST_F(HiddenCorner, EveryNameOnTheListIsDrawnFromItsFirstLetter)
{
    FreshLevel();
    OpenScene("workbench");
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    s_App->Draw();
    std::vector<std::uint32_t> frame;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(frame, width, height));
    const std::int32_t lineHeight = hog->GetFont()->GetLineHeight();
    // The side panel is drawn over the list's left column; a name there is hidden by the
    // interface, not cut by the list, and is left to the room's layout to move.
    const CSidePanel& panel = Window()->GetInterface().GetSidePanel();
    const auto underPanel = [&panel](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        for (const FloatRect* box : {&panel.GetLeftBox(), &panel.GetMenuBox(), &panel.GetCabinetBox()})
            if (float(x + width) > box->x && float(x) < box->x + box->width && float(y + height) > box->y &&
                float(y) < box->y + box->height)
                return true;
        return false;
    };
    for (int k = 0; k < 12; ++k)
    {
        // The first letter's cell: from the name's left edge, one letter wide, one line high.
        const WChar* name = hog->GetList().GetName(k);
        const std::int32_t nameWidth = std::int32_t(hog->GetFont()->GetTextWidth(WStringView(name)));
        const std::int32_t firstWidth = std::int32_t(hog->GetFont()->GetTextWidth(WStringView(name, 1)));
        const std::int32_t left = HogItemList::ColumnX(k) - nameWidth / 2;
        const std::int32_t top = HogItemList::RowY(k);
        if (underPanel(left, top, firstWidth, lineHeight))
            continue;
        int lit = 0;
        for (std::int32_t y = top; y < top + lineHeight; ++y)
            for (std::int32_t x = left; x < left + firstWidth; ++x)
            {
                const platform::Point at = ToWindow(x, y);
                if (at.x < 0 || at.y < 0 || std::uint32_t(at.x) >= width || std::uint32_t(at.y) >= height)
                    continue;
                const std::uint32_t pixel = frame[std::size_t(at.y) * width + std::size_t(at.x)];
                // The name colour (205, 200, 170) is far brighter than the panel and the table.
                lit += ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) > 150 ? 1 : 0;
            }
        EXPECT_GT(lit, 0) << "the first letter of name " << k;
    }
}

TEST_F(HiddenCorner, TheListPanelLeavesTheWorkbenchAndTheFoundItemsStayFound)
{
    FreshLevel();
    OpenScene("workbench");
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    const int before = hog->GetList().GetFoundCount();
    std::vector<std::string> open;
    for (int k = 0; k < 12 && open.size() < 2; ++k)
        if (!hog->GetList().IsFound(k))
            open.emplace_back(hog->GetList().GetItem(k)->GetId().View());
    for (const HogPoint& item : HitPoints(open))
    {
        Click(item.x, item.y);
        Wait(100);
    }
    EXPECT_EQ(hog->GetList().GetFoundCount(), before + 2);
    // The panel's lower part, below its top fifty pixels, leaves unsolved; the HUD's minigame bar
    // over the middle and the hint button on the right keep their own presses there, so the press
    // lands at the left, beside the side panel's buttons.
    Click(50, 790);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    OpenScene("workbench");
    ASSERT_EQ(Running<CHog>(), hog);
    EXPECT_EQ(hog->GetList().GetFoundCount(), before + 2);
}

// The table's way out is a passage of its own scene, as every room's: a player sees it and it
// leads back to the workshop while the list is searched, with the interface given back, and once
// the list is done, when the table is only a table.
TEST_F(HiddenCorner, TheWorkbenchIsLeftByAPassageItShowsBeforeAndAfterItsList)
{
    FreshLevel();
    OpenScene("workbench");
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    const auto wayOut = [this]() -> const qe::scripts::CSceneBlock*
    {
        const qe::scripts::CSceneScript* script = Top() != nullptr ? Top()->GetScript() : nullptr;
        for (std::uint32_t i = 0; script != nullptr && i < script->GetBlockCount(); ++i)
        {
            const auto* passage = dynamic_cast<const qe::scripts::CSceneBlock*>(script->GetBlocks()[i].get());
            if (passage != nullptr && passage->IsActive() && passage->GetObject() != nullptr &&
                std::string_view(passage->GetTargetSceneName()) == "workshop")
                return passage;
        }
        return nullptr;
    };
    const qe::scripts::CSceneBlock* passage = wayOut();
    ASSERT_NE(passage, nullptr) << "a passage back to the workshop";
    const std::string door(passage->GetObject()->GetId().View());
    // Its place is marked: light strokes on the table's browns.
    Frames(2);
    const DrawnFrame frame = DrawFrame();
    ASSERT_EQ(passage->GetObject()->GetType(), qe::CSceneObject::kTypeArea);
    const qe::CAreaObject::Bounds box =
        static_cast<const qe::CAreaObject*>(passage->GetObject())->GetBounds();
    int light = 0;
    for (float y = box.top; y < box.bottom; y += 2.0f)
        for (float x = box.left; x < box.right; x += 2.0f)
        {
            const std::uint32_t pixel = frame.At(std::int32_t(x), std::int32_t(y));
            ASSERT_NE(pixel, DrawnFrame::kOutside);
            const std::uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
            light += sum > 3 * 180 ? 1 : 0;
        }
    EXPECT_GT(light, 10) << "the way out is drawn";
    const std::vector<HogPoint> items = HitPoints({std::string(hog->GetList().GetItem(0)->GetId().View())});
    Click(items[0].x, items[0].y);
    Wait(1100);
    ASSERT_EQ(hog->GetList().GetFoundCount(), 1);
    ClickObject(door.c_str());
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    SettleScript();
    EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModePlay);
    OpenScene("workbench");
    ASSERT_EQ(Running<CHog>(), hog);
    EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModeMinigame);
    EXPECT_EQ(hog->GetList().GetFoundCount(), 1);
    // Done, the list returns to the workshop; the table, opened again, still leads back.
    PlayWorkbench(*this);
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    SettleScript();
    OpenScene("workbench");
    SettleScript();
    EXPECT_EQ(Running<CHog>(), nullptr);
    ASSERT_NE(wayOut(), nullptr);
    ClickObject(door.c_str());
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModePlay);
}

// A puzzle with a skip leaves it on the bar; the list scene has none, so its bar shows none, and a
// minute later a press on its place still leaves the list to be found, or left by its panel.
TEST_F(HiddenCorner, TheWorkbenchBarShowsNoSkipAnEarlierPuzzleLeft)
{
    FreshLevel();
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    store->SetDifficulty(0);
    const CMinigamePanel& bar = Window()->GetInterface().GetMinigamePanel();
    OpenScene("parlour_tiles");
    Frames(10);
    ASSERT_TRUE(bar.IsSkipShown()) << "the tiles' skip";
    OpenScene("workshop");
    Frames(10);
    OpenScene("workbench");
    Frames(10);
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    EXPECT_FALSE(bar.IsSkipShown());
    for (int i = 0; i < 280; ++i)
        Step(250);
    const FloatRect& place = bar.GetSkipRect();
    Click(int(place.x + place.width / 2), int(place.y + place.height / 2));
    Frames(30);
    EXPECT_EQ(TopScene(), "workbench");
    EXPECT_EQ(Running<CHog>(), hog) << "the list is still to be found";
    EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModeMinigame);
    Click(50, 790);
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
    EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModePlay);
}

// The tent's items are its panel's, as the class binds them; solved, it shows its end popup in the
// middle of the screen, and the popup's button leaves to the gallery, which marks the tent.
TEST_F(HiddenCorner, TheTentIsSolvedByItsItemsAndEndsWithItsPopup)
{
    EnterGallery();
    ClickObject("pic_tent");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "MG_HOG_Palatka"; }, 300));
    SettleScript();
    ASSERT_NO_FATAL_FAILURE(PlayTent(*this));
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("hidden_corner"));
    EXPECT_FALSE(Hidden("tent_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    EXPECT_EQ(Running<CMG_HOG_Palatka>(), nullptr);
}

// The word shelf's things are the "find_" pictures its script takes; when every word is gone it
// ends with its popup, whose button leaves to the gallery.
TEST_F(HiddenCorner, TheWordShelfIsSolvedWhenEveryWordIsGoneAndEndsWithItsPopup)
{
    EnterGallery();
    ClickObject("pic_words");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "word_shelf"; }, 300));
    SettleScript();
    ASSERT_NE(Running<CMG_HogIce>(), nullptr);
    ASSERT_EQ(WordShelfItems(*this).size(), std::size_t(CMG_HogIce::kWords)) << "a picture for every word";
    PlayWordShelf(*this);
    EXPECT_EQ(Running<CMG_HogIce>(), nullptr) << "every word is gone";
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("hidden_corner"));
    EXPECT_FALSE(Hidden("words_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(HiddenCorner, TheGalleryLeadsBackToTheLanternRoom)
{
    EnterGallery();
    ClickObject("to_lantern_room");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "lantern_room"; }, 300));
}
} // namespace
} // namespace hx::game::test
