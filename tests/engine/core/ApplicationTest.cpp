// The application as a program: start-up and shutdown order in the log, the frame loop on the real
// system integration (SDL's offscreen driver), the message table, activity, input routing into
// design space, the letterbox, and the window title.

#include "engine/core/Application.h"

#include "engine/core/InputReplay.h"
#include "engine/core/Log.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/TextConversion.h"
#include "engine/mt/FramePacer.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace hx::test
{
namespace
{
namespace msg = platform::msg;
using platform::MakeLParam;

// A file that cannot be opened yields an empty string, so callers see a failed search or
// comparison, not an exception.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// XDG_DATA_HOME must be set in the environment: a null result from getenv cannot be turned into a
// std::string.
std::string UserFolder(const std::string& company, const std::string& product)
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/" + company + "/" + product;
}

// A white root that also covers the letterbox area, so the bars must be painted over it.
class CWhiteWindow : public CRecordingWindow
{
protected:
    void Draw(CRenderer& renderer) override
    {
        // At the scale of 0.8 each 64-pixel bar is 80 design units high, so a quad reaching 400
        // units beyond the design area covers both bars entirely.
        const Color16 white{255, 255, 255, 255};
        renderer.FillQuad({-400, -400}, {1680, -400}, {1680, 1200}, {-400, 1200}, &white);
    }
};

// Gives each case a started application in a 1024x768 window with a white root already installed.
// The application and the system integration are separate objects joined by a raw pointer, which
// decides the order in which they are torn down.
class ApplicationRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before the application is constructed, because the constructor already takes
        // company, product and version from it.
        WriteGameXml("company=\"Test Co\" product=\"Lake\" version=\"105\" debug=\"2\"");
        m_App = std::make_unique<CTestApplication>();
        m_System = std::make_unique<core::CStandaloneApplicationWindows>(false);
        m_App->SetSystemIntegration(m_System.get());
        m_App->GetRenderer().SetSourceSize(1280, 800);
        m_App->SetFrameRate(60);
        ASSERT_TRUE(m_App->Init());
        // The scale is the smaller of 1024/1280 = 0.8 and 768/800 = 0.96. The picture is then
        // 1024x640, leaving (768 - 640) / 2 = 64 pixels above and below; the pointer and letterbox
        // cases rely on these numbers.
        m_App->SetDisplayMode(false, true, 1024, 768);
        m_Root = new CWhiteWindow;
        m_App->SwitchToWindow(m_Root.Get());
        // SwitchToWindow only requests the change; this tick installs the root, so every case
        // starts with one show and at least one tick behind it.
        m_App->Tick();
        // SDL keeps the modifier state for the whole process, so it is cleared before a case sends
        // keys.
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override
    {
        // Modifier state and input playback are process-wide; a case that stopped halfway would
        // otherwise pass them on to the next one.
        SDL_SetModState(KMOD_NONE);
        CInputReplay::Instance().Stop();
        m_Root.Reset();
        m_App->Shutdown();
        // The application holds a raw pointer to the system integration, so it is destroyed first.
        m_App.reset();
        m_System.reset();
        platform::StopVideo();
    }

    // Hands one message to the window procedure, as the loop does after taking it from the queue.
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        return m_System->HandleMessage(m_System->GetWindowHandle(), message, wParam, lParam);
    }
    // Counts nested pauses of the root timer group. Cases compare it with the depth they started
    // from, so they do not depend on its absolute value.
    int ClockPauseDepth() const { return CTimeSystem::Instance().GetRootGroup()->PauseCount(); }

    std::unique_ptr<CTestApplication> m_App;
    std::unique_ptr<core::CStandaloneApplicationWindows> m_System;
    RefPtr<CRecordingWindow> m_Root;
};

TEST_F(ApplicationRun, TakesIdentityFromGameXmlAndFormsTheTitle)
{
    EXPECT_EQ(m_App->GetCompany(), u"Test Co");
    EXPECT_EQ(m_App->GetProduct(), u"Lake");
    // Version 105 is read as major 105 / 100 = 1 and minor 105 % 100 = 5, without zero padding.
    EXPECT_EQ(m_App->GetWindowTitle(), u"Lake 1.5");
    EXPECT_EQ(m_App->GetDebugLevel(), 2);
    EXPECT_EQ(platform::GetWindowText(m_System->GetWindowHandle()), u"Lake 1.5");
    // Integer division: 60 frames a second give an interval of 16 whole milliseconds.
    EXPECT_EQ(CFramePacer::GetInterval(), 1000u / 60u);
}

