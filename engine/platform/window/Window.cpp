/*
 * Gives the engine a Windows-style window and message interface on top of SDL. PeekMessage first
 * gathers signals, broadcasts from other processes, desktop changes and SDL events into two
 * queues, then hands out one record; DispatchMessage passes it to the window procedure registered
 * for the window's class. A single State object holds the windows, classes, queues, listeners and
 * pointer data that the functions share. A class has to be registered before a window of it is
 * created, and window handles are checked against the list of live windows before use. Video
 * starts on first need.
 */
#include "engine/platform/window/Window.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/window/BroadcastChannel.h"
#include "engine/platform/window/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace hx::platform
{
// The object behind a WindowHandle: the handle is its address. State::windows owns it, and
// DestroyWindow frees it, after which the handle is dead.
struct NativeWindowObject
{
    SDL_Window* sdl = nullptr;
    // SDL events name their window by this number; FindById turns it back into the object.
    Uint32 id = 0;
    std::string className;
    std::uint32_t style = 0;
    WString caption;
    // These two flags follow SDL's window events, and ShowWindow clears both on a restore. They
    // choose the size kind that a later size change is reported with.
    bool minimized = false;
    bool maximized = false;
};

namespace
{
// What a class name stands for: the procedure that receives the messages of its windows and the
// style bits, of which TranslateButton reads the double-click one.
struct WindowClass
{
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
};

// The frame a captioned window gets from the desktop, learnt from the first one shown.
struct Frame
{
    // Thickness of each side. All four stay zero until LearnFrame gets a real answer, so until
    // then outer and client rectangles are equal.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Everything the functions here share. No lock guards it, so the window functions have to be
// called from one thread.
struct State
{
    bool videoStarted = false;
    std::map<std::string, WindowClass, std::less<>> classes;
    std::vector<std::unique_ptr<NativeWindowObject>> windows;
    // Records from PostMessage and PostToAll; PeekMessage empties this queue before it looks at
    // the input queue.
    std::deque<Message> posted;
    // Records translated from SDL events, in the order SDL delivered them.
    std::deque<Message> input;
    // Name to message number. Numbers are derived from the size of this map, so erasing an entry
    // would hand out a number twice.
    std::map<std::string, std::uint32_t, std::less<>> registered;
    // Keyed by the registered message number, which lets DispatchMessage find the listener that
    // has senders waiting.
    std::map<std::uint32_t, std::unique_ptr<detail::CBroadcastListener>> listeners;
    WindowHandle capture = nullptr;
    WindowHandle foreground = nullptr;
    // Last known pointer position in screen coordinates, written by pointer events and by
    // SetCursorPos.
    Point virtualCursor;
    // The pointer's events go to one of our windows: the position they carry is the pointer's. A
    // display server's global pointer state may lag behind them (X11 refreshes it on some events
    // only), and the pointer must be drawn where the presses land.
    bool pointerInWindow = false;
    bool cursorShown = true;
    std::uint32_t cursorId = cursor::Arrow;
    std::map<int, SDL_Cursor*> sdlCursors;
    std::uint32_t buttons = 0; // mk:: button bits held, from the button events
    DisplayMode desktop;
    Frame frame;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// units are constructed.
State& S()
{
    static State state;
    return state;
}

// Set from signal handlers, read by the pump; nothing else is safe to do there.
volatile std::sig_atomic_t g_TerminateRequested = 0;
volatile std::sig_atomic_t g_InterruptRequested = 0;

extern "C" void OnTerminateSignal(int)
{
    g_TerminateRequested = 1;
}
extern "C" void OnInterruptSignal(int)
{
    g_InterruptRequested = 1;
}

// Null when the window is already gone, as SDL may still hold events for it; the translators drop
// such events.
NativeWindowObject* FindById(Uint32 id)
{
    for (auto& window : S().windows)
    {
        if (window->id == id)
        {
            return window.get();
        }
    }
    return nullptr;
}

// Reads through the handle, so the caller must know that the window is alive. The pointer stays
// good until the class is erased, since map entries do not move.
const WindowClass* ClassOf(WindowHandle window)
{
    auto found = S().classes.find(window->className);
    return found == S().classes.end() ? nullptr : &found->second;
}

// Windows without a caption are created borderless, so they get a frame of zeros.
Frame FrameOf(std::uint32_t style)
{
    return (style & ws::Caption) != 0 ? S().frame : Frame{};
}

// An answer of four zeros is ignored, so a frame learnt earlier survives a desktop that has not
// decorated this window yet. SDL returns top, left, bottom, right, while Frame is stored as left,
// top, right, bottom.
void LearnFrame(SDL_Window* window)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0)
    {
        S().frame = {left, top, right, bottom};
    }
}

// The "offscreen" and "dummy" drivers have no real pointer to ask or move; for them the position
// lives in State::virtualCursor alone.
bool DriverHasGlobalMouse()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
    {
        return false;
    }
    std::string name(driver);
    return name != "offscreen" && name != "dummy";
}

void QueueInput(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::deque<Message>& input = S().input;
    // As on the desktop, a move nobody has read yet takes the newest position instead of queueing
    // behind it, so a fast mouse cannot push keys and clicks frames back. Only the last record
    // merges: a move before a press or a key keeps the position it had then.
    if (message == msg::MouseMove && !input.empty() && input.back().message == msg::MouseMove &&
        input.back().window == window)
    {
        // Unread moves to (10, 10) and then (12, 11) leave one record at (12, 11). With a press
        // between them all three records stay.
        input.back().wParam = wParam;
        input.back().lParam = lParam;
        return;
    }
    input.push_back({window, message, wParam, lParam, 0});
}

// Queues one record per window. With no window open nothing is queued and the message is lost,
// which is why PollBroadcasts checks for that case first.
void PostToAll(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    for (auto& window : S().windows)
    {
        S().posted.push_back({window.get(), message, wParam, lParam, 0});
    }
}

// SDL's maximized and restored events carry no size, so it is asked for here and packed as width
// in the low half and height in the high half.
std::intptr_t ClientSizeParam(NativeWindowObject* window)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return MakeLParam(width, height);
}

