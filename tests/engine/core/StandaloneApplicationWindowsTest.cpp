// The desktop system integration on the real window layer (SDL's offscreen driver by default):
// the loop's pass order, the window procedure's table, the main window's styles and places, the
// cursor description.

#include "engine/core/StandaloneApplicationWindows.h"

#include "tests/engine/core/RecordingHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace hx::core
{
namespace
{
using namespace hx::platform;
using test::CRecordingHost;

// Each test gets its own system object and a recording host built on it. The host's log is the
// main evidence: M stands for a message handed to the application, T for a tick and D for a drawn
// frame, in the order they happened.
class StandaloneApplicationWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_System = std::make_unique<CStandaloneApplicationWindows>(false);
        m_Host = std::make_unique<CRecordingHost>(*m_System);
        // The window class has to be registered before CreateOrRestyleWindow can make the main
        // window, so no test goes on when this fails.
        ASSERT_TRUE(m_System->Init());
    }
    void TearDown() override
    {
        // The order matters: the window goes while the host can still take the messages its end
        // may cause, the host goes before the system object it was built on, and the video layer
        // stops last. Some tests get here with no window open, so DestroyMainWindow has to accept
        // that.
        m_System->DestroyMainWindow();
        m_Host.reset();
        m_System.reset();
        StopVideo();
    }

    // Creates the main window and handles whatever the desktop sent on creation, so a test starts
    // from an empty queue and an empty log.
    WindowHandle OpenWindow(int width = 640, int height = 480)
    {
        // This is EXPECT and not ASSERT because the fatal form returns without a value and does
        // not compile in a function that returns a handle.
        EXPECT_TRUE(m_System->CreateOrRestyleWindow(false, true, width, height));
        Drain();
        return m_System->GetWindowHandle();
    }
    void Drain()
    {
        Message message;
        while (PeekMessage(message))
        {
            DispatchMessage(message);
        }
        // The records are cleared after the queue is empty, since dispatching the leftovers writes
        // to them.
        m_Host->log.clear();
        m_Host->messages.clear();
        m_Host->refreshes.clear();
    }
    static Point Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    std::unique_ptr<CStandaloneApplicationWindows> m_System;
    std::unique_ptr<CRecordingHost> m_Host;
};

TEST_F(StandaloneApplicationWindows, EachPassTakesAtMostOneMessageThenOneTickAndOneDraw)
{
    WindowHandle window = OpenWindow();
    for (int key : {'A', 'B', 'C'})
    {
        PostMessage(window, msg::KeyDown, std::uintptr_t(key), 0);
    }
    // The loop has no end of its own here, so every test that runs it needs a tick or a message
    // that stops it.
    m_Host->onTick = [&](int tick)
    {
        if (tick == 5)
        {
            m_System->Quit();
        }
    };
    m_System->Run();
    // Three passes find a key (MTD each) and the last two find the queue empty (TD each). Quit is
    // called in the fifth tick, yet that pass still draws, hence the final D.
    EXPECT_EQ(m_Host->log, "MTDMTDMTDTDTD");
    ASSERT_EQ(m_Host->messages.size(), 3u);
    EXPECT_EQ(m_Host->messages[0].wParam, std::uintptr_t('A'));
    EXPECT_EQ(m_Host->messages[2].wParam, std::uintptr_t('C'));
}

