// Windows, screen metrics, the system cursor and the input state of the window layer, on whatever
// driver the test runs under (offscreen by default, X11 under Xvfb).

#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "engine/platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace hx::platform
{
namespace
{
// Answers 0 to whatever message it gets, so nothing these tests see can come from a window
// procedure. It exists because a window class has to be registered with one.
std::intptr_t NullProc(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t)
{
    return 0;
}

// Starts and stops the video layer around every test and registers the one window class they all
// create from, so no test relies on a window left by another.
class WindowServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Video has to be up before the class is registered and before any SDL call in a test. A
        // failed assertion here makes googletest skip the test body, though TearDown still runs.
        ASSERT_TRUE(StartVideo());
        ASSERT_TRUE(RegisterWindowClass("Services", cs::DoubleClicks, &NullProc));
    }
    void TearDown() override { StopVideo(); }
};

// Checks one window from both sides: through the layer's own handle and through the SDL window
// beneath it. The two handles must convert into each other without loss.
TEST_F(WindowServices, AWindowIsOpenGLCapableAtTheRequestedClientSize)
{
    WindowHandle window = CreateWindow("Services", u"Lake 1.5", ws::Popup | ws::Visible, {0, 0, 640, 480});
    ASSERT_NE(window, nullptr);
    auto* sdl = static_cast<SDL_Window*>(NativeHandle(window));
    ASSERT_NE(sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(FromNativeHandle(sdl), window);
    // A client rectangle is relative to itself, so its origin is 0,0 wherever the window lies on
    // the screen; only width and height carry information.
    Rect client = GetClientRect(window);
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
    EXPECT_EQ(GetWindowText(window), u"Lake 1.5");
    // The title goes in as UTF-16 and must reach SDL, which keeps titles as UTF-8, as well as come
    // back unchanged from GetWindowText.
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Lake 1.5");
}

TEST_F(WindowServices, StyleDecidesFrameAndResizing)
{
    WindowHandle window = CreateWindow("Services", u"", ws::Popup | ws::Visible, {0, 0, 200, 100});
    ASSERT_NE(window, nullptr);
    auto* sdl = static_cast<SDL_Window*>(NativeHandle(window));
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS, 0u);
    std::uint32_t windowed = ws::Popup | ws::Visible | ws::Caption | ws::SysMenu | ws::ThickFrame;
    ASSERT_TRUE(SetWindowStyle(window, windowed));
    // The style is read back exactly as set on every driver, even one that has no frame to show
    // for it.
    EXPECT_EQ(GetWindowStyle(window), windowed);
    // Headless drivers keep no frame to change; a display server does.
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11")
    {
        EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS, 0u);
        EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE, 0u);
    }
    DestroyWindow(window);
    // A destroyed handle is refused with false. The SDL pointer taken earlier is no longer valid
    // at this point either, so it must not be used below the destroy.
    EXPECT_FALSE(SetWindowStyle(window, windowed));
}

TEST_F(WindowServices, SetWindowPosMovesAndSizesUnlessTold)
{
    // The position read back serves as the reference instead of 10,20, because a window manager
    // may place a new window elsewhere.
    WindowHandle window = CreateWindow("Services", u"", ws::Popup | ws::Visible, {10, 20, 200, 100});
    ASSERT_NE(window, nullptr);
    Rect before = GetWindowRect(window);
    // NoMove makes the call ignore 500,500 and apply only 300 by 120, which is the client size.
    ASSERT_TRUE(SetWindowPos(window, ZOrder::NotTopmost, 500, 500, 300, 120, swp::NoMove));
    Rect sized = GetWindowRect(window);
    EXPECT_EQ(sized.x, before.x);
    EXPECT_EQ(sized.y, before.y);
    EXPECT_EQ(GetClientRect(window).width, 300);
    EXPECT_EQ(GetClientRect(window).height, 120);
    // The reverse case: NoSize ignores the zero size, so the width stays 300 while the window
    // moves to 0,0.
    ASSERT_TRUE(SetWindowPos(window, ZOrder::Topmost, 0, 0, 0, 0, swp::NoSize));
    EXPECT_EQ(GetWindowRect(window).x, 0);
    EXPECT_EQ(GetWindowRect(window).y, 0);
    EXPECT_EQ(GetClientRect(window).width, 300);
}