TEST_F(ApplicationRun, RootIsInstalledAtTheNextTickAndShownOnce)
{
    EXPECT_EQ(m_App->GetCurrentWindow().Get(), m_Root.Get());
    EXPECT_EQ(m_Root->shown, 1);
    // The reference keeps the new window alive between the request and the tick that installs it,
    // and lets its counters be read afterwards.
    RefPtr<CRecordingWindow> next = new CRecordingWindow;
    m_App->SwitchToWindow(next.Get());
    EXPECT_EQ(m_App->GetCurrentWindow().Get(), m_Root.Get()) << "the switch waits for the next tick";
    m_App->Tick();
    EXPECT_EQ(m_App->GetCurrentWindow().Get(), next.Get());
    EXPECT_EQ(m_Root->hidden, 1);
    EXPECT_EQ(next->shown, 1);
}

TEST_F(ApplicationRun, ActiveWindowIsTheInnermostModal)
{
    RefPtr<CRecordingWindow> dialog = new CRecordingWindow;
    RefPtr<CRecordingWindow> inner = new CRecordingWindow;
    EXPECT_EQ(m_App->GetActiveWindow().Get(), m_Root.Get());
    m_Root->ShowModal(dialog);
    dialog->ShowModal(inner);
    EXPECT_EQ(m_App->GetActiveWindow().Get(), inner.Get());
    // CloseModal is called on the parent and closes the window that parent is showing: closing on
    // "dialog" removes "inner" and makes "dialog" active again.
    dialog->CloseModal();
    EXPECT_EQ(m_App->GetActiveWindow().Get(), dialog.Get());
    m_Root->CloseModal();
}