// A fast mouse sends several moves each frame while the loop takes one message a pass: the
// moves must merge, or a key waits behind seconds of them and the lag keeps growing.
TEST_F(StandaloneApplicationWindows, AKeyAfterTwoSecondsOfFastMovesIsHandledWithinTwoFrames)
{
    WindowHandle window = OpenWindow();
    const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(NativeHandle(window)));
    constexpr int kMovesPerFrame = 8; // a 500 Hz mouse at 60 frames a second
    constexpr int kKeyFrame = 120;    // two seconds of movement
    // The loop runs on for 30 frames after the key, so a late key shows up as a measured delay and
    // not just as a missing one.
    constexpr int kLastFrame = kKeyFrame + 30;
    auto move = [&](int frame, int step)
    {
        // The frame that sent a move is its x, so its age can be read off when it is handled.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.x = frame;
        // The step is carried in y as 1 to 8, so the newest move of a frame is the one whose y
        // equals kMovesPerFrame.
        event.motion.y = 1 + step;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    auto key = [&](bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_k;
        event.key.keysym.scancode = SDL_SCANCODE_K;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    m_Host->onTick = [&](int tick)
    {
        for (int step = 0; step < kMovesPerFrame; ++step)
        {
            move(tick, step);
        }
        // The key is pushed behind the eight moves of its own frame. Without merging, each pass
        // would add eight moves and take one, leaving about 7 * 120 = 840 messages ahead of the
        // key and as many passes before it is handled.
        if (tick == kKeyFrame)
        {
            key(true);
        }
        if (tick == kKeyFrame + 1)
        {
            key(false);
        }
        if (tick == kLastFrame)
        {
            m_System->Quit();
        }
    };
    int keyDownTicks = -1;
    int oldestMove = 0;
    int lastMoveFrame = -1;
    int outOfOrder = 0;
    int notNewest = 0;
    m_Host->onMessage = [&](Message& m)
    {
        // Only the first key down counts; the test against a negative value keeps a later one from
        // overwriting the measured tick.
        if (m.message == msg::KeyDown && m.wParam == std::uintptr_t('K') && keyDownTicks < 0)
        {
            keyDownTicks = m_Host->ticks;
        }
        if (m.message == msg::MouseMove)
        {
            const int frame = SignedLow(std::uintptr_t(m.lParam));
            // The age of a move is the tick count at its handling less the frame stored in its x.
            // The largest age is kept, so one late move is enough to fail the test.
            oldestMove = std::max(oldestMove, m_Host->ticks - frame);
            outOfOrder += frame < lastMoveFrame ? 1 : 0;
            lastMoveFrame = frame;
            notNewest += SignedHigh(std::uintptr_t(m.lParam)) != kMovesPerFrame ? 1 : 0;
        }
        // Returning false records the message but leaves it unanswered, so the default processing
        // still gets it.
        return false;
    };
    m_System->Run();
    // This has to come first and be fatal: with the start value -1 the next check would compute
    // -121 and pass although no key came.
    ASSERT_GE(keyDownTicks, 0) << "the key never arrived";
    EXPECT_LE(keyDownTicks - kKeyFrame, 1) << "frames between the key and its handling";
    EXPECT_LE(oldestMove, 1) << "frames a handled move had waited";
    EXPECT_EQ(outOfOrder, 0) << "moves come out in the order they were made";
    EXPECT_EQ(notNewest, 0) << "moves handled that a newer one of their frame should have replaced";
    // Without this the three checks above would also hold if no move had been handled at all. The
    // last handled move must come from frame 148 or later.
    EXPECT_GE(lastMoveFrame, kLastFrame - 2);
}

TEST_F(StandaloneApplicationWindows, AQuitHandledInAMessageSkipsTheFrameAndIsFinal)
{
    WindowHandle window = OpenWindow();
    m_Host->onMessage = [&](Message& m)
    {
        if (m.message == msg::Close)
        {
            m_System->Quit();
        }
        return false;
    };
    PostMessage(window, msg::Close, 0, 0);
    m_System->Run();
    // A quit made while a message is handled ends the pass right there, with neither T nor D,
    // unlike a quit made in a tick, which still gets its draw.
    EXPECT_EQ(m_Host->log, "M");
    // The default processing of the close left the window alone; only the shutdown destroys it.
    EXPECT_TRUE(IsWindow(window));
    // The quit is not used up by the loop it ended: a later outer or nested loop returns without
    // taking a message or ticking.
    m_System->Run();
    m_System->RunNested();
    EXPECT_EQ(m_Host->log, "M");
}

TEST_F(StandaloneApplicationWindows, StopLoopEndsOnlyTheInnermostLoopOnce)
{
    OpenWindow();
    m_Host->onTick = [&](int tick)
    {
        if (tick == 1)
        {
            m_System->RunNested();
        }
        if (tick == 3)
        {
            // Tick 3 happens inside the nested loop, so the stop must end that one and leave the
            // outer loop running.
            m_System->StopLoop();
        }
        if (tick == 4)
        {
            m_System->Quit();
        }
    };
    m_System->Run();
    // Tick 1 runs a nested loop of ticks 2 and 3; the outer loop then goes on to tick 4.
    EXPECT_EQ(m_Host->log, "TTDTDDTD");
}

TEST_F(StandaloneApplicationWindows, AStopRequestedBeforeALoopEndsItAtOnce)
{
    OpenWindow();
    // With no loop running the request is kept for the next one. The nested loop uses it up before
    // its first pass, so the Run that follows is not affected and gets to its tick.
    m_System->StopLoop();
    m_System->RunNested();
    EXPECT_EQ(m_Host->log, "");
    m_Host->onTick = [&](int) { m_System->Quit(); };
    m_System->Run();
    EXPECT_EQ(m_Host->log, "TD");
}

TEST_F(StandaloneApplicationWindows, NestedMessagesEachReadTheirOwnRecordAtAnyDepth)
{
    WindowHandle window = OpenWindow();
    constexpr std::uintptr_t kDepth = 400; // deeper than a fixed stack of 256 would hold
    std::size_t deepest = 0;
    m_Host->onMessage = [&](Message& m)
    {
        if (m.message != msg::KeyDown)
        {
            return false;
        }
        // The reference is held while up to 400 deeper messages are handled, so the records must
        // not move in memory when more are added.
        Message& mine = m_System->GetCurrentMessage();
        deepest = std::max(deepest, m_System->GetMessageDepth());
        if (mine.wParam < kDepth)
        {
            // Each handler sends the next number from inside itself, so the depth grows by one per
            // call until wParam reaches kDepth.
            std::intptr_t inner = SendMessage(window, msg::KeyDown, mine.wParam + 1, 0);
            EXPECT_EQ(inner, std::intptr_t(mine.wParam + 1));
        }
        // Once the inner message has returned, the current record must again be this one, at the
        // same address and not an equal copy.
        EXPECT_EQ(&m_System->GetCurrentMessage(), &mine);
        mine.result = std::intptr_t(mine.wParam);
        // Returning true marks the message as answered, and the result stored in the record is
        // what SendMessage gives back to the level above.
        return true;
    };
    EXPECT_EQ(SendMessage(window, msg::KeyDown, 0, 0), 0);
    // The numbers 0 to 400 are all open at once at the deepest point, which makes 401 levels.
    EXPECT_EQ(deepest, kDepth + 1);
    EXPECT_EQ(m_System->GetMessageDepth(), 0u);
}

TEST_F(StandaloneApplicationWindows, MessagesForOtherWindowsNeverReachTheApplication)
{
    // Before the main window exists every message is another window's.
    EXPECT_EQ(m_System->HandleMessage(nullptr, msg::KeyDown, 'A', 0), 0);
    OpenWindow();
    m_System->HandleMessage(nullptr, msg::Close, 0, 0);
    // OpenWindow emptied the records, so these checks cover the close sent after it. A null handle
    // is not the main window, and its message must leave no trace at the host.
    EXPECT_TRUE(m_Host->messages.empty());
    EXPECT_EQ(m_Host->log, "");
}

TEST_F(StandaloneApplicationWindows, TheProcedureAnswersPaintAndTheFrameMessagesItself)
{
    WindowHandle window = OpenWindow();
    // The result is what SendMessage returns and the log is what reached the host. An empty log
    // means that the procedure answered without asking the application.
    struct ProcCase
    {
        const char* name;
        std::uint32_t message;
        std::intptr_t result;
        const char* log;
    };
    const ProcCase cases[] = {
        {"paint draws a frame", msg::Paint, 0, "D"},
        {"background is never erased", msg::EraseBackground, 1, ""},
        {"size limits stay the window's", msg::GetMinMaxInfo, 1, ""},
        {"anything else goes to the application", msg::MouseMove, 0, "M"},
        {"so does a session notice, which only tests send here", msg::SessionChange, 0, "M"},
    };
    for (const ProcCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Host->log.clear();
        EXPECT_EQ(SendMessage(window, c.message, 0, 0), c.result);
        EXPECT_EQ(m_Host->log, c.log);
    }
}

TEST_F(StandaloneApplicationWindows, ADesktopChangeRefreshesOnlyWhenItDiffersFromTheRenderersMode)
{
    WindowHandle window = OpenWindow();
    struct DisplayCase
    {
        const char* name;
        std::uintptr_t bits;
        int width;
        int height;
        // One entry is expected for each refresh asked of the host, and none when the mode is the
        // same. In these cases the value follows the new depth: true for 32 bits, false for 16.
        std::vector<bool> refreshes;
    };
    const DisplayCase cases[] = {
        {"the renderer's own mode", 32, 1024, 768, {}},
        {"another size", 32, 1280, 1024, {true}},
        {"another depth", 16, 1024, 768, {false}},
    };
    for (const DisplayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Host->refreshes.clear();
        m_Host->log.clear();
        // The depth travels in wParam and the new size in lParam, width in the low half and height
        // in the high half. The answer is 1 whether or not a refresh follows.
        EXPECT_EQ(SendMessage(window, msg::DisplayChange, c.bits, MakeLParam(c.width, c.height)), 1);
        EXPECT_EQ(m_Host->refreshes, c.refreshes);
        EXPECT_EQ(m_Host->log, "");
    }
}

TEST_F(StandaloneApplicationWindows, SettingsChangesRefreshAWindowedRendererOnly)
{
    WindowHandle window = OpenWindow();
    // With colour32 off the refresh below is expected to carry false, so the value has to follow
    // the renderer's mode and cannot be a fixed true.
    m_Host->mode.colour32 = false;
    for (std::uint32_t message : {msg::SettingsChange, msg::CompositionChange})
    {
        SCOPED_TRACE(message);
        m_Host->mode.fullScreen = false;
        m_Host->refreshes.clear();
        m_Host->log.clear();
        EXPECT_EQ(SendMessage(window, message, 0, 0), 1);
        EXPECT_EQ(m_Host->refreshes, std::vector<bool>{false});
        EXPECT_EQ(m_Host->log, "");
        // In full screen the same message is not the procedure's business: no refresh, and it goes
        // on to the application, which shows as an M and the result 0.
        m_Host->mode.fullScreen = true;
        m_Host->refreshes.clear();
        EXPECT_EQ(SendMessage(window, message, 0, 0), 0);
        EXPECT_TRUE(m_Host->refreshes.empty());
        EXPECT_EQ(m_Host->log, "M");
    }
}

TEST_F(StandaloneApplicationWindows, TheWindowedWindowIsCentredInTheWorkAreaWithItsTitle)
{
    WindowHandle window = OpenWindow(640, 480);
    ASSERT_NE(window, nullptr);
    Rect client = m_System->GetClientRect();
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
    std::uint32_t style = GetWindowStyle(window);
    EXPECT_NE(style & ws::Caption, 0u);
    EXPECT_NE(style & ws::MinimizeBox, 0u);
    // The fixture builds the system object with false, so neither sizing style may be set; the
    // test with true expects both.
    EXPECT_EQ(style & (ws::ThickFrame | ws::MaximizeBox), 0u);
    EXPECT_EQ(GetWindowText(window), u"Lake 1.5");
    Rect outer = GetWindowRect(window);
    Rect work = platform::GetWorkArea();
    // The outer rectangle with its frame is centred, not the client area. The halves are taken
    // separately, which matters for odd sizes: a work width of 1280 and an outer width of 641 give
    // 640 - 320 = 320, while (1280 - 641) / 2 would give 319.
    EXPECT_EQ(outer.x, work.x + work.width / 2 - outer.width / 2);
    EXPECT_EQ(outer.y, work.y + work.height / 2 - outer.height / 2);
}

TEST_F(StandaloneApplicationWindows, FullScreenSitsAtTheOriginAndWindowedComesBackCentred)
{
    WindowHandle window = OpenWindow(640, 480);
    Rect work = platform::GetWorkArea();
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(true, true, 800, 600));
    // The existing window is restyled, not replaced, so handles kept elsewhere stay valid across
    // the switch.
    EXPECT_EQ(m_System->GetWindowHandle(), window);
    Rect full = GetWindowRect(window);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(m_System->GetClientRect().width, 800);
    EXPECT_EQ(m_System->GetClientRect().height, 600);
    EXPECT_EQ(GetWindowStyle(window) & ws::Caption, 0u);
    // The host reports full screen before the window goes back, so the next call is a return from
    // full screen and centres the window. A windowed size change would keep the corner.
    m_Host->mode.fullScreen = true;
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 320, 200));
    Rect back = GetWindowRect(window);
    EXPECT_EQ(back.x, work.x + work.width / 2 - back.width / 2);
    EXPECT_EQ(back.y, work.y + work.height / 2 - back.height / 2);
    EXPECT_EQ(m_System->GetClientRect().width, 320);
}