// ---- Keys ----

std::uint32_t VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode)
{
    // The key's meaning in the current layout is tried first and its position on the keyboard
    // last. SDLK_c is two past SDLK_a, giving 0x41 + 2 = 0x43.
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return vk::LetterA + std::uint32_t(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return vk::Digit0 + std::uint32_t(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return vk::F1 + std::uint32_t(key - SDLK_F1);
    }
    switch (key)
    {
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::Prior;
    case SDLK_PAGEDOWN:
        return vk::Next;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_SLASH:
        return vk::OemSlash;
    case SDLK_MINUS:
        return vk::OemMinus;
    case SDLK_EQUALS:
        return vk::OemPlus;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::Menu;
    default:
        break;
    }
    // Layouts whose letter keys type other scripts still give the Latin codes by key position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        return vk::LetterA + std::uint32_t(scancode - SDL_SCANCODE_A);
    }
    // SDL numbers the digit row 1 to 9 and then 0, so zero needs its own test. On a layout whose
    // first digit key types "&", that key still gives 0x30 + 1 = 0x31.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    {
        return vk::Digit0 + 1 + std::uint32_t(scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0)
    {
        return vk::Digit0;
    }
    // Zero means the key has no code here; TranslateKey then queues nothing.
    return 0;
}

// The modifier a key is itself, so that its own press and release count it as held, as the
// Windows rules do (Alt pressed alone is a system key, and so is its release).
Uint16 OwnModifier(std::uint32_t virtualKey)
{
    switch (virtualKey)
    {
    case vk::Shift:
        return KMOD_SHIFT;
    case vk::Control:
        return KMOD_CTRL;
    case vk::Menu:
        return KMOD_ALT;
    default:
        return 0;
    }
}

// Turns one SDL key event into a key-down or key-up record and, for four control keys, a character
// record behind it. Other characters arrive through TranslateText.
void TranslateKey(const SDL_KeyboardEvent& key)
{
    NativeWindowObject* window = FindById(key.windowID);
    std::uint32_t virtualKey = VirtualKeyOf(key.keysym.sym, key.keysym.scancode);
    if (window == nullptr || virtualKey == 0)
    {
        return;
    }
    Uint16 mod = Uint16(key.keysym.mod | OwnModifier(virtualKey));
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    // Alt without Ctrl makes a system key; Ctrl+Alt (AltGr) stays an ordinary key; F10 is one alone.
    bool system = (alt && !ctrl) || virtualKey == vk::F10;
    bool down = key.type == SDL_KEYDOWN;
    // Repeat count 1 in the low half and the low eight bits of SDL's scancode above it. The A key
    // has SDL scancode 4, so a first press gives 0x00040001 and its release 0xC0040001.
    std::uint32_t data = 1u | ((std::uint32_t(key.keysym.scancode) & 0xFFu) << 16);
    data |= alt ? keydata::AltHeld : 0u;
    // A release implies that the key was down, so it sets this bit just as an automatic repeat
    // does.
    data |= (!down || key.repeat != 0) ? keydata::WasDown : 0u;
    data |= down ? 0u : keydata::Released;
    std::uint32_t message =
        down ? (system ? msg::SysKeyDown : msg::KeyDown) : (system ? msg::SysKeyUp : msg::KeyUp);
    // Queued before any character record, so a handler sees the key first and then what it typed.
    QueueInput(window, message, virtualKey, std::intptr_t(data));
    // Keys that type a control character get their character message too; text input never
    // carries these.
    if (down && !system && !ctrl)
    {
        // Zero means no character. Enter alone gives KeyDown followed by character 13, while
        // Alt+Enter is a system key and gives SysKeyDown alone.
        WChar control = 0;
        switch (virtualKey)
        {
        case vk::Back:
            control = 8;
            break;
        case vk::Tab:
            control = 9;
            break;
        case vk::Return:
            control = 13;
            break;
        case vk::Escape:
            control = 27;
            break;
        default:
            break;
        }
        if (control != 0)
        {
            QueueInput(window, msg::Char, control, std::intptr_t(data));
        }
    }
}

