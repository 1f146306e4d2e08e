// The in-game menu of the sample game over a running level: its three buttons from the
// description, the settings over it, every key taken and Escape resuming, and leaving to the main
// menu with the game saved, so that play continues the same level, as often as a player likes.
// Every menu window of the game, drawn through the game window, holds its controls inside it and
// draws each button whole.
#include "engine/core/TimeSystem.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/Authors.h"
#include "game/DamageWindow.h"
#include "game/GameMenuWindow.h"
#include "game/GenericDialog.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "tests/game/sample/SampleGame.h"
#include "tools/font/FontBaker.h"

#include <algorithm>
#include <cmath>

namespace hx::game::test
{
namespace
{
class GameMenu : public SampleGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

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

    struct Rect
    {
        float x, y, width, height;
    };
    static Rect RectOf(const gui::CBaseWidget& widget)
    {
        const FloatPoint at = widget.GetPosition(true);
        const gui::WidgetSize size = widget.GetSize();
        return {at.x, at.y, size.width, size.height};
    }
    static std::string IdOf(const gui::CBaseWidget& widget)
    {
        const FixedString& id = widget.GetId();
        return std::string(reinterpret_cast<const char*>(id.TextBytes()), id.Length());
    }
    static bool Shown(const gui::CBaseWidget& widget)
    {
        return (widget.GetFlags() & (gui::widget_flags::Hidden | gui::widget_flags::Removed)) == 0;
    }
    // Every shown control of the tree lies inside the window's rectangle w; the buttons found are
    // collected. A control that leaves is named once, not with every part of it.
    static void ExpectInside(const gui::CBaseWidget& parent, const Rect& w, const std::string& name,
                             std::vector<gui::CButtonWidget*>& buttons)
    {
        for (const RefPtr<gui::CWidget>& child : parent.GetChildren())
        {
            if (!Shown(*child))
                continue;
            const Rect c = RectOf(*child);
            if (c.x < w.x - 0.5f || c.y < w.y - 0.5f || c.x + c.width > w.x + w.width + 0.5f ||
                c.y + c.height > w.y + w.height + 0.5f)
            {
                ADD_FAILURE() << name << ": \"" << IdOf(*child) << "\" at " << c.x - w.x << ", " << c.y - w.y
                              << " size " << c.width << " x " << c.height << " leaves the window's "
                              << w.width << " x " << w.height;
                continue;
            }
            if (auto* button = dynamic_cast<gui::CButtonWidget*>(child.Get());
                button != nullptr && !IdOf(*button).empty())
                buttons.push_back(button);
            ExpectInside(*child, w, name, buttons);
        }
    }

    // The frame as the player sees it, kept beside the test for a look.
    static void Keep(const std::string& name)
    {
        PixelFrame();
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height));
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
        std::string error;
        EXPECT_TRUE(
            hx::tools::WritePng((s_Work / ("menu_" + name + ".png")).string(), width, height, pixels, error))
            << error;
    }

    // Where each button's art draws: the pixels that change when the buttons (without their
    // captions) are drawn over what lies under them, as rows of each button's rectangle.
    using Art = std::vector<std::vector<bool>>;
    static std::vector<Art> ArtOf(const std::vector<gui::CButtonWidget*>& buttons)
    {
        std::vector<gui::CWidget*> captions;
        for (gui::CButtonWidget* button : buttons)
            for (const RefPtr<gui::CWidget>& child : button->GetChildren())
                if (dynamic_cast<gui::CLabelWidget*>(child.Get()) != nullptr && Shown(*child))
                    captions.push_back(child.Get());
        for (gui::CWidget* caption : captions)
            caption->AddFlags(gui::widget_flags::Hidden);
        Frame(0);
        PixelFrame();
        const std::vector<std::uint32_t> with = DesignPixels(s_App->GetGuiManager(), 0, 0, 1280, 800);
        for (gui::CButtonWidget* button : buttons)
            button->AddFlags(gui::widget_flags::Hidden);
        Frame(0);
        PixelFrame();
        const std::vector<std::uint32_t> without = DesignPixels(s_App->GetGuiManager(), 0, 0, 1280, 800);
        for (gui::CButtonWidget* button : buttons)
            button->RemoveFlags(gui::widget_flags::Hidden);
        for (gui::CWidget* caption : captions)
            caption->RemoveFlags(gui::widget_flags::Hidden);
        Frame(0);
        std::vector<Art> arts;
        for (const gui::CButtonWidget* button : buttons)
        {
            const Rect r = RectOf(*button);
            const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
            Art art(std::size_t(r.height), std::vector<bool>(std::size_t(r.width), false));
            for (int row = 0; row < int(art.size()); ++row)
                for (int column = 0; column < int(art[0].size()); ++column)
                {
                    const std::size_t at = std::size_t((y + row) * 1280 + x + column);
                    int most = 0;
                    for (int shift = 0; shift < 24; shift += 8)
                        most = std::max(most, std::abs(int((with[at] >> shift) & 0xFF) -
                                                       int((without[at] >> shift) & 0xFF)));
                    art[std::size_t(row)][std::size_t(column)] = most > 24;
                }
            arts.push_back(std::move(art));
        }
        return arts;
    }

    // A button drawn whole shows its plate across its rectangle with its two ends mirror images of
    // each other, row by row: a plate cut square on one side, or a strip of the wrong part of its
    // picture, is not.
    static void ExpectDrawnWhole(const gui::CButtonWidget& button, const Art& art, const std::string& where)
    {
        const Rect r = RectOf(button);
        int left = int(r.width), right = -1, rows = 0, worst = 0, worstRow = 0;
        // The bottom rows hold the plate's shadow, which shows only on a light background.
        for (std::size_t row = 0; row < art.size() * 9 / 10; ++row)
        {
            const std::vector<bool>& line = art[row];
            const auto first = std::find(line.begin(), line.end(), true);
            if (first == line.end())
                continue;
            const int in = int(first - line.begin());
            const int out = int(std::find(line.rbegin(), line.rend(), true) - line.rbegin());
            ++rows;
            left = std::min(left, in);
            right = std::max(right, int(line.size()) - 1 - out);
            if (std::abs(in - out) > worst)
            {
                worst = std::abs(in - out);
                worstRow = int(row);
            }
        }
        ASSERT_GT(rows, 0) << where << ": nothing of the button draws";
        EXPECT_GE(right - left + 1, int(r.width * 0.9f))
            << where << ": the plate spans columns " << left << ".." << right << " of " << r.width;
        // A rounded end against a square one differs by its corner's radius in the top rows.
        EXPECT_LE(worst, 5) << where << ": in row " << worstRow << " the plate's ends lie " << worst
                            << " pixels apart from mirror images of each other";
    }

    // The innermost window, settled and drawn with the pointer off it: inside the design screen,
    // every control inside it, every button drawn whole.
    void ExpectWhole(const char* name)
    {
        // Long enough for the buttons' fades (150 ms) to end.
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(ToWindow(2, 2).x, ToWindow(2, 2).y));
        Frames(16);
        RefPtr<gui::CBaseWindow> window = s_App->GetActiveWindow();
        ASSERT_NE(window.Get(), nullptr) << name;
        EXPECT_EQ(IdOf(*window), name);
        Keep(name);
        const Rect w = RectOf(*window);
        EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.x + w.width <= 1280 && w.y + w.height <= 800)
            << name << " at " << w.x << ", " << w.y << " size " << w.width << " x " << w.height;
        std::vector<gui::CButtonWidget*> buttons;
        ExpectInside(*window, w, name, buttons);
        EXPECT_FALSE(window->GetChildren().empty()) << name;
        const std::vector<Art> arts = ArtOf(buttons);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            ExpectDrawnWhole(*buttons[i], arts[i], std::string(name) + " \"" + IdOf(*buttons[i]) + "\"");
    }
    void Show(const RefPtr<gui::CBaseWindow>& window, const char* name)
    {
        s_App->GetActiveWindow()->ShowModal(window);
        Frames(2);
        ExpectWhole(name);
    }
};