TEST_F(StandaloneApplicationWindows, AWindowedSizeChangeKeepsTheTopLeftCorner)
{
    WindowHandle window = OpenWindow(640, 480);
    Rect before = GetWindowRect(window);
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 300, 200));
    Rect after = GetWindowRect(window);
    // The window shrinks from 640x480 to 300x200 without being centred again, so it stays where
    // the player put it.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(m_System->GetClientRect().width, 300);
    EXPECT_EQ(m_System->GetClientRect().height, 200);
}

TEST_F(StandaloneApplicationWindows, TheResizableStyleAddsAFrameAndAMaximiseBox)
{
    // No window was made yet, so the class of the first object is still registered.
    UnregisterWindowClass(CStandaloneApplicationWindows::kWindowClassName);
    // The host was built on the old system object, so it has to go before that object is replaced.
    m_Host.reset();
    // The new object is built before the assignment destroys the old one. Init waits until only
    // the new one is left.
    m_System = std::make_unique<CStandaloneApplicationWindows>(true);
    m_Host = std::make_unique<CRecordingHost>(*m_System);
    ASSERT_TRUE(m_System->Init());
    WindowHandle window = OpenWindow();
    // Comparing with the full mask demands both bits; a plain test for non-zero would pass with
    // one of them.
    EXPECT_EQ(GetWindowStyle(window) & (ws::ThickFrame | ws::MaximizeBox), ws::ThickFrame | ws::MaximizeBox);
}