void TranslateText(const SDL_TextInputEvent& text)
{
    NativeWindowObject* window = FindById(text.windowID);
    // What Alt types is a system character on Windows, never a typed one; the engine takes none.
    SDL_Keymod mod = SDL_GetModState();
    // Ctrl together with Alt lets the text through, the same rule TranslateKey uses to keep such a
    // key an ordinary one.
    bool altMenu = (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
    if (window == nullptr || altMenu)
    {
        return;
    }
    WString units = Utf8ToWide(text.text);
    // A Char record carries a single unit in wParam, so longer text becomes several records in
    // order. The lParam of 1 is a repeat count of one with no scan code.
    for (WChar unit : units)
    {
        QueueInput(window, msg::Char, unit, 1);
    }
}

// ---- Mouse ----

std::uintptr_t MouseFlags(std::uint32_t buttons)
{
    SDL_Keymod mod = SDL_GetModState();
    // The button bits already use the mk:: values and are copied as they are. Shift and Ctrl come
    // from SDL's state at the time of translation.
    std::uintptr_t flags = buttons;
    flags |= (mod & KMOD_SHIFT) != 0 ? mk::Shift : 0;
    flags |= (mod & KMOD_CTRL) != 0 ? mk::Control : 0;
    return flags;
}

// SDL orders its mask left, middle, right, unlike the mk:: flags, so the bits cannot be copied.
// Left and middle held is 3 in SDL's mask and 0x11 here.
std::uint32_t ButtonsFromState(Uint32 state)
{
    std::uint32_t buttons = 0;
    buttons |= (state & SDL_BUTTON_LMASK) != 0 ? std::uint32_t(mk::LButton) : 0u;
    buttons |= (state & SDL_BUTTON_RMASK) != 0 ? std::uint32_t(mk::RButton) : 0u;
    buttons |= (state & SDL_BUTTON_MMASK) != 0 ? std::uint32_t(mk::MButton) : 0u;
    return buttons;
}

// Adds the window's position to a client position. With the window at (100, 50), an event at (10,
// 20) puts the pointer at (110, 70), which GetCursorPos reports until the pointer leaves.
void TrackPointer(NativeWindowObject* window, int x, int y)
{
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window->sdl, &wx, &wy);
    S().virtualCursor = {wx + x, wy + y};
    S().pointerInWindow = true;
}

void TranslateMotion(const SDL_MouseMotionEvent& motion)
{
    NativeWindowObject* window = FindById(motion.windowID);
    if (window == nullptr)
    {
        return;
    }
    TrackPointer(window, motion.x, motion.y);
    // The buttons come from the motion event itself, so the flags match the moment of the move.
    QueueInput(window, msg::MouseMove, MouseFlags(ButtonsFromState(motion.state)),
               MakeLParam(motion.x, motion.y));
}

void TranslateButton(const SDL_MouseButtonEvent& button)
{
    NativeWindowObject* window = FindById(button.windowID);
    if (window == nullptr)
    {
        return;
    }
    struct ButtonMessages
    {
        std::uint32_t down, up, doubleClick, bit;
    };
    ButtonMessages messages{};
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        messages = {msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk, std::uint32_t(mk::LButton)};
        break;
    case SDL_BUTTON_RIGHT:
        messages = {msg::RButtonDown, msg::RButtonUp, msg::RButtonDblClk, std::uint32_t(mk::RButton)};
        break;
    case SDL_BUTTON_MIDDLE:
        messages = {msg::MButtonDown, msg::MButtonUp, msg::MButtonDblClk, std::uint32_t(mk::MButton)};
        break;
    default:
        // Further buttons have no message here; they leave the tracked position and the held
        // buttons untouched.
        return;
    }
    TrackPointer(window, button.x, button.y);
    bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
    // Updated before the flags are built, so a press reports its own button as held and a release
    // does not. A left press with Shift gives 0x01 | 0x04 = 0x05.
    S().buttons = pressed ? (S().buttons | messages.bit) : (S().buttons & ~messages.bit);
    std::uint32_t message = messages.up;
    if (pressed)
    {
        const WindowClass* windowClass = ClassOf(window);
        // Windows of a class without this style get a plain press for each click, however quickly
        // the clicks follow each other.
        bool classWantsDouble = windowClass != nullptr && (windowClass->style & cs::DoubleClicks) != 0;
        // As on Windows: every second press of a quick series is the double click
        // (down, up, double, up, down, up ... for a triple click).
        bool second = classWantsDouble && button.clicks >= 2 && button.clicks % 2 == 0;
        message = second ? messages.doubleClick : messages.down;
    }
    QueueInput(window, message, MouseFlags(S().buttons), MakeLParam(button.x, button.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel)
{
    NativeWindowObject* window = FindById(wheel.windowID);
    if (window == nullptr)
    {
        return;
    }
    // SDL marks a reversed scroll direction instead of undoing it; negating brings the sign back
    // to the usual one, positive away from the user.
    int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // A purely horizontal scroll has no vertical steps and produces no message.
    if (steps == 0)
    {
        return;
    }
    TrackPointer(window, wheel.mouseX, wheel.mouseY);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window->sdl, &wx, &wy);
    // The delta must fit a signed 16-bit half. Two notches toward the user give -240, stored as
    // 0xFF10, which SignedHigh reads back as -240.
    int delta = std::clamp(steps * kWheelStep, -32768, 32767);
    // Unlike the other mouse messages, the wheel carries screen coordinates, hence the window
    // position is added.
    QueueInput(window, msg::MouseWheel, MakeWParam(int(MouseFlags(S().buttons)), delta),
               MakeLParam(wx + wheel.mouseX, wy + wheel.mouseY));
}

