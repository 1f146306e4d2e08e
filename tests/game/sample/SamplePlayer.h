#pragma once

// The sample game's path played as a player plays it, step by step, on SampleGame: walks through
// passages, items taken and used from the inventory, each gallery's token fetched, a conversation
// clicked through, a journey by the diary's map, the workbench's hidden objects and the fountain's
// cauldron played by their solvers. The galleries' puzzles are left to their own suites. The
// playthrough plays the whole path; the save tests stop on it and continue.

#include "game/hog/Hog.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/Tutorial.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <array>
#include <filesystem>
#include <string>

namespace hx::game::test
{
class SamplePlayer : public SampleGame
{
public:
    CInterface& Hud() const { return Window()->GetInterface(); }
    CInventoryPanel& Inventory() const { return Hud().GetInventory(); }
    static CMainMenuWindow* MainMenu()
    {
        return dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get());
    }
    static std::string LevelName()
    {
        return Window() != nullptr && Window()->GetLevel() != nullptr
                   ? std::string(Window()->GetLevel()->GetName().View())
                   : std::string();
    }

    // The running application's saves, where the profile store keeps its files.
    static std::filesystem::path Saves()
    {
        return std::filesystem::path(WideToUtf8(s_App->GetUserFolder())) / "saves";
    }
    static int CountFiles(const std::string& extension)
    {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Saves(), error))
            count += entry.path().extension() == extension ? 1 : 0;
        return count;
    }

    // Walks through a passage or an object that opens a scene, and waits for it.
    void WalkTo(const char* object, const char* scene)
    {
        SettleScript();
        // A passage under the open inventory panel is reached once the panel has closed; one clear
        // of it is clicked at once (a pinned panel never closes).
        const FloatPoint at = HitPoint(object);
        const FloatRect panel = Inventory().GetPanelRect();
        if (at.x >= panel.x && at.x < panel.x + panel.width && at.y >= panel.y &&
            at.y < panel.y + panel.height)
            StepUntil([&] { return Inventory().GetSlideState() == CInventoryPanel::kClosed; }, 400);
        ClickUntilOpen(object, scene, 3, 200);
        ASSERT_EQ(TopScene(), scene) << "through " << object;
        SettleScript();
    }

    // The take popup, when one shows, confirmed by a press; then the item's flight to its cell.
    void ConfirmTake()
    {
        if (StepUntil([&] { return Hud().GetMode() == CInterface::kModeTakePopup; }, 60))
        {
            Wait(500);
            ScreenClick(640, 400);
            ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() != CInterface::kModeTakePopup; }, 200));
        }
        StepUntil(
            [&]
            {
                for (std::int32_t i = 0; i < Inventory().GetCount(); ++i)
                    if (Inventory().GetCell(i).flying)
                        return false;
                return true;
            },
            300);
    }

    // Takes an object of the scene into the inventory.
    void Take(const char* id)
    {
        SettleScript();
        const std::int32_t before = Inventory().GetCount();
        ClickObject(id);
        ConfirmTake();
        SettleScript();
        ASSERT_EQ(Inventory().GetCount(), before + 1) << id << " went into the inventory";
    }

    // Picks the item from its cell (the panel opened by the pointer at the bottom edge) and uses
    // it on the scene object.
    void Use(const char* item, const char* target)
    {
        SettleScript();
        std::int32_t index = -1;
        for (std::int32_t i = 0; i < Inventory().GetCount(); ++i)
            if (Inventory().GetItem(i) != nullptr && Inventory().GetItem(i)->GetId().View() == item)
                index = i;
        ASSERT_GE(index, 0) << item << " is in the inventory";
        Inventory().RevealCell(index);
        const platform::Point bottom = ToWindow(640, 790);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(bottom.x, bottom.y));
        ASSERT_TRUE(StepUntil([&] { return Inventory().GetSlideState() == CInventoryPanel::kOpen; }, 120));
        const FloatRect cell = Inventory().GetCellRect(index - Inventory().GetFirstVisible());
        ScreenClick(int(cell.x + cell.width / 2), int(cell.y + cell.height / 2));
        Frames(2);
        ASSERT_EQ(Hud().GetActiveObject().GetObject(), Inventory().GetItem(index))
            << item << " on the pointer";
        const FloatPoint at = HitPoint(target);
        Move(int(at.x), int(at.y));
        Frames(2);
        ClickObject(target);
    }

    // Frames until the check holds, as a player would let them pass: a take popup is confirmed,
    // a cut-scene's skippable video is skipped by its label; false when it never held.
    template <typename Check> bool PlayOnUntil(Check check, int limit = 3000)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (check())
                return true;
            if (Window() != nullptr && Hud().GetMode() == CInterface::kModeTakePopup && frame % 40 == 39)
                ScreenClick(640, 400);
            if (Window() != nullptr && Window()->IsCutscenePlaying() && frame % 30 == 10)
            {
                ++m_CutsceneFrames;
                const CCutscenePlayer::SkipRect& skip = Window()->GetCutscenePlayer().GetSkipRect();
                if (skip.width > 0)
                    ScreenClick(skip.x + skip.width / 2, skip.y + skip.height / 2);
            }
            Step();
        }
        return check();
    }

    int m_CutsceneFrames = 0;

    // A conversation clicked through to its end, the answers taken in turn.
    void TalkTo(const char* person)
    {
        SettleScript();
        ClickObject(person);
        // The tutorial kept on explains first; a press closes its box.
        const CTutorial& tutorial = Hud().GetTutorial();
        ASSERT_TRUE(StepUntil([&] { return tutorial.IsBoxShown(); }, 60))
            << "the tutorial's box on " << person;
        EXPECT_FALSE(tutorial.IsAsking()) << "asked once";
        ScreenClick(640, 100);
        ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() == CInterface::kModePersonDialog; }, 60))
            << person;
        const CPersonDialog& dialog = Hud().GetPersonDialog();
        for (int press = 0; press < 3 * CPersonDialog::kMaxTurns && dialog.IsRunning(); ++press)
        {
            if (dialog.GetState() == CPersonDialog::kStateAnswers)
            {
                const std::array<std::int32_t, 4> box = dialog.GetAnswerClickBox(dialog.GetTurn() % 2);
                ScreenClick(box[0] + box[2] / 2, box[1] + box[3] / 2);
            }
            else
                ScreenClick(640, 100);
            Frames(5);
        }
        EXPECT_FALSE(dialog.IsRunning()) << "the dialog with " << person << " ended";
        SettleScript();
        EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    }

    // The diary's map, and a press on the chip of the level's map that goes to the scene, which
    // travels there.
    void TravelByMap(const char* scene)
    {
        SettleScript();
        OpenDiary();
        CNotepad& book = Hud().GetNotepad();
        Press(150, 370); // the map sticker
        ASSERT_EQ(book.GetTab(), CNotepad::kTabMap);
        CNotepadMap& map = book.GetMap();
        DismissTips([&] { return map.GetHelpFrame().IsShown(); });
        ASSERT_GE(map.GetCurrentPageIndex(), 0) << "the level selected its map";
        const CMapPage& page = map.GetPage(map.GetCurrentPageIndex());
        const MapChip* location = nullptr;
        for (std::int32_t i = 0; i < CMapPage::kChips && location == nullptr; ++i)
            if (page.GetChip(i).used && page.GetChip(i).scene.View() == scene)
                location = &page.GetChip(i);
        ASSERT_NE(location, nullptr) << scene << " is on the map";
        ASSERT_EQ(location->state, MapChip::kOpen) << scene << " is open on the map";
        Press(int(location->marker.x + location->marker.width / 2),
              int(location->marker.y + location->marker.height / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == scene; }, 300)) << "the map travels to " << scene;
        EXPECT_FALSE(book.IsOpen());
        SettleScript();
    }

    // --- the path through the first level, from the workshop
    // The ship's hold by the map, and its chest opened.
    void OpenTheHoldsChest()
    {
        ASSERT_NO_FATAL_FAILURE(TravelByMap("MainTruym"));
        ClickObject("sea_chest");
        SettleScript();
        EXPECT_TRUE(Hidden("sea_chest")) << "the hold's chest opened";
    }
    // Back from the hold by its ladder.
    void ClimbToTheWorkshop() { ASSERT_NO_FATAL_FAILURE(WalkTo("to_workshop", "workshop")); }
    static constexpr int kEveryOne = 1 << 30;
    // In the workbench's close-up, up to count of its listed objects still unfound are found.
    void FindOnTheWorkbench(int count)
    {
        if (TopScene() != "workbench")
        {
            ASSERT_NO_FATAL_FAILURE(WalkTo("bench", "workbench"));
        }
        CHog* hog = Running<CHog>();
        ASSERT_NE(hog, nullptr) << "the workbench's list";
        for (int k = 0; k < hog->GetList().GetEntryCount() && count > 0; ++k)
            if (!hog->GetList().IsFound(k))
            {
                const FloatPoint at =
                    HitPoint(std::string(hog->GetList().GetItem(k)->GetId().View()).c_str());
                Click(at.x, at.y);
                Wait(100);
                --count;
            }
    }
    // The rest of the workbench's list found, its completion panel closed by its button, and the
    // workbench's reward taken in the workshop.
    void FinishTheWorkbench()
    {
        ASSERT_NO_FATAL_FAILURE(FindOnTheWorkbench(kEveryOne));
        CHog* hog = Running<CHog>();
        Wait(1100);
        ASSERT_TRUE(hog->GetList().IsPanelShown()) << "the workbench's list is complete";
        const HogCompletionPanel& panel = hog->GetList().GetPanel();
        Click(float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
              float(panel.GetButtonTop() + panel.GetButtonHeight() / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 400)) << "back from the workbench";
        ConfirmTake();
    }
    void TalkToTheLamplighter()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_lantern", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(TalkTo("zaderj_cycle"));
    }
    // The token of the gallery on top, taken into the inventory.
    void TakeToken()
    {
        SettleScript();
        const std::int32_t before = Inventory().GetCount();
        ClickObject("token");
        SettleScript();
        ASSERT_EQ(Inventory().GetCount(), before + 1) << "the token of " << TopScene();
        EXPECT_TRUE(Hidden("token"));
    }
    // Through a hub's door into a gallery for its token, and back by the gallery's way out.
    void FetchToken(const char* door, const char* gallery, const char* back, const char* hub)
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo(door, gallery));
        ASSERT_NO_FATAL_FAILURE(TakeToken());
        ASSERT_NO_FATAL_FAILURE(WalkTo(back, hub));
    }
    void FetchTheWorkshopTokens()
    {
        ASSERT_NO_FATAL_FAILURE(
            FetchToken("to_clockwork_gallery", "clockwork_gallery", "to_workshop", "workshop"));
        ASSERT_NO_FATAL_FAILURE(FetchToken("to_puzzle_parlour", "puzzle_parlour", "to_workshop", "workshop"));
    }
    void FetchTheLanternRoomTokens()
    {
        ASSERT_NO_FATAL_FAILURE(
            FetchToken("to_glass_workshop", "glass_workshop", "to_lantern_room", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(
            FetchToken("to_hidden_corner", "hidden_corner", "to_lantern_room", "lantern_room"));
    }
    // The item used on the level's last object before every token is in: the say box names the
    // first gallery still owed (a string id), and the level goes on; the item is let go.
    void UseTooSoon(const char* item, const char* target, std::int32_t missing)
    {
        ASSERT_NO_FATAL_FAILURE(Use(item, target));
        SettleScript();
        EXPECT_EQ(Hud().GetSayBox().GetLastTextId(), missing) << item << " on " << target;
        // A press on a bare spot of the wall lets it go (the say box may take the first one).
        for (int press = 0; press < 5 && Hud().GetActiveObject().GetObject() != nullptr; ++press)
        {
            ScreenClick(640, 150);
            Frames(5);
        }
        ASSERT_EQ(Hud().GetActiveObject().GetObject(), nullptr) << item << " let go";
        SettleScript();
    }
    // The key opens the lantern room's chest, which ends the level.
    void OpenTheChestWithTheKey()
    {
        ASSERT_NO_FATAL_FAILURE(Use("key", "chest"));
        ASSERT_TRUE(PlayOnUntil([&] { return LevelName() == "Block_1"; })) << "the chest ends the level";
    }

    // --- the path through the second level, from the garden
    void EnterTheFountain()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("fountain", "fountain"));
        ASSERT_NE(Window()->GetMinigameManager().GetHeldCount(), 0u) << "the cauldron runs";
    }
    // The cauldron solved by its solver; back in the garden.
    void SolveTheCauldron()
    {
        if (TopScene() != "fountain")
        {
            ASSERT_NO_FATAL_FAILURE(EnterTheFountain());
        }
        PlayCauldron(*this);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 600)) << "the cauldron is solved";
        SettleScript();
    }
    void FetchTheShears()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(Take("shears"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_garden", "garden"));
    }
    void FetchTheGardenTokens()
    {
        ASSERT_NO_FATAL_FAILURE(FetchToken("cellar_hatch", "cellar_gallery", "to_garden", "garden"));
        ASSERT_NO_FATAL_FAILURE(FetchToken("toy_gallery_door", "toy_gallery", "to_garden", "garden"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(FetchToken("games_door", "games_room", "to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(FetchToken("to_archive_hall", "archive_hall", "to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_garden", "garden"));
    }
    // The shears cut the hedge, which ends the level.
    void CutTheHedge() { ASSERT_NO_FATAL_FAILURE(Use("shears", "hedge")); }

    // --- the path through the last level, from the tower's hall
    void TakeTheLens() { ASSERT_NO_FATAL_FAILURE(Take("lens")); }
    void ClimbToTheObservatory() { ASSERT_NO_FATAL_FAILURE(WalkTo("to_observatory", "observatory")); }
    // The music room's token from inside it, the curio cellar's from the hall, then up to the
    // observatory for the attic's and the blossom gallery's.
    void FetchTheTowerTokensFromTheMusicRoom()
    {
        ASSERT_NO_FATAL_FAILURE(TakeToken());
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_tower_hall", "tower_hall"));
        ASSERT_NO_FATAL_FAILURE(
            FetchToken("door_curio_cellar", "curio_cellar", "to_tower_hall", "tower_hall"));
        ASSERT_NO_FATAL_FAILURE(ClimbToTheObservatory());
        ASSERT_NO_FATAL_FAILURE(FetchToken("to_attic", "attic", "to_observatory", "observatory"));
        ASSERT_NO_FATAL_FAILURE(
            FetchToken("door_blossom_gallery", "blossom_gallery", "to_observatory", "observatory"));
    }
    void FetchTheTowerTokens()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("door_music_room", "music_room"));
        ASSERT_NO_FATAL_FAILURE(FetchTheTowerTokensFromTheMusicRoom());
    }
    // The lens in the telescope ends the game.
    void UseTheLens() { ASSERT_NO_FATAL_FAILURE(Use("lens", "telescope")); }
};
} // namespace hx::game::test