TEST_F(GameMenu, EveryMenuWindowHoldsItsControlsAndDrawsEachButtonWhole)
{
    Open();
    ExpectWhole("GameMenuWindow");
    ClickWidget("button_main_menu");
    Frames(5);
    ASSERT_NE(dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()), nullptr);
    ExpectWhole("main_menu_window");

    ClickWidget("options_button");
    ExpectWhole("options_window");
    ClickWidget("authors_button");
    ExpectWhole("authors_window");
    {
        // The credits are the film's names on its night sky, not a plate over them.
        // The first names have scrolled up into the middle a second into the film.
        Frames(60);
        PixelFrame();
        int dark = 0, light = 0;
        const std::vector<std::uint32_t> film = DesignPixels(s_App->GetGuiManager(), 290, 100, 700, 600);
        for (const std::uint32_t pixel : film)
        {
            const int luma =
                (int((pixel >> 16) & 0xFF) * 3 + int((pixel >> 8) & 0xFF) * 6 + int(pixel & 0xFF)) / 10;
            dark += luma < 60 ? 1 : 0;
            light += luma > 150 ? 1 : 0;
        }
        Keep("authors_window_names");
        EXPECT_GT(dark, int(film.size()) / 2) << "the film's sky shows";
        EXPECT_GT(light, 2000) << "names show on it";
    }
    ClickWidget("authors_ok");
    Frames(2);
    ClickWidget("ok_button");
    Frames(2);

    ClickWidget("change_player_button");
    ExpectWhole("user_profiles");
    ClickWidget("new");
    ExpectWhole("edit_profile");
    ClickWidget("cancel");
    Frames(2);
    ClickWidget("ok");
    Frames(2);

    ClickWidget("quit_button");
    ExpectWhole("generic_dialog_without_title");
    ClickWidget("no_button");
    Frames(2);
    for (int kind : {0, 1})
    {
        Show(RefPtr<gui::CBaseWindow>(CGenericDialog::Create(kind).Get()), "generic_dialog_without_title");
        ClickWidget(kind == 0 ? "ok_button" : "cancel_button");
        Frames(2);
    }
    Show(RefPtr<gui::CBaseWindow>(new CGenericDialog(1, true)), "generic_dialog_with_title");
    ClickWidget("cancel_button");
    Frames(2);
    Show(RefPtr<gui::CBaseWindow>(
             new CDamageWindow(CProfileStore::Instance()->GetCurrentProfile()->GetName())),
         "damaged_profile");
    ClickWidget("damage_ok");
    Frames(2);
    EXPECT_NE(dynamic_cast<CMainMenuWindow*>(s_App->GetActiveWindow().Get()), nullptr);
}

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

    // F3 completes the level where the developer keys are on (not in the sample): the menu takes
    // it first.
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