// ---- Window events ----

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    NativeWindowObject* window = FindById(event.windowID);
    if (window == nullptr)
    {
        return;
    }
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Size changes while minimized are dropped, because reporting them as restored or
        // maximized would contradict the minimized record already queued.
        if (!window->minimized)
        {
            QueueInput(window, msg::Size, window->maximized ? size_kind::Maximized : size_kind::Restored,
                       MakeLParam(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->minimized = true;
        QueueInput(window, msg::Size, size_kind::Minimized, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // A window can go from minimized straight to maximized, so both flags are set here.
        window->minimized = false;
        window->maximized = true;
        QueueInput(window, msg::Size, size_kind::Maximized, ClientSizeParam(window));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->minimized = false;
        window->maximized = false;
        QueueInput(window, msg::Size, size_kind::Restored, ClientSizeParam(window));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Changed while translating, so GetForegroundWindow is already right when a handler
        // receives the activation.
        S().foreground = window;
        QueueInput(window, msg::ActivateApp, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Another of our windows may have gained the focus before this event is read; its entry
        // must not be cleared.
        if (S().foreground == window)
        {
            S().foreground = nullptr;
        }
        QueueInput(window, msg::ActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Just a request: the window stays until DestroyWindow is called for it.
        QueueInput(window, msg::Close, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        QueueInput(window, msg::Paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // From here on GetCursorPos asks SDL for the global position again, if the driver has one.
        S().pointerInWindow = false;
        break;
    case SDL_WINDOWEVENT_ENTER:
        // Packed as on Windows: the window in wParam, the hit code in the low half and the causing
        // message in the high half of lParam, here 0x02000001.
        QueueInput(window, msg::SetCursor, reinterpret_cast<std::uintptr_t>(window),
                   MakeLParam(kHitClient, int(msg::MouseMove)));
        break;
    case SDL_WINDOWEVENT_SHOWN:
        // Asked again although ShowWindow already tried, since a desktop may add its frame only
        // some time after the request to show.
        LearnFrame(window->sdl);
        break;
    default:
        break;
    }
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    case SDL_QUIT:
        // A quit belongs to the program, not to a window, so each open window is told.
        for (auto& window : S().windows)
        {
            QueueInput(window.get(), msg::Quit, 0, 0);
        }
        break;
    default:
        break;
    }
}

void CheckDesktopMode()
{
    DisplayMode now = GetDesktopMode();
    // A reference, so the assignment below updates the stored mode and one change is reported
    // once. StartVideo fills it first, so starting up does not look like a change.
    DisplayMode& last = S().desktop;
    if (now.width != last.width || now.height != last.height || now.bitsPerPixel != last.bitsPerPixel)
    {
        last = now;
        PostToAll(msg::DisplayChange, std::uintptr_t(now.bitsPerPixel), MakeLParam(now.width, now.height));
    }
}

void CheckSignals()
{
    // The flag is cleared before the message is posted. Several signals of one kind between two
    // pumps give a single message per window.
    if (g_TerminateRequested != 0)
    {
        g_TerminateRequested = 0;
        PostToAll(msg::EndSession, 1, 0);
    }
    if (g_InterruptRequested != 0)
    {
        g_InterruptRequested = 0;
        PostToAll(msg::Quit, 0, 0);
    }
}

void PollBroadcasts()
{
    // A message no window could take stays with its sender, which waits for a window to take it.
    if (S().windows.empty())
    {
        return;
    }
    // Polling only queues the messages. Their senders are answered later, in DispatchMessage,
    // after a window procedure has run.
    for (auto& [message, listener] : S().listeners)
    {
        for (const detail::ReceivedBroadcast& received : listener->Poll())
        {
            PostToAll(message, received.wParam, received.lParam);
        }
    }
}

// Fills the queues from everything outside: signals, other processes, the desktop and SDL.
void Gather()
{
    CheckSignals();
    PollBroadcasts();
    // Without this test CheckDesktopMode would start video by itself, through GetDesktopMode.
    if (!S().videoStarted)
    {
        return;
    }
    CheckDesktopMode();
    // Everything SDL holds is read at once, so pending moves merge here rather than waiting in
    // SDL's queue one by one.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        TranslateEvent(event);
    }
}

// Searches the map backwards, from number to name. Other processes are reached by name, so an
// empty result tells the callers that the message cannot leave this process.
std::string RegisteredName(std::uint32_t message)
{
    for (const auto& [name, number] : S().registered)
    {
        if (number == message)
        {
            return name;
        }
    }
    return {};
}

// Keeps the order of the remaining records. A record left behind would carry a handle to a freed
// window.
void DropQueued(std::deque<Message>& queue, WindowHandle window)
{
    queue.erase(
        std::remove_if(queue.begin(), queue.end(), [&](const Message& m) { return m.window == window; }),
        queue.end());
}

// Ids without a case of their own become the arrow; SetSystemCursor relies on this to recognise
// them.
SDL_SystemCursor SdlCursorOf(std::uint32_t id)
{
    switch (id)
    {
    case cursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case cursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case cursor::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case cursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case cursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

bool EqualsIgnoringCase(WStringView a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // Folds the letters A to Z and nothing else: 'I' is 73 and becomes 105, 'i'. Characters
        // outside that range must match exactly.
        auto lower = [](unsigned c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        if (lower(a[i]) != lower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}
} // namespace

// ---- Start-up ----

bool StartVideo()
{
    State& s = S();
    // Functions that need SDL call this on demand, so a repeated call returns at once.
    if (s.videoStarted)
    {
        return true;
    }
    // The integration turns SIGTERM into an end of session and SIGINT into a quit itself; SDL
    // would fold both into one quit event. Closing the window must not quit on its own either.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The signal hint must be set by now, because SDL installs its handlers while it starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        misc::ReportDiagnostic("platform", 3, "video cannot start: %s", SDL_GetError());
        return false;
    }
    // Loaded once for good: SDL would unload it with the last OpenGL window, stranding what the
    // driver allocated, and every window here is an OpenGL one.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
    {
        // Reported but not fatal: video counts as started without the library.
        misc::ReportDiagnostic("platform", 2, "no OpenGL library: %s", SDL_GetError());
    }
    // Installed after SDL has started. The handlers only set flags, which CheckSignals turns into
    // messages at the next pump.
    std::signal(SIGTERM, OnTerminateSignal);
    std::signal(SIGINT, OnInterruptSignal);
    // Set before the mode is read, because GetDesktopMode calls StartVideo again; with the flag
    // still false the two would call each other without end.
    s.videoStarted = true;
    s.desktop = GetDesktopMode();
    return true;
}

void StopVideo()
{
    State& s = S();
    // DestroyWindow removes the entry it is given, so the loop ends. It also purges the queues and
    // releases the capture for each window.
    while (!s.windows.empty())
    {
        DestroyWindow(s.windows.back().get());
    }
    // Registered message numbers and created cursors are not reset, so a number obtained earlier
    // keeps its meaning if windows are created again.
    s.posted.clear();
    s.input.clear();
    s.listeners.clear();
    // Safe after the loop above, as windows look up their class by name and none are left.
    s.classes.clear();
    s.capture = nullptr;
    s.foreground = nullptr;
    s.buttons = 0;
    s.pointerInWindow = false;
    s.cursorShown = true;
    s.cursorId = cursor::Arrow;
    if (s.videoStarted)
    {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
    }
    // SDL video itself stays up for the life of the process: quitting it unloads the driver's
    // libraries, which strands what they allocated, and the GPU layer may still use it.
}

// ---- Window classes ----

bool RegisterWindowClass(std::string_view name, std::uint32_t classStyle, WindowProc proc)
{
    // A second registration under the same name is refused and the first one stays in force.
    if (name.empty() || proc == nullptr || S().classes.count(name) != 0)
    {
        return false;
    }
    S().classes.emplace(std::string(name), WindowClass{classStyle, proc});
    return true;
}

bool UnregisterWindowClass(std::string_view name)
{
    auto found = S().classes.find(name);
    if (found == S().classes.end())
    {
        return false;
    }
    // A class in use must stay, or messages to its windows would find no procedure.
    for (auto& window : S().windows)
    {
        if (window->className == name)
        {
            return false;
        }
    }
    S().classes.erase(found);
    return true;
}

// ---- Windows ----

WindowHandle CreateWindow(std::string_view className, WStringView caption, std::uint32_t style,
                          const Rect& outer)
{
    // The class is checked first, so an unknown name does not start video.
    if (S().classes.count(className) == 0 || !StartVideo())
    {
        return nullptr;
    }
    // The rectangle covers the frame, while SDL takes the client area. With a frame of 2 left, 30
    // top, 2 right and 2 bottom, an outer 800 x 600 at (100, 100) becomes a client 796 x 568 at
    // (102, 130).
    Frame frame = FrameOf(style);
    // At least one pixel each way, even when the frame is larger than the requested size.
    int width = std::max(1, outer.width - frame.left - frame.right);
    int height = std::max(1, outer.height - frame.top - frame.bottom);
    // Always OpenGL-capable: the renderer builds its device on this window.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // No caption means no border at all, and a thick frame means the user may resize the window.
    flags |= (style & ws::Caption) == 0 ? SDL_WINDOW_BORDERLESS : 0;
    flags |= (style & ws::ThickFrame) != 0 ? SDL_WINDOW_RESIZABLE : 0;
    std::string title = WideToUtf8(caption);
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), outer.x + frame.left, outer.y + frame.top, width, height, flags);
    if (sdl == nullptr)
    {
        misc::ReportDiagnostic("platform", 3, "window cannot be created: %s", SDL_GetError());
        return nullptr;
    }
    auto window = std::make_unique<NativeWindowObject>();
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->className = std::string(className);
    window->style = style;
    window->caption = WString(caption);
    // Taken before the pointer is moved into the list. The object stays at this address while the
    // list grows, so the handle remains valid.
    WindowHandle handle = window.get();
    S().windows.push_back(std::move(window));
    // Shown only now, because ShowWindow ignores a handle that is not in the list yet.
    if ((style & ws::Visible) != 0)
    {
        ShowWindow(handle, ShowCommand::Show);
    }
    return handle;
}

void DestroyWindow(WindowHandle window)
{
    // A null handle or one already destroyed is ignored, so destroying twice does nothing the
    // second time.
    if (!IsWindow(window))
    {
        return;
    }
    State& s = S();
    // Both queues are purged while the handle still names the window, so PeekMessage cannot return
    // a record for it afterwards.
    DropQueued(s.posted, window);
    DropQueued(s.input, window);
    if (s.capture == window)
    {
        ReleaseCapture();
    }
    if (s.foreground == window)
    {
        s.foreground = nullptr;
    }
    SDL_DestroyWindow(window->sdl);
    // Erasing the owning pointer frees the object; nothing may read through the handle after this.
    s.windows.erase(
        std::find_if(s.windows.begin(), s.windows.end(), [&](auto& w) { return w.get() == window; }));
}

bool IsWindow(WindowHandle window)
{
    if (window == nullptr)
    {
        return false;
    }
    // Compares addresses without reading through the handle, so the test itself does not touch a
    // destroyed window's memory.
    for (auto& candidate : S().windows)
    {
        if (candidate.get() == window)
        {
            return true;
        }
    }
    return false;
}

bool SetWindowStyle(WindowHandle window, std::uint32_t style)
{
    if (!IsWindow(window))
    {
        return false;
    }
    window->style = style;
    SDL_SetWindowBordered(window->sdl, (style & ws::Caption) != 0 ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window->sdl, (style & ws::ThickFrame) != 0 ? SDL_TRUE : SDL_FALSE);
    // Visibility is part of the style: a value without ws::Visible hides the window, even if the
    // caller meant to change the border alone.
    ShowWindow(window, (style & ws::Visible) != 0 ? ShowCommand::Show : ShowCommand::Hide);
    return true;
}

std::uint32_t GetWindowStyle(WindowHandle window)
{
    return IsWindow(window) ? window->style : 0;
}

bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int width, int height, std::uint32_t flags)
{
    if (!IsWindow(window))
    {
        return false;
    }
    // Unless the flag keeps the order, any value but Topmost takes the always-on-top state away.
    if ((flags & swp::NoZOrder) == 0)
    {
        SDL_SetWindowAlwaysOnTop(window->sdl, order == ZOrder::Topmost ? SDL_TRUE : SDL_FALSE);
    }
    // Uses the stored style, so a change of style has to come before a placement that depends on
    // it. Position and size are outer ones and are converted as in CreateWindow.
    Frame frame = FrameOf(window->style);
    if ((flags & swp::NoMove) == 0)
    {
        SDL_SetWindowPosition(window->sdl, x + frame.left, y + frame.top);
    }
    if ((flags & swp::NoSize) == 0)
    {
        SDL_SetWindowSize(window->sdl, std::max(1, width - frame.left - frame.right),
                          std::max(1, height - frame.top - frame.bottom));
    }
    return true;
}

bool SetWindowText(WindowHandle window, WStringView caption)
{
    if (!IsWindow(window))
    {
        return false;
    }
    // The original text is kept so that GetWindowText returns it without a trip through UTF-8.
    window->caption = WString(caption);
    SDL_SetWindowTitle(window->sdl, WideToUtf8(caption).c_str());
    return true;
}

WString GetWindowText(WindowHandle window)
{
    return IsWindow(window) ? window->caption : WString();
}

void ShowWindow(WindowHandle window, ShowCommand command)
{
    if (!IsWindow(window))
    {
        return;
    }
    switch (command)
    {
    case ShowCommand::Show:
        SDL_ShowWindow(window->sdl);
        // The first chance to learn the frame; the shown event tries again later.
        LearnFrame(window->sdl);
        break;
    case ShowCommand::Hide:
        SDL_HideWindow(window->sdl);
        break;
    case ShowCommand::Minimize:
        // The minimized flag is not set here; it follows with SDL's event, and IsMinimized asks
        // SDL as well in the meantime.
        SDL_MinimizeWindow(window->sdl);
        break;
    case ShowCommand::Restore:
        SDL_RestoreWindow(window->sdl);
        // Drivers without a desktop never answer with a restored event; the request stands.
        window->minimized = false;
        window->maximized = false;
        break;
    }
}

bool IsMinimized(WindowHandle window)
{
    if (!IsWindow(window))
    {
        return false;
    }
    // Either source is enough: the flag may lag behind SDL until the next pump has read its
    // events.
    return window->minimized || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

Rect GetWindowRect(WindowHandle window)
{
    if (!IsWindow(window))
    {
        return {};
    }
    Rect client = GetClientRect(window);
    // GetClientRect fills in the size only, so the position is added before the frame is. A client
    // 796 x 568 at (102, 130) with the frame of CreateWindow's example gives back 800 x 600 at
    // (100, 100).
    SDL_GetWindowPosition(window->sdl, &client.x, &client.y);
    AdjustWindowRect(client, window->style);
    return client;
}

Rect GetClientRect(WindowHandle window)
{
    Rect rect;
    if (IsWindow(window))
    {
        SDL_GetWindowSize(window->sdl, &rect.width, &rect.height);
    }
    return rect;
}

// Grows a client rectangle to the outer one, the reverse of what CreateWindow does. Without a
// caption, or before a frame is learnt, it changes nothing.
void AdjustWindowRect(Rect& rect, std::uint32_t style)
{
    Frame frame = FrameOf(style);
    rect.x -= frame.left;
    rect.y -= frame.top;
    rect.width += frame.left + frame.right;
    rect.height += frame.top + frame.bottom;
}

// For a handle that is not a live window the point comes back unchanged; ClientToScreen does the
// same.
Point ScreenToClient(WindowHandle window, Point point)
{
    if (IsWindow(window))
    {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        point.x -= x;
        point.y -= y;
    }
    return point;
}

Point ClientToScreen(WindowHandle window, Point point)
{
    if (IsWindow(window))
    {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        point.x += x;
        point.y += y;
    }
    return point;
}

bool SetForegroundWindow(WindowHandle window)
{
    if (!IsWindow(window))
    {
        return false;
    }
    SDL_RaiseWindow(window->sdl);
    // Recorded at once, without waiting for SDL to confirm the focus; later focus events correct
    // it.
    S().foreground = window;
    return true;
}

WindowHandle GetForegroundWindow()
{
    return S().foreground;
}

void* NativeHandle(WindowHandle window)
{
    return IsWindow(window) ? window->sdl : nullptr;
}

// Null for an SDL window that was not created through CreateWindow.
WindowHandle FromNativeHandle(void* sdlWindow)
{
    for (auto& window : S().windows)
    {
        if (window->sdl == sdlWindow)
        {
            return window.get();
        }
    }
    return nullptr;
}

// ---- Messages ----

bool PeekMessage(Message& out)
{
    State& s = S();
    Gather();
    // Posted records go before input, and the choice is made anew at each call, so something
    // posted by a handler overtakes input already waiting.
    std::deque<Message>& queue = !s.posted.empty() ? s.posted : s.input;
    if (queue.empty())
    {
        return false;
    }
    out = queue.front();
    queue.pop_front();
    return true;
}

std::intptr_t DispatchMessage(const Message& message)
{
    // Tested before the call, since the procedure may destroy its own window; the message counts
    // as taken all the same.
    const bool live = IsWindow(message.window);
    const std::intptr_t result = SendMessage(message.window, message.message, message.wParam, message.lParam);
    // Looked up after the window procedure ran: it may have stopped the listening.
    auto listening = S().listeners.find(message.message);
    if (live && listening != S().listeners.end())
    {
        listening->second->Answer();
    }
    return result;
}

std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    // Calls the procedure directly, past both queues. The 0 for a dead window looks the same as a
    // procedure that returned 0.
    if (!IsWindow(window))
    {
        return 0;
    }
    const WindowClass* windowClass = ClassOf(window);
    return windowClass != nullptr ? windowClass->proc(window, message, wParam, lParam) : 0;
}

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!IsWindow(window))
    {
        return false;
    }
    S().posted.push_back({window, message, wParam, lParam, 0});
    return true;
}

std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    // System keys reach this only if the window procedure passes them on, so a procedure can keep
    // Alt+F4 for itself.
    if (message == msg::SysKeyDown && wParam == vk::F4)
    {
        // Alt+F4 asks to close, as players expect; the window itself stays.
        SendMessage(window, msg::Close, 0, 0);
        return 0;
    }
    if (message != msg::SysCommand)
    {
        // Close included: the window lives on until its owner destroys it.
        return 0;
    }
    // Windows reserves the low four bits of a system command for itself, so they are masked off:
    // 0xF063 is handled as 0xF060, Close.
    switch (wParam & 0xFFF0)
    {
    case sc::Restore:
        ShowWindow(window, ShowCommand::Restore);
        break;
    case sc::Minimize:
        ShowWindow(window, ShowCommand::Minimize);
        break;
    case sc::Close:
        SendMessage(window, msg::Close, 0, 0);
        break;
    default:
        break;
    }
    return 0;
}

