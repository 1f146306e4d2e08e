// The sample game played from its logos to its quit through the real window, as a player would:
// the logos skipped, a profile made in the profile windows, the tutorial's question answered and
// its boxes closed, every level played by clicks on its objects, a hint asked for, a journey by the
// diary's map, a conversation with the lamplighter clicked through, its items taken into the
// inventory and used from it, the workbench's hidden objects found and the fountain's cauldron
// solved by their solvers, the cut-scene skipped, a return to the main menu in the middle of a
// level and a continue that finds the same state, the end of the game with its credits, and the
// quit. After each level the save and the profile are on disk, and no message box shows at any
// point. A room whose script or puzzle no longer completes stops the run there, named.
#include "game/Authors.h"
#include "game/Branch.h"
#include "game/ProfileStore.h"
#include "game/hog/Hog.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/Tutorial.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
namespace fs = std::filesystem;

class Playthrough : public SampleGame
{
protected:
    CInterface& Hud() const { return Window()->GetInterface(); }
    CInventoryPanel& Inventory() const { return Hud().GetInventory(); }
    CMainMenuWindow* MainMenu() const
    {
        return dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get());
    }
    std::string LevelName() const
    {
        return Window() != nullptr && Window()->GetLevel() != nullptr
                   ? std::string(Window()->GetLevel()->GetName().View())
                   : std::string();
    }

    // The user folder's saves, where the profile store keeps its files.
    static fs::path Saves()
    {
        std::error_code error;
        for (const auto& company : fs::directory_iterator(fs::absolute(s_Work / "xdg-sample"), error))
            for (const auto& product : fs::directory_iterator(company.path(), error))
                if (fs::exists(product.path() / "saves"))
                    return product.path() / "saves";
        return {};
    }
    static int CountFiles(const std::string& extension)
    {
        int count = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Saves(), error))
            count += entry.path().extension() == extension ? 1 : 0;
        return count;
    }

    // Walks through a passage or an object that opens a scene, and waits for it.
    void WalkTo(const char* object, const char* scene)
    {
        SettleScript();
        // A passage under the open inventory panel is reached once the panel has closed.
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

    // The level has ended and the next one runs from its start scene.
    void ExpectNextLevel(const char* level, const char* startScene)
    {
        ASSERT_TRUE(PlayOnUntil([&] { return LevelName() == level; })) << "the level after " << LevelName();
        Frames(10);
        ASSERT_EQ(TopScene(), startScene);
        SettleScript();
        EXPECT_EQ(CountFiles(".save"), 1) << "the save of " << level;
        EXPECT_EQ(CountFiles(".prf"), 2) << "the first start's profile and the player's";
        EXPECT_TRUE(Shown().empty());
    }

    // Each logo skipped by a press once its click guard has passed, until the menu is built.
    void SkipLogos()
    {
        ASSERT_NE(MainMenu(), nullptr) << "the program opens on its main menu";
        for (int press = 0; press < 20 && MainMenu()->GetSplash() != nullptr; ++press)
        {
            Wait(CBranch::kClickGuardMs + 100);
            ScreenClick(640, 400);
            Frames(5);
        }
        ASSERT_EQ(MainMenu()->GetSplash(), nullptr) << "every logo skipped";
        Frames(10);
    }

    void MakeProfile(const std::u16string& name)
    {
        ClickWidget("change_player_button");
        ClickWidget("new");
        Type(name);
        ClickWidget("ok");
        Frames(5);
        ClickWidget("ok");
        Frames(5);
        ASSERT_NE(CProfileStore::Instance()->GetCurrentProfile(), nullptr);
        EXPECT_EQ(ProfileName(), name);
    }
    static std::u16string ProfileName()
    {
        const ProfileSlot* profile = CProfileStore::Instance()->GetCurrentProfile();
        const WStringView name = profile->GetName().View();
        return std::u16string(name.begin(), name.end());
    }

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

    // The hint button pressed once it is ready; hinted is what it lights in the room.
    void AskForHint(std::string& hinted)
    {
        CHintButton& button = Hud().GetHintButton();
        ASSERT_TRUE(StepUntil([&] { return button.IsReady(); }, 100))
            << "the hint is ready at a level's start";
        ScreenClick(1190, 700); // the button's character
        const qe::CSceneObject* target = button.GetTarget();
        ASSERT_NE(target, nullptr) << "the hint shows something";
        EXPECT_EQ(target->GetScene(), Top()) << "in this room";
        hinted = std::string(target->GetId().View());
        Frames(5);
    }

    // The diary's map, and a press on one of its open locations, which travels there.
    void TravelByMap(int page, int chip, const char* scene)
    {
        SettleScript();
        OpenDiary();
        CNotepad& book = Hud().GetNotepad();
        Press(150, 370); // the map sticker
        ASSERT_EQ(book.GetTab(), CNotepad::kTabMap);
        CNotepadMap& map = book.GetMap();
        DismissTips([&] { return map.GetHelpFrame().IsShown(); });
        ASSERT_EQ(map.GetCurrentPageIndex(), page);
        const MapChip& location = map.GetPage(page).GetChip(chip);
        ASSERT_EQ(location.state, MapChip::kOpen) << scene << " is open on the map";
        Press(int(location.marker.x + location.marker.width / 2),
              int(location.marker.y + location.marker.height / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == scene; }, 300)) << "the map travels to " << scene;
        EXPECT_FALSE(book.IsOpen());
        SettleScript();
    }

    void PlayWorkshop()
    {
        ASSERT_EQ(LevelName(), "Block_0");
        ASSERT_EQ(TopScene(), "workshop");
        SettleScript();
        EXPECT_EQ(Hud().GetTutorial().GetState(), CTutorial::kModeOn) << "the first task's question answered";
        std::string hinted;
        ASSERT_NO_FATAL_FAILURE(AskForHint(hinted));
        EXPECT_EQ(hinted, "key") << "the hint shows the first thing to do";
        Take("key");
        // The ship's hold by the map, its chest opened, and back by its ladder.
        ASSERT_NO_FATAL_FAILURE(TravelByMap(1, 1, "MainTruym"));
        ClickObject("sea_chest");
        SettleScript();
        EXPECT_TRUE(Hidden("sea_chest")) << "the hold's chest opened";
        WalkTo("to_workshop", "workshop");
        WalkTo("bench", "workbench");
        CHog* hog = Running<CHog>();
        ASSERT_NE(hog, nullptr) << "the workbench's list";
        for (int k = 0; k < hog->GetList().GetEntryCount(); ++k)
            if (!hog->GetList().IsFound(k))
            {
                const FloatPoint at =
                    HitPoint(std::string(hog->GetList().GetItem(k)->GetId().View()).c_str());
                Click(at.x, at.y);
                Wait(100);
            }
        Wait(1100);
        ASSERT_TRUE(hog->GetList().IsPanelShown()) << "the workbench's list is complete";
        const HogCompletionPanel& panel = hog->GetList().GetPanel();
        Click(float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
              float(panel.GetButtonTop() + panel.GetButtonHeight() / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 400)) << "back from the workbench";
        ConfirmTake();
        WalkTo("to_lantern", "lantern_room");
        ASSERT_NO_FATAL_FAILURE(TalkTo("zaderj_cycle"));
        Use("key", "chest");
        ASSERT_TRUE(PlayOnUntil([&] { return LevelName() == "Block_1"; })) << "the chest ends the level";
        EXPECT_GT(m_CutsceneFrames, 0) << "the dawn's cut-scene played";
    }

    void PlayGarden()
    {
        WalkTo("fountain", "fountain");
        ASSERT_NE(Window()->GetMinigameManager().GetHeldCount(), 0u) << "the cauldron runs";
        PlayCauldron(*this);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 600)) << "the cauldron is solved";
        SettleScript();
        WalkTo("to_greenhouse", "greenhouse");
        Take("shears");
        WalkTo("to_garden", "garden");
        Use("shears", "hedge");
    }

    void PlayTower()
    {
        Take("lens");
        WalkTo("to_observatory", "observatory");
        Use("lens", "telescope");
    }

    // Back to the main menu through the game menu, and play again: the same level and scene, with
    // the same things in the inventory.
    void LeaveAndContinue()
    {
        const std::string level = LevelName();
        const std::string scene = TopScene();
        const std::int32_t items = Inventory().GetCount();
        const std::int32_t tutorial = Hud().GetTutorial().GetState();
        Window()->SetPaused(true);
        Window()->OpenGameMenu();
        Frames(2);
        ClickWidget("button_main_menu");
        Frames(5);
        ASSERT_NE(MainMenu(), nullptr);
        EXPECT_EQ(CountFiles(".save"), 1);
        ClickWidget("play_button");
        ASSERT_TRUE(StepUntil([&] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 60));
        Frames(10);
        EXPECT_EQ(LevelName(), level);
        EXPECT_EQ(TopScene(), scene);
        EXPECT_EQ(Inventory().GetCount(), items);
        EXPECT_EQ(Hud().GetTutorial().GetState(), tutorial) << "the tutorial as the player left it";
        EXPECT_FALSE(Hud().GetTutorial().IsAsking()) << "a continued game does not ask again";
        SettleScript();
    }
};