TEST_F(WindowServices, ClientAndScreenPointsMapBothWays)
{
    WindowHandle window = CreateWindow("Services", u"", ws::Popup | ws::Visible, {0, 0, 200, 100});
    ASSERT_NE(window, nullptr);
    SetWindowPos(window, ZOrder::NotTopmost, 30, 40, 0, 0, swp::NoSize);
    // Everything is measured from where the client origin really landed, not from 30,40, so the
    // test holds even if the display server shifts the window.
    Point origin = ClientToScreen(window, {0, 0});
    // A point outside the client area is mapped without clamping: 5,-6 becomes origin.x + 5,
    // origin.y - 6, and maps back to 5,-6.
    Point inside = ClientToScreen(window, {5, -6});
    EXPECT_EQ(inside.x, origin.x + 5);
    EXPECT_EQ(inside.y, origin.y - 6);
    Point back = ScreenToClient(window, inside);
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, -6);
}

TEST_F(WindowServices, AFramelessStyleNeedsNoRoomAroundTheClient)
{
    Rect rect{0, 0, 640, 480};
    // The rectangle is adjusted in place from client to outer size. A system menu without a
    // caption adds no frame, so 640 by 480 stays as it is.
    AdjustWindowRect(rect, ws::Popup | ws::SysMenu);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 640);
    EXPECT_EQ(rect.height, 480);
    // A captioned window is never smaller outside than inside.
    Rect framed{0, 0, 640, 480};
    AdjustWindowRect(framed, ws::Popup | ws::Caption);
    EXPECT_GE(framed.width, 640);
    EXPECT_GE(framed.height, 480);
    // A frame on the left pushes the outer edge to zero or below, since the client area keeps its
    // place.
    EXPECT_LE(framed.x, 0);
}

