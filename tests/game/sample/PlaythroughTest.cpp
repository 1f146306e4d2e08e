// The sample game played from its logos to its quit through the real window, as a player would:
// the logos skipped, a profile made in the profile windows, the tutorial's question answered and
// its boxes closed, every level played by clicks on its objects, each gallery's token earned by
// passing its puzzles (out of reach before them; and the lock that names the one still missing), a
// hint asked for, a journey by the diary's map, a conversation with the lamplighter clicked
// through, its items taken into the inventory and used from it, the workbench's hidden objects
// found and the fountain's cauldron solved by their solvers, the cut-scene skipped, a return to the
// main menu in the middle of a level and a continue that finds the same state, the end of the game
// with its credits, and the quit. After each level the save and the profile are on disk, and no
// message box shows at any point; at every step the diary map's marks say "something to do"
// exactly where the level still has a step left (MapMarks.h), and the hint's glow lies on the drawn
// pixels of what the next step needs (HintMarks.h). A room whose script or puzzle no longer completes stops
// the run there, named.
#include "game/Authors.h"
#include "game/Branch.h"
#include "game/ProfileStore.h"
#include "tests/game/sample/SamplePlayer.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
namespace fs = std::filesystem;

class Playthrough : public SamplePlayer
{
protected:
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

    void PlayWorkshop()
    {
        ASSERT_EQ(LevelName(), "Block_0");
        ASSERT_EQ(TopScene(), "workshop");
        SettleScript();
        EXPECT_EQ(Hud().GetTutorial().GetState(), CTutorial::kModeOn) << "the first task's question answered";
        std::string hinted;
        ASSERT_NO_FATAL_FAILURE(AskForHint(hinted));
        EXPECT_EQ(hinted, "key") << "the hint shows the first thing to do";
        ASSERT_NO_FATAL_FAILURE(Take("key"));
        ASSERT_NO_FATAL_FAILURE(OpenTheHoldsChest());
        ASSERT_NO_FATAL_FAILURE(ClimbToTheWorkshop());
        ASSERT_NO_FATAL_FAILURE(FinishTheWorkbench());
        ASSERT_NO_FATAL_FAILURE(EarnTheWorkshopTokens());
        ASSERT_NO_FATAL_FAILURE(TalkToTheLamplighter());
        // Two of the four tokens: the lock names the glass workshop's, the first one missing.
        ASSERT_NO_FATAL_FAILURE(UseTooSoon("key", "chest", 5334));
        ASSERT_NO_FATAL_FAILURE(EarnTheLanternRoomTokens());
        ASSERT_NO_FATAL_FAILURE(OpenTheChestWithTheKey());
        EXPECT_GT(m_CutsceneFrames, 0) << "the dawn's cut-scene played";
    }

    void PlayGarden()
    {
        ASSERT_NO_FATAL_FAILURE(SolveTheCauldron());
        ASSERT_NO_FATAL_FAILURE(FetchTheShears());
        ASSERT_NO_FATAL_FAILURE(EarnTheGardenTokens());
        ASSERT_NO_FATAL_FAILURE(CutTheHedge());
    }

    void PlayTower()
    {
        ASSERT_NO_FATAL_FAILURE(TakeTheLens());
        ASSERT_NO_FATAL_FAILURE(EarnTheTowerTokens());
        ASSERT_NO_FATAL_FAILURE(UseTheLens());
        ASSERT_NO_FATAL_FAILURE(WatchTheEnding());
    }

    // The texts of this frame that read as text and lie under no art.
    bool Reads(const std::u16string& text)
    {
        for (const ShownText& shown : TextsOnScreen())
            if (shown.text == text && !shown.covered && shown.contrast >= 4.5)
                return true;
        return false;
    }
    // The lit telescope's words, then the closing film, which no press cuts short, with its closing
    // line on screen long enough to read.
    void WatchTheEnding()
    {
        const std::u16string lit = Text(7000);
        const std::u16string closing = Text(2205);
        bool litRead = false;
        for (int frame = 0; frame < 600 && !litRead && !Window()->IsCutscenePlaying(); frame += 10)
        {
            litRead = Reads(lit);
            Frames(10);
        }
        EXPECT_TRUE(litRead) << "the telescope's words";
        ASSERT_TRUE(StepUntil([&] { return Window()->IsCutscenePlaying(); }, 600)) << "the closing film";
        // Presses on the film, and where a film's skip stands, are a player's impatience, not the end.
        Frames(30);
        const CCutscenePlayer::SkipRect& skip = Window()->GetCutscenePlayer().GetSkipRect();
        ScreenClick(640, 400);
        ScreenClick(skip.x + skip.width / 2, skip.y + skip.height / 2);
        Frames(10);
        EXPECT_TRUE(Window()->IsCutscenePlaying()) << "a press cut the closing film short";
        int readMs = 0;
        for (int frame = 0; frame < 1200 && Window() != nullptr && Window()->IsCutscenePlaying(); frame += 10)
        {
            if (Reads(closing))
                readMs += 10 * 16;
            Frames(10);
        }
        EXPECT_GE(readMs, 2500) << "the closing line stays to be read";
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
    m_CheckMapMarks = true;
    m_CheckHints = true;
    ClickWidget("play_button");
    ASSERT_TRUE(StepUntil([&] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 60));
    Frames(10);

    ASSERT_NO_FATAL_FAILURE(PlayWorkshop()) << "in the workshop";
    ASSERT_NO_FATAL_FAILURE(ExpectNextLevel("Block_1", "garden"));
    ASSERT_NO_FATAL_FAILURE(LeaveAndContinue());
    ASSERT_NO_FATAL_FAILURE(PlayGarden()) << "in the garden";
    ASSERT_NO_FATAL_FAILURE(ExpectNextLevel("Block_2", "tower_hall"));
    ASSERT_NO_FATAL_FAILURE(PlayTower()) << "in the tower";
    EXPECT_GT(m_PuzzlesSkipped, 0) << "the bar's skip passed the puzzles that offer it";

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
    EXPECT_GT(m_HintsChecked, 0) << "the hint was asked for on the way";
    EXPECT_TRUE(fs::exists(Saves() / "settings.xml"));
    EXPECT_TRUE(Shown().empty());
}
} // namespace
} // namespace hx::game::test
