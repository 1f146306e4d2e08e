// The in-game menu of the sample game over a running level: its three buttons from the
// description, the settings over it, every key taken and Escape resuming, and leaving to the main
// menu with the game saved, so that play continues the same level, as often as a player likes.
#include "engine/core/TimeSystem.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/GameMenuWindow.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
class GameMenu : public SampleGame
{
protected:
    CGameMenuWindow* Menu() const { return dynamic_cast<CGameMenuWindow*>(s_App->GetActiveWindow().Get()); }
    CGameMenuWindow& Open()
    {
        PlayLevel(1);
        // The side panel's menu button, the player's way to the menu.
        const FloatRect button = Window()->GetInterface().GetSidePanel().GetMenuBox();
        EXPECT_GT(button.width, 0.0f) << "the side panel has its menu button";
        ScreenClick(int(button.x + button.width / 2), int(button.y + button.height / 2));
        Frames(2);
        CGameMenuWindow* menu = Menu();
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr)
            std::abort();
        return *menu;
    }
};

TEST_F(GameMenu, OpensCentredWithItsButtonsAndTakesEveryKeyUntilEscapeResumes)
{
    CGameMenuWindow& menu = Open();
    const FloatPoint at = menu.GetPosition(true);
    EXPECT_FLOAT_EQ(at.x, (1280.0f - CGameMenuWindow::kWidth) / 2);
    EXPECT_FLOAT_EQ(at.y, (800.0f - CGameMenuWindow::kHeight) / 2);
    for (const char* id : {"button_resume", "button_settings", "button_main_menu"})
    {
        const gui::CWidget* button = FindWidget(id);
        ASSERT_NE(button, nullptr) << id;
        const FloatPoint p = button->GetPosition(false);
        EXPECT_LE(p.x + button->GetSize().width, CGameMenuWindow::kWidth) << id << " lies inside the menu";
        EXPECT_LE(p.y + button->GetSize().height, CGameMenuWindow::kHeight) << id;
    }
    EXPECT_TRUE(Window()->IsPaused());

    // F3 would complete the level in the sample's debug build: the menu takes it first.
    Key(platform::vk::F1 + 2);
    Frames(3);
    EXPECT_FALSE(Window()->IsLevelCompleted());
    EXPECT_NE(Menu(), nullptr);

    Key(platform::vk::Escape);
    Frames(3);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(Window()->IsPaused());

    Open();
    ClickWidget("button_resume");
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(Window()->IsPaused());
}

TEST_F(GameMenu, SettingsOpenOverTheMenuAndCloseBackToIt)
{
    Open();
    ClickWidget("button_settings");
    ASSERT_NE(dynamic_cast<COptionsWindow*>(s_App->GetActiveWindow().Get()), nullptr);
    ClickWidget("ok_button");
    Frames(2);
    EXPECT_NE(Menu(), nullptr) << "closing the settings goes back to the menu";
    Key(platform::vk::Escape);
    Frames(2);
}

TEST_F(GameMenu, LeavingToTheMainMenuSavesAndPlayContinuesTheSameLevel)
{
    Open();
    const std::string scene = "garden";
    ClickWidget("button_main_menu");
    Frames(5);
    auto* mainMenu = dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get());
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_EQ(Window(), nullptr) << "the game window is gone";

    ClickWidget("play_button");
    Frames(10);
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetLevel(), nullptr);
    EXPECT_EQ(std::string(Window()->GetLevel()->GetName().View()), "Block_1") << "the save was continued";
    EXPECT_EQ(TopScene(), scene);
}

// A player leaves to the menu and continues again and again in one run: each trip makes a game
// window and a level, and lets the last ones go, so the clock's groups and timers, the textures and
// the HUD's modes are where they were after the first trip.
TEST_F(GameMenu, TenTripsToTheMainMenuAndBackLeaveNothingBehind)
{
    const CTimerGroup& root = *CTimeSystem::Instance().GetRootGroup();
    const auto trip = [&]
    {
        Open();
        ClickWidget("button_main_menu");
        Frames(5);
        ClickWidget("play_button");
        Frames(10);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->GetInterface().GetMode(), CInterface::kModePlay);
        EXPECT_EQ(Window()->GetInterface().GetDepth(), 1);
    };
    trip();
    const std::size_t groups = root.Children().size();
    const std::size_t timers = root.Timers().size();
    const std::size_t textures = CTextureManager::Instance().GetTextureList().Textures().size();
    for (int k = 1; k < 10; ++k)
        trip();
    EXPECT_EQ(root.Children().size(), groups);
    EXPECT_EQ(root.Timers().size(), timers);
    EXPECT_EQ(CTextureManager::Instance().GetTextureList().Textures().size(), textures);
}
} // namespace
} // namespace hx::game::test