TEST_F(ApplicationRun, MinimiseAndRestorePauseAndResumeOnceAndForceOneFrame)
{
    const int depth = ClockPauseDepth();
    Send(msg::Size, platform::size_kind::Minimized, MakeLParam(0, 0));
    EXPECT_TRUE(m_App->IsMinimised());
    EXPECT_TRUE(m_App->IsMediaPaused());
    EXPECT_EQ(ClockPauseDepth(), depth + 1);
    // Minimising is a state, not a counter: if the repeated message paused again, the single
    // restore below would leave the clock stopped.
    Send(msg::Size, platform::size_kind::Minimized, MakeLParam(0, 0));
    EXPECT_EQ(ClockPauseDepth(), depth + 1) << "a second minimise pauses nothing more";

    const int draws = m_App->draws;
    m_App->Draw();
    EXPECT_EQ(m_App->draws, draws) << "nothing is drawn while minimised";

    Send(msg::Size, platform::size_kind::Restored, MakeLParam(1024, 768));
    EXPECT_FALSE(m_App->IsMinimised());
    EXPECT_FALSE(m_App->IsMediaPaused());
    EXPECT_EQ(ClockPauseDepth(), depth);
    m_App->Draw();
    EXPECT_EQ(m_App->draws, draws + 1);
    // Two minimise messages and one restore report exactly one change in each direction.
    EXPECT_EQ(m_App->activity, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationRun, DeactivationAndSessionLockFreezeTheGame)
{
    // One way to lose the game's activity: the message, the wParam that takes it away and the
    // wParam that gives it back.
    struct Case
    {
        std::uint32_t message;
        std::uintptr_t leave;
        std::uintptr_t back;
    };
    for (const Case& c : {Case{msg::ActivateApp, 0, 1},
                          Case{msg::SessionChange, platform::session::Lock, platform::session::Unlock}})
    {
        SCOPED_TRACE(c.message);
        // Taken anew in each round, so the second message is measured from the state the first one
        // left.
        const int depth = ClockPauseDepth();
        Send(c.message, c.leave);
        EXPECT_FALSE(m_App->IsRunning());
        EXPECT_TRUE(m_App->IsMediaPaused());
        EXPECT_EQ(ClockPauseDepth(), depth + 1);
        const int updates = m_App->updates;
        // The tick is still called here, as the loop would do, but it must return without reaching
        // Update.
        m_App->Tick();
        EXPECT_EQ(m_App->updates, updates) << "no frame runs while the game does not run";
        Send(c.message, c.back);
        EXPECT_TRUE(m_App->IsRunning());
        EXPECT_FALSE(m_App->IsMediaPaused());
        EXPECT_EQ(ClockPauseDepth(), depth);
    }
}

// Two reasons to pause overlap here, inactive and minimised. Restoring the window removes only the
// second, so media may resume only once activation removes the first as well.
TEST_F(ApplicationRun, RestoreWhileInactiveLeavesMediaPausedUntilActivation)
{
    Send(msg::ActivateApp, 0);
    Send(msg::Size, platform::size_kind::Minimized, MakeLParam(0, 0));
    Send(msg::Size, platform::size_kind::Restored, MakeLParam(1024, 768));
    EXPECT_TRUE(m_App->IsMediaPaused());
    Send(msg::ActivateApp, 1);
    EXPECT_FALSE(m_App->IsMediaPaused());
}

TEST_F(ApplicationRun, MaximiseIsAnsweredWithRestore)
{
    platform::Message queued;
    // Empties the queue first, so that the message peeked after the maximise is the one posted in
    // answer to it.
    while (platform::PeekMessage(queued))
    {
    }
    Send(msg::Size, platform::size_kind::Maximized, MakeLParam(1280, 800));
    ASSERT_TRUE(platform::PeekMessage(queued));
    EXPECT_EQ(queued.message, msg::SysCommand);
    EXPECT_EQ(queued.wParam, platform::sc::Restore);
    EXPECT_FALSE(m_App->IsMinimised());
}

TEST_F(ApplicationRun, AltMenuCommandIsSwallowed)
{
    Send(msg::SysCommand, platform::sc::KeyMenu);
    EXPECT_TRUE(m_Root->events.empty());
    EXPECT_TRUE(platform::IsWindow(m_System->GetWindowHandle()));
}

TEST_F(ApplicationRun, CtrlAltPTogglesPlaybackWhileCtrlPReachesTheRoot)
{
    // The window messages carry no modifiers in this case; the handler finds them in SDL's state,
    // and the root receives Ctrl as the value 2.
    SDL_SetModState(KMOD_LCTRL);
    Send(msg::KeyDown, platform::vk::Letter('P'));
    ASSERT_EQ(m_Root->events.size(), 1u);
    EXPECT_EQ(m_Root->events[0], (InputEvent{"key_down", 0, 0, 'P', 2, false}));
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());

    // OR-ing two enumerators gives an int in C++, so the result is cast back to SDL's type.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_LALT));
    // P and F1 are both playback switches under Ctrl+Alt: the first press starts playback, and the
    // same key stops it even while other real input is ignored.
    for (std::uint32_t key : {platform::vk::Letter('P'), platform::vk::F1})
    {
        EXPECT_EQ(Send(msg::KeyDown, key), 1);
        EXPECT_TRUE(CInputReplay::Instance().IsPlaying());
        // Cleared so that the check below speaks only about the Q key.
        m_Root->events.clear();
        Send(msg::KeyDown, platform::vk::Letter('Q'));
        EXPECT_TRUE(m_Root->events.empty()) << "real input is ignored while the playback runs";
        Send(msg::KeyDown, key);
        EXPECT_FALSE(CInputReplay::Instance().IsPlaying());
    }
}

TEST_F(ApplicationRun, WindowPointsReachTheRootInDesignSpaceInBothPasses)
{
    // 1024x768 shows the 1280x800 design area at 0.8 with 64-pixel bars above and below.
    Send(msg::LButtonDown, platform::mk::LButton, MakeLParam(512, 384));
    // Subtract the 64-pixel bar, then divide by 0.8: (512, 384) becomes (640, 400), and (0, 64) is
    // the design area's top left corner.
    Send(msg::LButtonUp, 0, MakeLParam(0, 64));
    // This point lies in the upper bar: x is 1000 / 0.8 = 1250, while y would be (20 - 64) / 0.8 =
    // -55 and is held at 0.
    Send(msg::MouseMove, 0, MakeLParam(1000, 20));
    // Each mouse event arrives twice, first with pass false and then with pass true, although the
    // root's handlers return true.
    const std::vector<InputEvent> expected = {
        {"down", 640, 400, 0, 0, false}, {"down", 640, 400, 0, 0, true}, {"up", 0, 0, 0, 0, false},
        {"up", 0, 0, 0, 0, true},       {"move", 1250, 0, 0, 0, false}, {"move", 1250, 0, 0, 0, true}};
    EXPECT_EQ(m_Root->events, expected);
}