std::uint32_t RegisterWindowMessage(std::string_view name)
{
    // Zero is the failure value, which cannot clash with a real number since those begin at
    // 0xC000.
    if (name.empty())
    {
        return 0;
    }
    auto found = S().registered.find(name);
    if (found != S().registered.end())
    {
        return found->second;
    }
    // Numbers follow the order of registration: the first name gets 0xC000, the second 0xC001. Two
    // processes may number the same name differently, so broadcasts travel by name.
    std::uint32_t number = msg::FirstRegistered + std::uint32_t(S().registered.size());
    if (number > msg::LastRegistered)
    {
        return 0;
    }
    S().registered.emplace(std::string(name), number);
    return number;
}

bool BroadcastMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Our own windows get the message in any case; the return value speaks only of a listener
    // reached through the channel.
    PostToAll(message, wParam, lParam);
    std::string name = RegisteredName(message);
    return !name.empty() && detail::SendBroadcast(name, wParam, lParam);
}

HandOver HandOverMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, int limitMs)
{
    PostToAll(message, wParam, lParam);
    auto listening = S().listeners.find(message);
    // If this process is the listener, waiting for an answer would block the very pump that has to
    // give it. The message is already queued for our windows, so it counts as taken. A listener
    // inherited through a fork does not count.
    if (listening != S().listeners.end() && listening->second->IsOpenedHere())
    {
        return HandOver::Taken;
    }
    std::string name = RegisteredName(message);
    if (name.empty())
    {
        return HandOver::NotTaken;
    }
    switch (detail::SendBroadcastAndWait(name, wParam, lParam, limitMs))
    {
    case detail::SendOutcome::Taken:
        return HandOver::Taken;
    // Kept apart from NotTaken, because the listener may still take the message after the limit.
    case detail::SendOutcome::NoAnswer:
        return HandOver::NoAnswer;
    case detail::SendOutcome::NobodyTakes:
        break;
    }
    return HandOver::NotTaken;
}