TEST_F(StandaloneApplicationWindows, ScreenAndWorkAreaAreTheDesktops)
{
    int width = 0, height = 0;
    EXPECT_TRUE(m_System->GetScreenSize(width, height));
    EXPECT_EQ(width, GetDesktopMode().width);
    EXPECT_EQ(height, GetDesktopMode().height);
    Rect work = m_System->GetWorkArea();
    EXPECT_EQ(work.x, 0);
    EXPECT_EQ(work.y, 0);
    EXPECT_EQ(work.width, platform::GetWorkArea().width);
    Rect rect{0, 0, 640, 480};
    m_System->AdjustRect(rect);
    // The bounds are not strict because the frame's thickness depends on the desktop and may be
    // zero.
    EXPECT_GE(rect.width, 640);
    EXPECT_GE(rect.height, 480);
}

TEST_F(StandaloneApplicationWindows, PointsMapThroughTheMainWindow)
{
    WindowHandle window = OpenWindow();
    Point point{3, 4};
    m_System->ClientToScreen(point);
    Point expected = platform::ClientToScreen(window, {3, 4});
    EXPECT_EQ(point.x, expected.x);
    EXPECT_EQ(point.y, expected.y);
    // The point is changed in place, so mapping it back must give exactly the client position it
    // started from.
    m_System->ScreenToClient(point);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);
}