TEST_F(WindowServices, ScreenMetricsDescribeTheFirstDisplay)
{
    DisplayMode desktop = GetDesktopMode();
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_EQ(desktop.bitsPerPixel, 32);
    Rect work = GetWorkArea();
    EXPECT_GT(work.width, 0);
    EXPECT_LE(work.width, desktop.width);
    EXPECT_LE(work.height, desktop.height);
    // An empty mode list passes as well; only the modes that are reported must have a real size.
    for (const DisplayMode& mode : GetDisplayModes())
    {
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);
    }
    EXPECT_EQ(GetLogicalDpi(), 96);
    EXPECT_FALSE(HasDesktopWindowManager());
    SetProcessDpiAware();
    KeepDisplayAwake(true);
    // Keeping the display awake is the inverse of SDL's screen saver switch: true disables the
    // saver, false enables it again.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    KeepDisplayAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowServices, SystemCursorsByIdAndByName)
{
    struct CursorCase
    {
        const char16_t* name;
        bool known;
        std::uint32_t shown;
    };
    // Names match in any case and with or without the IDC_ prefix. Unknown and empty names return
    // false but still change the cursor, to the arrow.
    const CursorCase cases[] = {
        {u"IDC_HAND", true, cursor::Hand}, {u"ibeam", true, cursor::IBeam},
        {u"Wait", true, cursor::Wait},     {u"no_such_cursor", false, cursor::Arrow},
        {u"", false, cursor::Arrow},
    };
    for (const CursorCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // Cross is the expected result of no case, so a lookup that left the cursor untouched
        // would be noticed.
        SetSystemCursor(cursor::Cross);
        EXPECT_EQ(SetSystemCursorByName(c.name), c.known);
        EXPECT_EQ(GetSystemCursor(), c.shown);
    }
    // An id that matches no cursor also falls back to the arrow.
    SetSystemCursor(12345);
    EXPECT_EQ(GetSystemCursor(), cursor::Arrow);
    ShowSystemCursor(false);
    EXPECT_FALSE(IsSystemCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowSystemCursor(true);
    EXPECT_TRUE(IsSystemCursorShown());
}

TEST_F(WindowServices, CaptureBelongsToOneLiveWindow)
{
    WindowHandle window = CreateWindow("Services", u"", ws::Popup | ws::Visible, {0, 0, 100, 100});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(window);
    EXPECT_EQ(GetCapture(), window);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    // Capturing with a null window is accepted and leaves no window holding the capture.
    SetCapture(nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowServices, AsynchronousStateOfTheModifiers)
{
    // Setting SDL's modifier state directly needs no key events. Either side of the keyboard
    // counts: left Shift reads as Shift, right Control as Control, left Alt as Menu.
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_TRUE(IsKeyDown(vk::Shift));
    EXPECT_FALSE(IsKeyDown(vk::Control));
    SDL_SetModState(SDL_Keymod(KMOD_RCTRL | KMOD_LALT));
    EXPECT_FALSE(IsKeyDown(vk::Shift));
    EXPECT_TRUE(IsKeyDown(vk::Control));
    EXPECT_TRUE(IsKeyDown(vk::Menu));
    // Clears the modifiers again, since SDL keeps this state until it is changed.
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(IsKeyDown(vk::Menu));
    EXPECT_FALSE(IsKeyDown('Q'));
}

TEST_F(WindowServices, ThePointerFollowsMovesAndWarps)
{
    WindowHandle window = CreateWindow("Services", u"", ws::Popup | ws::Visible, {0, 0, 200, 200});
    ASSERT_NE(window, nullptr);
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver == "offscreen" || driver == "dummy";
    if (headless)
    {
        // Only headless drivers are asked to report a warp at once; a display server may answer
        // late.
        SetCursorPos({77, 88});
        EXPECT_EQ(GetCursorPos().x, 77);
        EXPECT_EQ(GetCursorPos().y, 88);
    }
    // A display server may report its own pointer late (X11 only after some events); a window's
    // own pointer events decide where the pointer is, so it is drawn where the presses land.
    const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(NativeHandle(window)));
    // Drains the queue and discards the messages. Fetching them is what lets the layer take in the
    // pointer position of each pushed event.
    const auto pump = []
    {
        Message message;
        while (PeekMessage(message))
        {
        }
    };
    const struct
    {
        Uint32 type;
        // The button press lies at a place no motion led to, so a press alone must move the
        // pointer too.
        int x, y;
    } events[] = {{SDL_MOUSEMOTION, 15, 25}, {SDL_MOUSEBUTTONDOWN, 40, 60}, {SDL_MOUSEMOTION, 190, 5}};
    for (const auto& sent : events)
    {
        SDL_Event event{};
        event.type = sent.type;
        if (sent.type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = id;
            event.motion.x = sent.x;
            event.motion.y = sent.y;
        }
        else
        {
            event.button.windowID = id;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            event.button.x = sent.x;
            event.button.y = sent.y;
        }
        SDL_PushEvent(&event);
        pump();
        // Event coordinates are relative to the client, while GetCursorPos answers in screen
        // coordinates, hence the conversion before comparing.
        const Point expected = ClientToScreen(window, {sent.x, sent.y});
        EXPECT_EQ(GetCursorPos().x, expected.x) << sent.x << ", " << sent.y;
        EXPECT_EQ(GetCursorPos().y, expected.y) << sent.x << ", " << sent.y;
    }
    if (headless)
        return;
    // Once it has left our windows the pointer is the display server's again.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.windowID = id;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    pump();
    Point global;
    SDL_GetGlobalMouseState(&global.x, &global.y);
    EXPECT_EQ(GetCursorPos().x, global.x);
    EXPECT_EQ(GetCursorPos().y, global.y);
}
} // namespace
} // namespace hx::platform