TEST_F(ApplicationRun, DrawsTheLetterboxOverTheRoot)
{
    m_App->Draw();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    // Pixels are stored row by row; the mask drops the top byte, so only colour is compared.
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return pixels[y * width + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(512, 10), 0u);
    EXPECT_EQ(at(512, 63), 0u);
    EXPECT_EQ(at(512, 64), 0xFFFFFFu);
    // The picture fills rows 64 to 703, so the checks sit on both sides of each edge: 63 and 64,
    // then 703 and 704.
    EXPECT_EQ(at(512, 703), 0xFFFFFFu);
    EXPECT_EQ(at(512, 704), 0u);
    // The picture takes the window's full width, so a point near the left edge is white rather
    // than bar.
    EXPECT_EQ(at(5, 400), 0xFFFFFFu);
}

TEST_F(ApplicationRun, QuitsOnCloseAndEndsTheLoop)
{
    // The tick in SetUp has already been counted, so updates are measured from here.
    const int before = m_App->updates;
    m_App->onUpdate = [&](int update)
    {
        if (update - before == 3)
            platform::PostMessage(m_System->GetWindowHandle(), msg::Close, 0, 0);
    };
    m_App->Run();
    EXPECT_EQ(m_App->quits, 1);
    // Close is posted during the third update and handled later from the queue, so the exact
    // number of updates is left open.
    EXPECT_GE(m_App->updates - before, 3);
    EXPECT_TRUE(platform::IsWindow(m_System->GetWindowHandle())) << "closing leaves the window to Shutdown";
}

TEST(ApplicationLog, StartAndShutdownWriteTheirLinesInOrder)
{
    WriteGameXml("company=\"Log Co\" product=\"Logged\"");
    {
        // The inner scope destroys the application before the log is read; without it the "app
        // destroyed" line would not be there yet.
        core::CStandaloneApplicationWindows system(false);
        CTestApplication app;
        app.SetSystemIntegration(&system);
        app.GetRenderer().SetSourceSize(1280, 800);
        app.SetFrameRate(60);
        ASSERT_TRUE(app.Init());
        app.SetDisplayMode(false, true, 800, 600);
        app.onUpdate = [&](int update)
        {
            if (update == 2)
                app.Quit();
        };
        app.Run();
        app.Shutdown();
    }
    platform::StopVideo();
    const std::string log = ReadWholeFile(UserFolder("Log Co", "Logged") + "/log.hxlog");
    const char* lines[] = {"\\[app\\]\\[1\\]: app created", "\\[app\\]\\[1\\]: app init\\.\\.\\.",
                           "\\[app\\]\\[1\\]: app init complete\\.\\.\\.", "\\[app\\]\\[0\\]: shutdown\\.\\.\\.",
                           "\\[app\\]\\[1\\]: shutdown complete\\.\\.\\.", "\\[app\\]\\[1\\]: app destroyed"};
    // Each search starts behind the previous match, so a line that is present but out of order
    // fails as well. A line has to match with its time stamp, as in "[12:34:56:789][app][1]: app
    // created".
    std::size_t from = 0;
    for (const char* line : lines)
    {
        std::smatch match;
        const std::string rest = log.substr(from);
        ASSERT_TRUE(std::regex_search(rest, match, std::regex(std::string("\\[\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d\\]") + line + "\n")))
            << line << " missing after offset " << from << " in:\n"
            << log;
        from += static_cast<std::size_t>(match.position(0) + match.length(0));
    }
}