bool ListenForBroadcast(std::uint32_t message)
{
    // The message must come from RegisterWindowMessage first, as the channel is opened under its
    // name.
    std::string name = RegisteredName(message);
    if (name.empty())
    {
        return false;
    }
    auto listener = std::make_unique<detail::CBroadcastListener>();
    if (!listener->Open(name))
    {
        return false;
    }
    S().listeners[message] = std::move(listener);
    return true;
}

// May be called from a window procedure: PollBroadcasts only queues records, so no loop over the
// listeners is running at that point.
void StopListening()
{
    S().listeners.clear();
}

// ---- Screen ----

DisplayMode GetDesktopMode()
{
    // Describes display 0. If video or the query fails, the default-constructed mode is returned.
    DisplayMode result;
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        result.width = mode.w;
        result.height = mode.h;
        // X8R8G8B8 counts as 32 bits, as the desktop reports it.
        result.bitsPerPixel = SDL_BITSPERPIXEL(mode.format) >= 24 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
    }
    return result;
}

Rect GetWorkArea()
{
    SDL_Rect bounds;
    // Without a usable area from SDL the whole desktop is taken, starting at (0, 0).
    if (StartVideo() && SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
    {
        return {bounds.x, bounds.y, bounds.w, bounds.h};
    }
    DisplayMode desktop = GetDesktopMode();
    return {0, 0, desktop.width, desktop.height};
}

std::vector<DisplayMode> GetDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!StartVideo())
    {
        return modes;
    }
    // SDL returns a negative count on failure; the loop then does not run and the list stays
    // empty. Modes that differ only in refresh rate appear as equal entries.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        // Headless drivers list a placeholder of no size.
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
        {
            modes.push_back({mode.w, mode.h,
                             SDL_BITSPERPIXEL(mode.format) >= 24 ? 32 : int(SDL_BITSPERPIXEL(mode.format))});
        }
    }
    return modes;
}

