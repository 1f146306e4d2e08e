// The game window as the root of the real application: input sent through the window-message path
// reaches the HUD, the minigames and the scene scripts in their order, frames draw in their fixed
// order (read back as pixels), the message popup freezes the game, the developer keys act only
// with the debug setting, and the autosave runs on the engine clock.

#include "engine/core/CursorManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Widget.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/MainMenuWindow.h"
#include "tests/game/GameWorld.h"
#include "tests/game/WindowPixel.h"

#include <SDL.h>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;
namespace vk = platform::vk;

// A child of the game window that paints blue over x 1050..1149, y 0..99.
class CBlueWidget : public gui::CWidget
{
public:
    CBlueWidget() : gui::CWidget("blue", 0, 0) {}

protected:
    // The quad covers x 1075, which the tests sample for this widget, but not x 1030, which they
    // sample for the minigame, so one frame can show both layers side by side.
    void Draw(CRenderer& renderer) override
    {
        const Color16 blue{0, 0, 255, 255};
        renderer.FillQuad({1050, 0}, {1150, 0}, {1150, 100}, {1050, 100}, &blue);
    }
};

// "intro": one video of two seconds that the player may not skip.
void WriteIntroCutscene()
{
    // These paths are relative, so the working directory must already be the one the test world
    // runs in. Call this after the world has been started and before the window opens.
    fs::create_directories("videos");
    // Without overwrite_existing the copy would throw when the video is already there from an
    // earlier run.
    fs::copy_file(std::string(HX_VIDEO_FIXTURES) + "/ramp.webm", "videos/ramp.webm",
                  fs::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete for whoever reads it next.
    std::ofstream("properties/cutscenes.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cutscenes><cutscene id=\"intro\">"
           "<video path=\"videos/ramp.webm\"/></cutscene></cutscenes>\n";
}

// Each test starts with the game window as root, one frame run and the event log empty. Tests then
// send messages and run a frame before they look at the result.
class GameWindowRun : public GameAppWorld
{
protected:
    void SetUp() override
    {
        GameAppWorld::SetUp();
        // Written before the window opens, so the cut-scene list is on disk whenever the window
        // comes to read it.
        WriteIntroCutscene();
        OpenAsRoot();
        Shown();
        Frame();
        // Drops what was logged while the window opened, because tests compare the whole log with
        // an exact list.
        g_Events.clear();
    }
    // Moves the pointer to the point first, then sends press and release, and runs a single frame
    // after all three. Coordinates are design points, which At turns into the message's form.
    // Passing another pair of messages gives a right, middle or double click.
    void Click(int x, int y, std::uint32_t down = msg::LButtonDown, std::uint32_t up = msg::LButtonUp)
    {
        Send(msg::MouseMove, 0, At(x, y));
        Send(down, platform::mk::LButton, At(x, y));
        Send(up, 0, At(x, y));
        Frame();
    }
    void Key(std::uint32_t virtualKey)
    {
        // Windows reports F10 as a system key message, unlike the other keys used here, so it has
        // to arrive by that route. No key-up is sent.
        Send(virtualKey == vk::F10 ? msg::SysKeyDown : msg::KeyDown, virtualKey);
        Frame();
    }
    // The drawn colour at a design point.
    std::uint32_t Pixel(int designX, int designY)
    {
        return DesignPixel(m_App->GetGuiManager(), designX, designY);
    }
};

TEST_F(GameWindowRun, IsTheRootAndStartsTheFirstLevelOnAFirstPlay)
{
    EXPECT_EQ(Root().Get(), m_Window.Get());
    EXPECT_EQ(LevelName(), "Block_0");
    EXPECT_FALSE(m_Window->IsPopupOpen()) << "a missing save opens no popup";
    ASSERT_NE(Probe(), nullptr) << "the start scene's minigame was made and held";
    EXPECT_EQ(m_Window->GetMinigameManager().GetActiveCount(), 1u);
}

TEST_F(GameWindowRun, InputReachesTheHudTheMinigamesAndTheSceneInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::int32_t pushedMode; // 0: none
        bool busy;
        bool cutscene;
        std::uint32_t down;
        std::uint32_t up;
        int x;
        int y;
        // The door's script hides it, so a hidden door proves that the press got as far as the
        // scene.
        bool doorHidden;
        // Compared as a whole: an empty list means the minigame must have logged nothing.
        std::vector<std::string> events;
    };
    // Three spots matter: (50, 50) is the door, (1010, 50) lies in the minigame's box, and (250,
    // 50) starts a script that keeps the level busy. The right press aims at the door, outside the
    // box, and is still logged by the minigame, while a left press there is not; the box limits
    // left presses only.
    const Case cases[] = {
        {"a left press on the door reaches its script",
         0,
         false,
         false,
         msg::LButtonDown,
         msg::LButtonUp,
         50,
         50,
         true,
         {}},
        {"a double click counts as a game click",
         0,
         false,
         false,
         msg::LButtonDblClk,
         msg::LButtonUp,
         50,
         50,
         true,
         {}},
        {"the minigame takes a press in its box first",
         0,
         false,
         false,
         msg::LButtonDown,
         msg::LButtonUp,
         1010,
         50,
         false,
         {"minigame press 1"}},
        {"the HUD takes every press while the notepad is open",
         CInterface::kModeNotepad,
         false,
         false,
         msg::LButtonDown,
         msg::LButtonUp,
         1010,
         50,
         false,
         {}},
        {"a right press goes to the minigames only",
         0,
         false,
         false,
         msg::RButtonDown,
         msg::RButtonUp,
         50,
         50,
         false,
         {"minigame right 1"}},
        {"a middle press likewise",
         0,
         false,
         false,
         msg::MButtonDown,
         msg::MButtonUp,
         1010,
         50,
         false,
         {"minigame right 1"}},
        {"while the script is busy no press reaches minigame or scene",
         0,
         true,
         false,
         msg::LButtonDown,
         msg::LButtonUp,
         1010,
         50,
         false,
         {}},
        {"while busy the door is not taken either",
         0,
         true,
         false,
         msg::LButtonDown,
         msg::LButtonUp,
         50,
         50,
         false,
         {}},
        {"a playing cut-scene takes the press",
         0,
         false,
         true,
         msg::LButtonDown,
         msg::LButtonUp,
         50,
         50,
         false,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh game window. A plain window takes over as root and the fixture
        // gives up its own reference before the frame runs, so nothing here holds on to the old
        // one.
        m_App->SwitchToWindow(new gui::CBaseWindow("between"));
        m_Window.Reset();
        Frame();
        // Removed after the frame, so that a save written by the departing window goes too.
        // Otherwise a door hidden in one row could still be hidden in the next.
        fs::remove(SavePath());
        Open();
        m_App->SwitchToWindow(m_Window.Get());
        Frame(2);
        Shown();
        if (c.pushedMode != 0)
            m_Window->GetInterface().PushMode(c.pushedMode);
        if (c.busy)
        {
            Click(250, 50);
            // Guards the row's premise: if the script had not started, the busy rows would be
            // testing an ordinary press.
            ASSERT_TRUE(Level().IsScriptBusy());
        }
        if (c.cutscene)
        {
            ASSERT_TRUE(m_Window->PlayCutscene("intro"));
        }
        // Clears what the setup above logged, leaving only the press under test.
        g_Events.clear();
        Click(c.x, c.y, c.down, c.up);
        EXPECT_EQ(Hidden("hall0/door"), c.doorHidden);
        EXPECT_EQ(g_Events, c.events);
        if (c.cutscene)
        {
            EXPECT_TRUE(m_Window->IsCutscenePlaying()) << "a press beside the skip label changes nothing";
        }
    }
}

TEST_F(GameWindowRun, SdlEventsPushedIntoTheRunningLoopReachMinigameSceneAndKeys)
{
    // The pushed events carry this ID so that they are addressed to the game window, as real input
    // would be.
    const Uint32 id =
        SDL_GetWindowID(static_cast<SDL_Window*>(platform::NativeHandle(m_System->GetWindowHandle())));
    const auto button = [id](bool down, platform::Point p)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // One click marks a single press; a count of two would describe a double click.
        event.button.clicks = 1;
        event.button.x = p.x;
        event.button.y = p.y;
        return event;
    };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    key.key.keysym.sym = SDLK_F1;
    // The order is minigame press, door press, then F1, and each leaves its own trace for the
    // checks below. SDL copies an event when it is pushed, so the loop variable may go away, and
    // it returns 1 only when the event was queued.
    for (SDL_Event event : {button(true, ToWindow(1010, 50)), button(false, ToWindow(1010, 50)),
                            button(true, ToWindow(50, 50)), button(false, ToWindow(50, 50)), key})
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    const int before = m_App->updates;
    m_App->onUpdate = [&](int update)
    {
        // Ends the loop on the twelfth update after the count taken above: with 5 updates before,
        // it quits at 17. Without this Run would have nothing here to stop it.
        if (update - before == 12)
            m_App->Quit();
    };
    m_App->Run();
    EXPECT_EQ(g_Events, std::vector<std::string>{"minigame press 1"});
    EXPECT_TRUE(Hidden("hall0/door"));
    EXPECT_TRUE(m_Window->IsOverlayOn());
}

TEST_F(GameWindowRun, ModesThreeAndEightSwallowTheMiddleBandOfTheBottom)
{
    struct Case
    {
        std::int32_t mode;
        int x;
        int y;
        bool taken;
    };
    // The first two rows place the top of the band between y 670 and 690. The last row repeats the
    // first point in play mode, where it is not taken, so it is the mode that decides.
    const Case cases[] = {{CInterface::kModeMinigame, 600, 690, true},
                          {CInterface::kModeMinigame, 600, 670, false},
                          {CInterface::kModeHidden, 573, 800, true},
                          {CInterface::kModeHidden, 705, 690, false},
                          {CInterface::kModePlay, 600, 690, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        CInterface& hud = m_Window->GetInterface();
        // Unwinds what the previous row pushed, so modes do not pile up. It relies on play mode
        // lying at the bottom of the stack; otherwise the loop would not end.
        while (hud.GetMode() != CInterface::kModePlay)
            hud.PopMode();
        hud.PushMode(c.mode);
        // Called directly instead of through a message, because the return value is what is
        // tested. The last argument selects the pass.
        EXPECT_EQ(m_Window->OnMouseDown({c.x, c.y}, 0, 0, false), c.taken);
        EXPECT_FALSE(m_Window->OnMouseDown({c.x, c.y}, 0, 0, true)) << "the second pass is never the game's";
    }
}

TEST_F(GameWindowRun, FramesDrawScenesMinigamesHudThenTheWindowsChildren)
{
    m_Window->AddChild(RefPtr<gui::CWidget>(new CBlueWidget));
    Frame();
    EXPECT_EQ(Pixel(1030, 50), 0xFF0000u) << "the minigame over the scenes";
    EXPECT_EQ(Pixel(1075, 50), 0x0000FFu) << "the window's children over the minigame";
    ASSERT_TRUE(m_Window->PlayCutscene("intro"));
    Frame();
    // Reset one frame after the cut-scene began, so the count covers only a frame that ran wholly
    // under it.
    g_MinigameDraws = 0;
    Frame();
    EXPECT_EQ(Pixel(1030, 50), 0x000000u) << "a cut-scene draws in place of scenes, minigames and HUD";
    EXPECT_EQ(Pixel(1075, 50), 0x0000FFu) << "the window base still draws over the cut-scene";
    EXPECT_EQ(g_MinigameDraws, 0) << "no minigame draws under a cut-scene";
}

TEST_F(GameWindowRun, AnOpenPopupDrawsAloneAndOnlyItsButtonClosesIt)
{
    m_Window->AddChild(RefPtr<gui::CWidget>(new CBlueWidget));
    // The old window has to be gone before the bad save is written, since a leaving window may
    // write its own save over it.
    m_App->SwitchToWindow(new gui::CBaseWindow("between"));
    m_Window.Reset();
    Frame();
    // 500 bytes of value 1 are not a loadable save, and that opens the popup. A missing save would
    // open none.
    WriteFile(SavePath(), std::vector<unsigned char>(500, 1));
    OpenAsRoot();
    ASSERT_TRUE(m_Window->IsPopupOpen());
    // This is a new window object, so it needs its own blue child for the check that children stay
    // undrawn.
    m_Window->AddChild(RefPtr<gui::CWidget>(new CBlueWidget));
    Frame();
    EXPECT_EQ(Pixel(690, 490), 0xA0A0A0u) << "the popup's button";
    EXPECT_EQ(Pixel(1030, 50), 0x000000u) << "no minigame under the popup";
    EXPECT_EQ(Pixel(1075, 50), 0x000000u) << "nor the window's children";
    // This is the door's spot. The same click is repeated once the popup is closed and then hides
    // the door, which shows that the popup was what held it back.
    Click(50, 50);
    EXPECT_TRUE(m_Window->IsPopupOpen());
    EXPECT_FALSE(Hidden("hall0/door")) << "a press beside the button reaches nothing";
    Click(690, 490);
    EXPECT_FALSE(m_Window->IsPopupOpen());
    Frame();
    EXPECT_EQ(Pixel(1030, 50), 0xFF0000u) << "the game draws again";
    Click(50, 50);
    EXPECT_TRUE(Hidden("hall0/door"));
}

TEST_F(GameWindowRun, DeveloperKeysActWithTheDebugSetting)
{
    Key(vk::F1);
    EXPECT_TRUE(m_Window->IsOverlayOn());
    Key(vk::F1);
    EXPECT_FALSE(m_Window->IsOverlayOn());
    // Function key codes are consecutive, so F1 + 1 is F2, F1 + 2 is F3 and F1 + 3 is F4.
    Key(vk::F1 + 1);
    EXPECT_TRUE(m_Window->GetInterface().IsHintRechargeOff());
    ASSERT_TRUE(m_Window->PlayCutscene("intro"));
    // The intro is marked as not skippable by the player, yet Space ends it here, so the developer
    // key bypasses that rule.
    Key(vk::Space);
    EXPECT_FALSE(m_Window->IsCutscenePlaying());
    Key(vk::Home);
    EXPECT_EQ(LevelName(), "Block_1") << "Home jumps to level index 1";
    Key(vk::F1 + 3);
    EXPECT_EQ(LevelName(), "Block_1") << "F4 names index 6, past the three levels: nothing changes";
    Key(vk::F1 + 2);
    EXPECT_EQ(LevelName(), "Block_2") << "F3 completes the level; the next frame starts the next one";
    EXPECT_FALSE(m_Window->IsLevelCompleted());
}

class GameWindowWithoutDebug : public GameWindowRun
{
protected:
    // Does not call the parent's SetUp, because the application must start with debug set to 0.
    // The remaining steps are repeated by hand, so a step added to the parent may be needed here
    // too.
    void SetUp() override
    {
        Start("company=\"Test Co\" product=\"Game\" debug=\"0\"");
        WriteIntroCutscene();
        OpenAsRoot();
        Shown();
        Frame();
    }
};

TEST_F(GameWindowWithoutDebug, DeveloperKeysDoNothing)
{
    // Started first so that Space has a cut-scene it could end.
    ASSERT_TRUE(m_Window->PlayCutscene("intro"));
    // Each key is pressed once, as a second F1 would switch the overlay off again and hide a
    // failure. F1 + 10 is F11.
    for (std::uint32_t key : {vk::F1, vk::F1 + 1, vk::F1 + 2, vk::F1 + 3, vk::F10, vk::F1 + 10, vk::Home,
                              vk::Space, vk::Letter('H')})
    {
        SCOPED_TRACE(key);
        Key(key);
    }
    EXPECT_FALSE(m_Window->IsOverlayOn());
    EXPECT_FALSE(m_Window->GetInterface().IsHintRechargeOff());
    EXPECT_TRUE(m_Window->IsCutscenePlaying());
    EXPECT_EQ(LevelName(), "Block_0");
    EXPECT_FALSE(m_Window->IsLevelCompleted());
}

TEST_F(GameWindowRun, TheHoverIsRefreshedInTheFrameTheScriptFinishes)
{
    Click(250, 50);
    ASSERT_TRUE(Level().IsScriptBusy());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CGameCursor::kHourglassCursor);
    // The pointer moves to an empty spot while the script still runs. No further message follows,
    // so the cursor change checked below has to come from the frames themselves.
    Send(msg::MouseMove, 0, At(640, 600));
    Frame(25, 1000);
    EXPECT_FALSE(Level().IsScriptBusy());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CGameCursor::kPointerCursor)
        << "nothing under the unmoved pointer: the hourglass gave way without a mouse move";
}