TEST_F(Playthrough, FromTheLogosToTheCredits)
{
    SkipLogos();
    ASSERT_NO_FATAL_FAILURE(MakeProfile(u"Ada"));
    m_KeepTutorial = true;
    ClickWidget("play_button");
    ASSERT_TRUE(StepUntil([&] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 60));
    Frames(10);

    ASSERT_NO_FATAL_FAILURE(PlayWorkshop()) << "in the workshop";
    ASSERT_NO_FATAL_FAILURE(ExpectNextLevel("Block_1", "garden"));
    ASSERT_NO_FATAL_FAILURE(LeaveAndContinue());
    ASSERT_NO_FATAL_FAILURE(PlayGarden()) << "in the garden";
    ASSERT_NO_FATAL_FAILURE(ExpectNextLevel("Block_2", "tower_hall"));
    ASSERT_NO_FATAL_FAILURE(PlayTower()) << "in the tower";

    // The end of the game: the credits over the main menu, closed by their button.
    ASSERT_TRUE(StepUntil([&] { return MainMenu() != nullptr; }, 1500)) << "the game ends on the main menu";
    ASSERT_TRUE(
        StepUntil([&] { return dynamic_cast<CAuthors*>(s_App->GetActiveWindow().Get()) != nullptr; }, 300))
        << "the credits play";
    Wait(2000);
    ClickWidget("authors_ok");
    Frames(10);
    EXPECT_EQ(dynamic_cast<CAuthors*>(s_App->GetActiveWindow().Get()), nullptr);
    EXPECT_TRUE(CProfileStore::Instance()->GetCurrentProfile()->GetOptions().completed);
    EXPECT_EQ(CountFiles(".save"), 0) << "a finished game keeps no save";

    // Quit, asked and confirmed: the settings are written and the loop is told to end.
    fs::remove(Saves() / "settings.xml");
    ClickWidget("quit_button");
    Frames(2);
    ClickWidget("yes_button");
    EXPECT_TRUE(s_System->IsQuitRequested());
    EXPECT_TRUE(fs::exists(Saves() / "settings.xml"));
    EXPECT_TRUE(Shown().empty());
}
} // namespace
} // namespace hx::game::test