int GetLogicalDpi()
{
    // The Windows value for 100 percent scaling.
    return 96;
}

void SetProcessDpiAware() {}

bool HasDesktopWindowManager()
{
    return false;
}

// A plain switch, not a counter: one call with false undoes any number of calls with true.
// StopVideo also allows the screen saver again.
void KeepDisplayAwake(bool on)
{
    if (!StartVideo())
    {
        return;
    }
    if (on)
    {
        SDL_DisableScreenSaver();
    }
    else
    {
        SDL_EnableScreenSaver();
    }
}

// ---- Cursor and input state ----

void SetSystemCursor(std::uint32_t id)
{
    State& s = S();
    SDL_SystemCursor which = SdlCursorOf(id);
    // An unknown id is remembered as Arrow, so GetSystemCursor reports the shape really chosen. It
    // is stored before the video check and holds even if video cannot start.
    s.cursorId = which == SDL_SYSTEM_CURSOR_ARROW ? cursor::Arrow : id;
    if (!StartVideo())
    {
        return;
    }
    // A reference into the map, so a cursor created below is kept and reused the next time its
    // shape is asked for.
    SDL_Cursor*& sdlCursor = s.sdlCursors[int(which)];
    if (sdlCursor == nullptr)
    {
        // Headless drivers have no cursors to show; the choice is still remembered.
        sdlCursor = SDL_CreateSystemCursor(which);
    }
    if (sdlCursor != nullptr)
    {
        SDL_SetCursor(sdlCursor);
    }
}