TEST_F(StandaloneApplicationWindows, TheCursorNameWinsOverItsIdAndHidingShowsNone)
{
    EXPECT_TRUE(m_System->IsCursorShown());
    EXPECT_EQ(m_System->GetCursorDescription().systemCursor, cursor::Arrow);
    CursorDescription hand;
    hand.systemCursor = cursor::Hand;
    m_System->SetCursorDescription(hand, true);
    EXPECT_EQ(GetSystemCursor(), cursor::Hand);
    CursorDescription named;
    // The id stays at Hand on purpose: if the id won over the name, the cursor after ShowCursor
    // would still be Hand and not IBeam.
    named.systemCursor = cursor::Hand;
    named.name.Set(u"IDC_IBEAM");
    // Stored without showing: the shown cursor stays until the next ShowCursor.
    m_System->SetCursorDescription(named, false);
    EXPECT_EQ(GetSystemCursor(), cursor::Hand);
    EXPECT_EQ(m_System->GetCursorDescription().name.View(), u"IDC_IBEAM");
    m_System->ShowCursor(true);
    EXPECT_EQ(GetSystemCursor(), cursor::IBeam);
    // Both the system object's own flag and the platform's state have to follow, so the two are
    // checked separately.
    m_System->ShowCursor(false);
    EXPECT_FALSE(m_System->IsCursorShown());
    EXPECT_FALSE(IsSystemCursorShown());
    m_System->ShowCursor(true);
    EXPECT_TRUE(IsSystemCursorShown());
}