TEST(ApplicationLog, SecondInstanceLeavesTheRunningLogAlone)
{
    WriteGameXml("company=\"Log Co\" product=\"Twice\"");
    const std::string path = UserFolder("Log Co", "Twice") + "/log.hxlog";
    core::CStandaloneApplicationWindows system(false);
    CTestApplication first;
    first.SetSystemIntegration(&system);
    ASSERT_TRUE(first.Init());
    // Pushes buffered lines to disk, so the snapshot holds everything the first instance has
    // logged so far.
    CLog::Instance().Flush();
    const std::string before = ReadWholeFile(path);
    ASSERT_NE(before.find("app init complete..."), std::string::npos);

    // The same product started again in this process finds the lock held and stops at once.
    {
        core::CStandaloneApplicationWindows secondSystem(false);
        CTestApplication second;
        second.SetSystemIntegration(&secondSystem);
        EXPECT_FALSE(second.Init());
        // Shutdown is called even after a refused Init, and it must leave the first instance's log
        // alone too.
        second.Shutdown();
    }
    CLog::Instance().Flush();
    // rfind with position 0 can match only at the start, so this asks whether the old text is
    // still a prefix. The running instance may have added lines, but nothing before them may
    // change.
    EXPECT_EQ(ReadWholeFile(path).rfind(before, 0), 0u) << "the running instance's log was rewritten";
    first.Shutdown();
    platform::StopVideo();
}

struct TitleCase
{
    const char* settings;
    const char16_t* title;
};

class ApplicationTitle : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(ApplicationTitle, IsFormedFromProductAndVersion)
{
    WriteGameXml(GetParam().settings);
    // Construction alone forms the title; neither Init nor a window is needed.
    CTestApplication app;
    EXPECT_EQ(app.GetWindowTitle(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    GameXml, ApplicationTitle,
    ::testing::Values(TitleCase{"product=\"P\" version=\"203\"", u"P 2.3"},
                      TitleCase{"product=\"P\" version=\"203\" full_version=\"2.03 beta\"", u"P 2.03 beta"},
                      TitleCase{"product=\"Lake\" version=\"105\"", u"Lake 1.5"},
                      TitleCase{"product=\"P\" window_title=\"My Game\"", u"My Game"}, TitleCase{"", u" 0.0"}));

struct FolderCase
{
    const char* settings;
    const char* company; // the folder names the user folder is made of
    const char* product;
};

class ApplicationUserFolder : public ::testing::TestWithParam<FolderCase>
{
};

// Company and product name one folder each below the application-data folder, whatever they hold:
// a separator or a dot name never puts the player's files above or beside it.
TEST_P(ApplicationUserFolder, IsOneFolderForTheCompanyAndOneForTheProduct)
{
    WriteGameXml(GetParam().settings);
    // The constructor already creates the folder on disk, so no Init is needed before checking it.
    CTestApplication app;
    const std::string folder = UserFolder(GetParam().company, GetParam().product);
    EXPECT_EQ(WideToUtf8(app.GetUserFolder()), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

// Each separator becomes an underscore, so "Up/../.." turns into the single name "Up_.._..". A
// name that is only dots gets an underscore in front: ".." becomes "_..".
INSTANTIATE_TEST_SUITE_P(GameXml, ApplicationUserFolder,
                         ::testing::Values(FolderCase{"company=\"Test Co\" product=\"Lake\"", "Test Co",
                                                      "Lake"},
                                           FolderCase{"company=\"..\" product=\"..\"", "_..", "_.."},
                                           FolderCase{"company=\".\" product=\"Lake\"", "_.", "Lake"},
                                           FolderCase{"company=\"Up/../..\" product=\"/Lake\\Part 2\"",
                                                      "Up_.._..", "_Lake_Part 2"}));

TEST(ApplicationDefaults, MissingGameXmlKeepsTheDefaultIdentity)
{
    // Other cases may have left a "game.xml" in the shared working folder. Failing to remove one
    // that is not there does no harm, so the result is ignored.
    std::remove("game.xml");
    CTestApplication app;
    EXPECT_EQ(app.GetCompany(), u"Oxmere Tinhollow");
    EXPECT_TRUE(app.GetProduct().empty());
    EXPECT_EQ(app.GetWindowTitle(), u" 0.0");
    EXPECT_EQ(app.GetDebugLevel(), 0);
    int width = 0;
    int height = 0;
    // The size is available before Init and before a display mode is set, so these are the
    // built-in defaults.
    app.GetWindowSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}
} // namespace
} // namespace hx::test