TEST_F(GameWindowRun, TheMenuButtonEventLeavesForTheMainMenu)
{
    // A press without a sender must be ignored, not dereferenced.
    m_Window->OnEvent("pressed", nullptr);
    gui::CWidget* button = new CBlueWidget;
    // Holds a reference for the whole test, so the raw pointer stays valid across the event calls.
    RefPtr<gui::CWidget> held(button);
    button->SetId("menu_button");
    // Right widget, wrong event name: both must match before the window leaves.
    m_Window->OnEvent("clicked", button);
    Frame();
    EXPECT_EQ(Root().Get(), m_Window.Get()) << "only a press of menu_button leaves";
    m_Window->OnEvent("pressed", button);
    Frame();
    ASSERT_NE(Root().Get(), nullptr);
    EXPECT_NE(dynamic_cast<CMainMenuWindow*>(Root().Get()), nullptr) << "the main menu follows";
    EXPECT_TRUE(fs::exists(SavePath())) << "leaving writes the save";
}

TEST_F(GameWindowRun, TheGameMenuPausesTheLevelWhileTheAutosaveRuns)
{
    m_Window->SetPaused(true);
    m_Window->OpenGameMenu();
    fs::remove(SavePath());
    // In a running level this spot starts the busy script, so an idle script afterwards means the
    // press never reached the scene.
    Click(250, 50);
    EXPECT_FALSE(Level().IsScriptBusy()) << "the menu takes the press";
    const std::int32_t before = m_Window->GetAutosaveCountdown();
    Frame(3);
    EXPECT_LT(m_Window->GetAutosaveCountdown(), before) << "the countdown runs while paused";
    // Sent without a frame, so the pause state is checked right after the key is handled.
    Send(msg::KeyDown, vk::Letter('Q'));
    EXPECT_TRUE(m_Window->IsPaused()) << "the menu swallows every other key";
    Send(msg::KeyDown, vk::Escape);
    Frame(2);
    EXPECT_FALSE(m_Window->IsPaused()) << "Escape resumes";
    EXPECT_EQ(m_Window->GetModalWindow().Get(), nullptr);
}
} // namespace
} // namespace hx::game::test