bool SetSystemCursorByName(WStringView name)
{
    struct Named
    {
        const char* name;
        std::uint32_t id;
    };
    static const Named kNames[] = {
        {"IDC_ARROW", cursor::Arrow}, {"arrow", cursor::Arrow},   {"IDC_IBEAM", cursor::IBeam},
        {"ibeam", cursor::IBeam},     {"IDC_WAIT", cursor::Wait}, {"wait", cursor::Wait},
        {"IDC_CROSS", cursor::Cross}, {"cross", cursor::Cross},   {"IDC_NO", cursor::No},
        {"no", cursor::No},           {"IDC_HAND", cursor::Hand}, {"hand", cursor::Hand},
    };
    for (const Named& named : kNames)
    {
        if (EqualsIgnoringCase(name, named.name))
        {
            SetSystemCursor(named.id);
            return true;
        }
    }
    // An unknown name still changes the cursor, to the arrow; false tells the caller that the name
    // was not found.
    SetSystemCursor(cursor::Arrow);
    return false;
}

std::uint32_t GetSystemCursor()
{
    return S().cursorId;
}

void ShowSystemCursor(bool show)
{
    // Holds the last request, without counting calls: a single call with true shows the cursor
    // however often it was hidden.
    S().cursorShown = show;
    if (StartVideo())
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool IsSystemCursorShown()
{
    return S().cursorShown;
}

Point GetCursorPos()
{
    // The global position is asked for only while the pointer is outside our windows and the
    // driver has one; otherwise the tracked position is the better answer.
    if (S().videoStarted && DriverHasGlobalMouse() && !S().pointerInWindow)
    {
        Point point;
        SDL_GetGlobalMouseState(&point.x, &point.y);
        return point;
    }
    return S().virtualCursor;
}

void SetCursorPos(Point point)
{
    // Stored before the pointer is moved, so GetCursorPos returns the new place without waiting
    // for a motion event.
    S().virtualCursor = point;
    if (S().videoStarted && DriverHasGlobalMouse())
    {
        SDL_WarpMouseGlobal(point.x, point.y);
    }
}

void SetCapture(WindowHandle window)
{
    // Null is refused as well, so a capture is given up through ReleaseCapture and not by
    // capturing nothing.
    if (!IsWindow(window))
    {
        return;
    }
    S().capture = window;
    // Refused by drivers without a pointer of their own; the capture is still held here.
    SDL_CaptureMouse(SDL_TRUE);
}

void ReleaseCapture()
{
    // SDL is asked only when a capture is held, which makes an extra call harmless.
    if (S().capture != nullptr && S().videoStarted)
    {
        SDL_CaptureMouse(SDL_FALSE);
    }
    S().capture = nullptr;
}

WindowHandle GetCapture()
{
    return S().capture;
}

bool IsKeyDown(std::uint32_t virtualKey)
{
    if (!S().videoStarted)
    {
        return false;
    }
    // Shift, Ctrl and Alt have one code for both sides, and SDL's modifier state already combines
    // left and right.
    SDL_Keymod mod = SDL_GetModState();
    switch (virtualKey)
    {
    case vk::Shift:
        return (mod & KMOD_SHIFT) != 0;
    case vk::Control:
        return (mod & KMOD_CTRL) != 0;
    case vk::Menu:
        return (mod & KMOD_ALT) != 0;
    default:
        break;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode)
    {
        // Pressed keys are translated by the same function as the key messages, so both agree:
        // keypad Enter counts as vk::Return. Several physical keys can share a code, hence the
        // search over all of them.
        if (keys[scancode] != 0 && VirtualKeyOf(SDL_GetKeyFromScancode(SDL_Scancode(scancode)),
                                                SDL_Scancode(scancode)) == virtualKey)
        {
            return true;
        }
    }
    return false;
}
} // namespace hx::platform