TEST_F(StandaloneApplicationWindows, TheWindowClassIsRegisteredOnce)
{
    WindowHandle window = OpenWindow();
    {
        CStandaloneApplicationWindows second(false);
        // The class name is still taken by the fixture's object, and the second registration must
        // be refused, not shared.
        EXPECT_FALSE(second.Init());
    }
    // The short-lived second object gave the window procedure back to the first.
    SendMessage(window, msg::MouseMove, 0, 0);
    // The M is in the first object's host, which shows that messages for its window still find
    // their way there.
    EXPECT_EQ(m_Host->log, "M");
}

TEST_F(StandaloneApplicationWindows, DestroyingTheMainWindowForgetsTheClass)
{
    WindowHandle window = OpenWindow();
    m_System->DestroyMainWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(m_System->GetWindowHandle(), nullptr);
    // The class is free again for a new start.
    EXPECT_TRUE(m_System->Init());
    // No window exists at this point, and TearDown makes the same call once more, so repeating it
    // must do no harm.
    m_System->DestroyMainWindow();
}

TEST_F(StandaloneApplicationWindows, ARestoreCommandPostedByTheApplicationIsCarriedOut)
{
    WindowHandle window = OpenWindow();
    // The application answers a maximise with a restore; the default processing performs it.
    PostMessage(window, msg::SysCommand, sc::Restore, 0);
    Message message;
    ASSERT_TRUE(PeekMessage(message));
    DispatchMessage(message);
    // The command is offered to the application first, and the default processing acts on it
    // because the host left it unanswered.
    EXPECT_EQ(m_Host->log, "M");
    EXPECT_FALSE(IsMinimized(window));
}

TEST_F(StandaloneApplicationWindows, WithoutAProductTheSingleInstanceCheckIsSkipped)
{
    // The host has no product name unless a test sets one. The check then passes each time, and
    // the notification message stays 0.
    EXPECT_TRUE(m_System->CheckSingleInstance());
    EXPECT_EQ(m_System->GetNotificationMessage(), 0u);
    EXPECT_TRUE(m_System->CheckSingleInstance());
}
} // namespace
} // namespace hx::core
