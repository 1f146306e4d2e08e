// SDL events pushed into SDL's own queue must come out of the window layer as the message records
// the engine's handlers are written against.

#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "engine/platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace hx::platform
{
namespace
{
// Holds what reached a window procedure. Messages that are merely taken from the queue do not show
// up here, so a test can tell dispatched or sent messages from queued ones.
std::vector<Message> g_Received;

// Stands in for an engine handler: it notes the call and returns 0. The last field of the record
// is set to 0 because the call carries no value for it.
std::intptr_t RecordingProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    g_Received.push_back({window, message, wParam, lParam, 0});
    return 0;
}

// The part of a message that a table row spells out; the window is compared separately.
struct Expected
{
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// Runs the tests against two windows that live for the whole suite. A test pushes events into
// SDL's queue, takes the translated messages with Pump and compares them. The windows are shared,
// so a test that leaves a key or button down or a window minimised passes that state on to the
// next one.
class WindowMessages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartVideo());
        // The two classes share a procedure and differ in the double-click style, which decides
        // what a second press becomes.
        ASSERT_TRUE(RegisterWindowClass("TestDouble", cs::DoubleClicks, &RecordingProc));
        ASSERT_TRUE(RegisterWindowClass("TestSingle", 0, &RecordingProc));
        // This window ends at x = 40 + 320 = 360 and the other starts at 400, so they do not
        // overlap.
        s_Window = CreateWindow("TestDouble", u"messages", ws::Popup | ws::Visible, {40, 30, 320, 200});
        s_Plain = CreateWindow("TestSingle", u"plain", ws::Popup | ws::Visible, {400, 30, 100, 100});
        ASSERT_NE(s_Window, nullptr);
        ASSERT_NE(s_Plain, nullptr);
        DrainStartupEvents();
    }
    static void TearDownTestSuite() { StopVideo(); }

    // A real X server keeps sending map, focus and expose events for a while after creation.
    static void DrainStartupEvents()
    {
        // Five rounds of 20 ms give late events about 100 ms to arrive. One drain would stop at
        // the first moment the queue is empty.
        for (int round = 0; round < 5; ++round)
        {
            SDL_Delay(20);
            Message message;
            while (PeekMessage(message))
            {
            }
        }
    }

    void SetUp() override
    {
        Message message;
        while (PeekMessage(message))
        {
        }
        // Cleared after the drain, so that records made while draining go too.
        g_Received.clear();
    }

    // Takes messages until the queue is empty without dispatching them, so g_Received stays free
    // for the tests that check the procedures.
    static std::vector<Message> Pump()
    {
        std::vector<Message> out;
        Message message;
        while (PeekMessage(message))
        {
            out.push_back(message);
        }
        return out;
    }

    // SDL events name their window by number, so the handle is turned into SDL's window and then
    // into its id.
    static Uint32 Id(WindowHandle window)
    {
        return SDL_GetWindowID(static_cast<SDL_Window*>(NativeHandle(window)));
    }

    static WindowHandle s_Window;
    static WindowHandle s_Plain;
};

WindowHandle WindowMessages::s_Window = nullptr;
WindowHandle WindowMessages::s_Plain = nullptr;

// data1 and data2 carry the new width and height for a size event; the other kinds used here leave
// them 0.
SDL_Event WindowEvent(Uint32 id, Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// The key code names the character of the active layout, the scan code the physical position. Most
// cases leave the position unknown. The other-script case gives both: key code 0x0444 at the
// position of A must come out as 'A'.
SDL_Event Key(Uint32 id, bool down, SDL_Keycode key, Uint16 mod, bool repeat = false,
              SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = id;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = scancode;
    return event;
}

// The click count is normally worked out by SDL from timing and distance. Setting it here makes
// double clicks independent of how fast the test runs.
SDL_Event Button(Uint32 id, bool down, Uint8 button, Uint8 clicks, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = id;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A flipped wheel reports its steps with the sign reversed. The mouse position is relative to the
// window, as SDL delivers it.
SDL_Event Wheel(Uint32 id, int steps, bool flipped, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = id;
    event.wheel.y = steps;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

// state is the mask of buttons held during the move, not a button that changed.
SDL_Event Motion(Uint32 id, int x, int y, Uint32 state)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = state;
    return event;
}

// SDL's text field is a fixed array; SDL_strlcpy cuts longer input to fit and keeps the ending
// zero.
SDL_Event Text(Uint32 id, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = id;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

std::string Describe(const Message& m)
{
    return "message 0x" + std::to_string(m.message) + " w " + std::to_string(m.wParam) + " l " +
           std::to_string(m.lParam);
}

// Key data of a fresh press, of a held repeat and of a release, without the scan code.
constexpr std::intptr_t kPress = 1;
// The low bits count repeats, 1 for a single press; the Alt flag is added on top.
constexpr std::intptr_t kPressAlt = 1 | keydata::AltHeld;
// A released key was down before, so both flags are set. Starting from 1u keeps the sum unsigned
// before it is widened to the pointer-sized type.
constexpr std::intptr_t kRelease = std::intptr_t(1u | keydata::WasDown | keydata::Released);
constexpr std::intptr_t kReleaseAlt =
    std::intptr_t(1u | keydata::WasDown | keydata::Released | keydata::AltHeld);

struct KeyCase
{
    const char* name;
    // A function and not a ready list, because the window id is not known until the suite has
    // created its windows. Lambdas without captures convert to this pointer type.
    std::vector<SDL_Event> (*events)(Uint32 id);
    // Empty means that the events must produce no message.
    std::vector<Expected> expected;
};

TEST_F(WindowMessages, KeyEventsFollowTheWindowsKeyRules)
{
    // Alt without Ctrl makes a key a system key; Ctrl held as well turns it back into an ordinary
    // one, with the Alt flag still set. Alt+P thus gives SysKeyDown and Ctrl+Alt+P gives KeyDown,
    // both with 'P' and kPressAlt.
    const KeyCase cases[] = {
        {"plain letter is upper case",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_a, 0)}; },
         {{msg::KeyDown, 'A', kPress}}},
        {"shifted letter keeps the code",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_z, KMOD_LSHIFT)}; },
         {{msg::KeyDown, 'Z', kPress}}},
        {"digit",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_7, 0)}; },
         {{msg::KeyDown, '7', kPress}}},
        {"Alt+letter is a system key",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_p, KMOD_LALT)}; },
         {{msg::SysKeyDown, 'P', kPressAlt}}},
        {"Ctrl+Alt+letter is an ordinary key",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_p, KMOD_LCTRL | KMOD_RALT)}; },
         {{msg::KeyDown, 'P', kPressAlt}}},
        {"Ctrl+Alt+F1 is an ordinary key",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_F1, KMOD_RCTRL | KMOD_LALT)}; },
         {{msg::KeyDown, vk::F1, kPressAlt}}},
        {"Alt alone, pressed and released, stays a system key",
         [](Uint32 id) {
             // SDL's modifier mask on the release no longer contains Alt, yet the message must
             // still be a system key with the Alt flag. The mask alone is therefore not enough to
             // classify this release.
             return std::vector{Key(id, true, SDLK_LALT, KMOD_LALT), Key(id, false, SDLK_LALT, 0)};
         },
         {{msg::SysKeyDown, vk::Menu, kPressAlt}, {msg::SysKeyUp, vk::Menu, kReleaseAlt}}},
        {"Alt pressed while Ctrl is held is an ordinary key",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_LALT, KMOD_LCTRL | KMOD_LALT)}; },
         {{msg::KeyDown, vk::Menu, kPressAlt}}},
        {"F10 is a system key alone",
         [](Uint32 id) {
             // The one key here that is a system key without Alt, so its key data lacks the Alt
             // flag.
             return std::vector{Key(id, true, SDLK_F10, 0), Key(id, false, SDLK_F10, 0)};
         },
         {{msg::SysKeyDown, vk::F10, kPress}, {msg::SysKeyUp, vk::F10, kRelease}}},
        {"release and repeat carry their key data bits",
         [](Uint32 id) {
             // No first press of this key is sent, so the WasDown bit of the repeat has to come
             // from the event's repeat flag.
             return std::vector{Key(id, true, SDLK_LEFT, 0, true), Key(id, false, SDLK_LEFT, 0)};
         },
         {{msg::KeyDown, vk::Left, std::intptr_t(1u | keydata::WasDown)}, {msg::KeyUp, vk::Left, kRelease}}},
        {"keypad Enter is Return and types a carriage return",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_KP_ENTER, 0)}; },
         {{msg::KeyDown, vk::Return, kPress}, {msg::Char, 13, kPress}}},
        {"Backspace types its control character",
         [](Uint32 id) { return std::vector{Key(id, true, SDLK_BACKSPACE, 0)}; },
         {{msg::KeyDown, vk::Back, kPress}, {msg::Char, 8, kPress}}},
        {"the punctuation keys the engine maps",
         [](Uint32 id)
         {
             // No Char is expected: printable characters come from text events. Enter and
             // Backspace above are different, as their Char is made from the key press itself.
             return std::vector{Key(id, true, SDLK_SLASH, 0), Key(id, true, SDLK_MINUS, 0),
                                Key(id, true, SDLK_EQUALS, 0)};
         },
         {{msg::KeyDown, vk::OemSlash, kPress},
          {msg::KeyDown, vk::OemMinus, kPress},
          {msg::KeyDown, vk::OemPlus, kPress}}},
        {"a letter key of another script gives the Latin code of its position",
         [](Uint32 id) { return std::vector{Key(id, true, 0x0444, 0, false, SDL_SCANCODE_A)}; },
         {{msg::KeyDown, 'A', kPress}}},
        {"keys the engine never uses produce nothing",
         [](Uint32 id) {
             // Two unmapped keys in one case; together they must leave the queue empty.
             return std::vector{Key(id, true, SDLK_CAPSLOCK, 0), Key(id, true, SDLK_F13, 0)};
         },
         {}},
        {"a key for no window of ours is dropped",
         [](Uint32) { return std::vector{Key(9999, true, SDLK_a, 0)}; },
         {}},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Copied from the list because SDL_PushEvent takes a pointer to a non-const event.
        for (SDL_Event event : c.events(Id(s_Window)))
        {
            // 1 means queued; 0 would mean that a filter dropped the event.
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        std::vector<Message> got = Pump();
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(Describe(got[i]));
            EXPECT_EQ(got[i].window, s_Window);
            EXPECT_EQ(got[i].message, c.expected[i].message);
            EXPECT_EQ(got[i].wParam, c.expected[i].wParam);
            // The scan code (bits 16-23) is the driver's; every other bit is ours to check.
            EXPECT_EQ(got[i].lParam & ~std::intptr_t(0xFF0000), c.expected[i].lParam);
        }
    }
}

TEST_F(WindowMessages, AltTypesNoCharacters)
{
    // A text event carries no modifiers, so the window layer has to look at the live keyboard
    // state, which is set here directly.
    SDL_SetModState(KMOD_LALT);
    SDL_Event alt = Text(Id(s_Window), "x");
    SDL_PushEvent(&alt);
    EXPECT_TRUE(Pump().empty());
    // AltGr (Ctrl+Alt) types characters as on Windows.
    SDL_SetModState(SDL_Keymod(KMOD_LCTRL | KMOD_RALT));
    SDL_Event altGr = Text(Id(s_Window), "@");
    SDL_PushEvent(&altGr);
    std::vector<Message> got = Pump();
    // Reset before the asserts: a failing ASSERT returns at once and would leave Ctrl and Alt held
    // for the tests that follow.
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, msg::Char);
    EXPECT_EQ(got[0].wParam, std::uintptr_t('@'));
}

TEST_F(WindowMessages, TextArrivesAsUtf16UnitsOnePerCharacterMessage)
{
    // Four characters of 1, 2, 3 and 4 bytes in UTF-8. The last, U+1F600, does not fit one UTF-16
    // unit: less 0x10000 it leaves 0xF600, split into 0xD83D and 0xDE00. Four characters therefore
    // make five messages.
    SDL_Event event = Text(Id(s_Window), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    std::vector<Message> got = Pump();
    const std::uintptr_t units[] = {u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    ASSERT_EQ(got.size(), std::size(units));
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].message, msg::Char);
        EXPECT_EQ(got[i].wParam, units[i]);
    }
}

// One SDL mouse event and the single message it must turn into.
struct MouseCase
{
    const char* name;
    SDL_Event event;
    std::uint32_t message;
    // Only the button bits of wParam are compared; modifiers come from the live keyboard state.
    std::uintptr_t buttons;
    // The position in client coordinates, x in the low half and y in the high half, both signed.
    std::intptr_t lParam;
};

TEST_F(WindowMessages, MouseEventsBecomeClientMessagesAndEvenClicksAreDoubleClicks)
{
    Uint32 id = Id(s_Window);
    // The click count alone decides: odd counts are presses and even ones double clicks, so 1, 2,
    // 3, 4 give down, double, down, double. The right button starts at 2 without an earlier press
    // and is still a double click. The presses are paired with releases, except where the click
    // sequence runs on.
    const MouseCase cases[] = {
        {"move", Motion(id, 10, 20, 0), msg::MouseMove, 0, MakeLParam(10, 20)},
        {"move left of the window keeps its sign", Motion(id, -5, 7, SDL_BUTTON_LMASK), msg::MouseMove,
         mk::LButton, MakeLParam(-5, 7)},
        {"first press", Button(id, true, SDL_BUTTON_LEFT, 1, 3, 4), msg::LButtonDown, mk::LButton,
         MakeLParam(3, 4)},
        {"release", Button(id, false, SDL_BUTTON_LEFT, 1, 3, 4), msg::LButtonUp, 0, MakeLParam(3, 4)},
        {"second press is the double click", Button(id, true, SDL_BUTTON_LEFT, 2, 3, 4), msg::LButtonDblClk,
         mk::LButton, MakeLParam(3, 4)},
        {"release after it", Button(id, false, SDL_BUTTON_LEFT, 2, 3, 4), msg::LButtonUp, 0,
         MakeLParam(3, 4)},
        {"third press starts over", Button(id, true, SDL_BUTTON_LEFT, 3, 3, 4), msg::LButtonDown, mk::LButton,
         MakeLParam(3, 4)},
        {"fourth press is a double click again", Button(id, true, SDL_BUTTON_LEFT, 4, 3, 4),
         msg::LButtonDblClk, mk::LButton, MakeLParam(3, 4)},
        {"left up", Button(id, false, SDL_BUTTON_LEFT, 1, 3, 4), msg::LButtonUp, 0, MakeLParam(3, 4)},
        {"right double click", Button(id, true, SDL_BUTTON_RIGHT, 2, 50, 60), msg::RButtonDblClk, mk::RButton,
         MakeLParam(50, 60)},
        {"right up", Button(id, false, SDL_BUTTON_RIGHT, 2, 50, 60), msg::RButtonUp, 0, MakeLParam(50, 60)},
        {"middle press", Button(id, true, SDL_BUTTON_MIDDLE, 1, 1, 2), msg::MButtonDown, mk::MButton,
         MakeLParam(1, 2)},
        {"middle up", Button(id, false, SDL_BUTTON_MIDDLE, 1, 1, 2), msg::MButtonUp, 0, MakeLParam(1, 2)},
    };
    for (const MouseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_Event event = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // Taken after each event, so that the moves in the table have nothing to merge with.
        std::vector<Message> got = Pump();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].window, s_Window);
        EXPECT_EQ(got[0].message, c.message);
        // Without the mask, a Shift or Ctrl key held on the machine's real keyboard could fail the
        // comparison.
        EXPECT_EQ(got[0].wParam & (mk::LButton | mk::RButton | mk::MButton), c.buttons);
        EXPECT_EQ(got[0].lParam, c.lParam);
    }
}

// A burst of events pushed together and the shorter list of messages that must remain of it.
struct MergeCase
{
    const char* name;
    std::vector<SDL_Event> events;
    // message, button bits of wParam, lParam; every record is for the messages window unless the
    // case says otherwise in plainWindows (indexes of the expected records).
    std::vector<Expected> expected;
    // Positions in expected, counted from 0, whose message belongs to the plain window.
    std::vector<size_t> plainWindows;
};

TEST_F(WindowMessages, PendingMovesMergeIntoTheNewestWhileOtherInputKeepsItsOrder)
{
    const Uint32 id = Id(s_Window);
    const Uint32 plain = Id(s_Plain);
    const Uint32 left = SDL_BUTTON_LMASK;
    // A waiting move is replaced by the next one if nothing else came between and both are for the
    // same window. In the press and release case seven events become five messages: (1,1) gives
    // way to (2,2) before the press, (5,5) to (6,6) before the release, and (7,7) stands alone.
    // Merging across the press would lose the position at which the button went down.
    const MergeCase cases[] = {
        {"moves in a row leave the newest",
         {Motion(id, 1, 1, 0), Motion(id, 2, 2, 0), Motion(id, 3, 3, 0)},
         {{msg::MouseMove, 0, MakeLParam(3, 3)}},
         {}},
        {"a press and a release keep the moves before them",
         {Motion(id, 1, 1, 0), Motion(id, 2, 2, 0), Button(id, true, SDL_BUTTON_LEFT, 1, 2, 2),
          Motion(id, 5, 5, left), Motion(id, 6, 6, left), Button(id, false, SDL_BUTTON_LEFT, 1, 6, 6),
          Motion(id, 7, 7, 0)},
         {{msg::MouseMove, 0, MakeLParam(2, 2)},
          {msg::LButtonDown, mk::LButton, MakeLParam(2, 2)},
          {msg::MouseMove, mk::LButton, MakeLParam(6, 6)},
          {msg::LButtonUp, 0, MakeLParam(6, 6)},
          {msg::MouseMove, 0, MakeLParam(7, 7)}},
         {}},
        {"a wheel step splits the moves",
         {Motion(id, 1, 1, 0), Wheel(id, 1, false, 1, 1), Motion(id, 4, 4, 0), Motion(id, 9, 9, 0)},
         {{msg::MouseMove, 0, MakeLParam(1, 1)},
          {msg::MouseWheel, 0, 0},
          {msg::MouseMove, 0, MakeLParam(9, 9)}},
         {}},
        {"a key splits the moves",
         {Motion(id, 1, 1, 0), Key(id, true, SDLK_k, 0), Motion(id, 2, 2, 0), Motion(id, 3, 3, 0),
          Key(id, false, SDLK_k, 0)},
         {{msg::MouseMove, 0, MakeLParam(1, 1)},
          {msg::KeyDown, 0, 0},
          {msg::MouseMove, 0, MakeLParam(3, 3)},
          {msg::KeyUp, 0, 0}},
         {}},
        {"moves over another window do not merge",
         {Motion(id, 1, 1, 0), Motion(plain, 2, 2, 0), Motion(id, 3, 3, 0)},
         {{msg::MouseMove, 0, MakeLParam(1, 1)},
          {msg::MouseMove, 0, MakeLParam(2, 2)},
          {msg::MouseMove, 0, MakeLParam(3, 3)}},
         {1}},
    };
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole burst is queued before anything is read, because moves merge only while they
        // wait.
        for (SDL_Event event : c.events)
        {
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        std::vector<Message> got = Pump();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(i);
            // In the last case index 1 is listed, so the second message must be for the plain
            // window and the other two for the main one.
            const bool onPlain = std::find(c.plainWindows.begin(), c.plainWindows.end(), i) != c.plainWindows.end();
            EXPECT_EQ(got[i].window, onPlain ? s_Plain : s_Window);
            EXPECT_EQ(got[i].message, c.expected[i].message);
            const std::uint32_t message = got[i].message;
            // The wheel and key rows hold zeros as placeholders, so for those messages the kind
            // and order are checked and the values left out. Other tests cover their values.
            if (message == msg::MouseMove || message == msg::LButtonDown || message == msg::LButtonUp)
            {
                EXPECT_EQ(got[i].wParam & (mk::LButton | mk::RButton | mk::MButton), c.expected[i].wParam);
                EXPECT_EQ(got[i].lParam, c.expected[i].lParam);
            }
        }
    }
}

TEST_F(WindowMessages, AMoveArrivingWhileAnotherWaitsUnreadReplacesIt)
{
    const Uint32 id = Id(s_Window);
    // The key between the moves keeps (1,1) and (2,2) apart, so both survive.
    for (SDL_Event event : {Motion(id, 1, 1, 0), Key(id, true, SDLK_k, 0), Motion(id, 2, 2, 0)})
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    Message first, second, third, none;
    ASSERT_TRUE(PeekMessage(first));
    // Reading one message leaves the key and the second move waiting, which is the state this test
    // needs.
    EXPECT_EQ(first.lParam, MakeLParam(1, 1));
    // The move behind the key is still unread when the next ones come in.
    for (SDL_Event event : {Motion(id, 3, 3, 0), Motion(id, 4, 4, 0)})
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    ASSERT_TRUE(PeekMessage(second));
    EXPECT_EQ(second.message, msg::KeyDown);
    ASSERT_TRUE(PeekMessage(third));
    EXPECT_EQ(third.message, msg::MouseMove);
    // (4,4) has taken the place of (2,2) and (3,3), although (2,2) came from an earlier batch. The
    // place behind the key is unchanged.
    EXPECT_EQ(third.lParam, MakeLParam(4, 4));
    EXPECT_FALSE(PeekMessage(none));
    // Lets the key go and empties the queue, so the next test does not begin with K held.
    SDL_Event up = Key(id, false, SDLK_k, 0);
    SDL_PushEvent(&up);
    Pump();
}

TEST_F(WindowMessages, WithoutTheDoubleClickClassStyleASecondPressIsAPress)
{
    // A click count of 2 would be a double click in the other window; this class lacks the style,
    // so it has to arrive as a plain press.
    SDL_Event event = Button(Id(s_Plain), true, SDL_BUTTON_LEFT, 2, 5, 5);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    std::vector<Message> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, s_Plain);
    EXPECT_EQ(got[0].message, msg::LButtonDown);
    // Pairs the press with a release before the next test uses the windows.
    event = Button(Id(s_Plain), false, SDL_BUTTON_LEFT, 2, 5, 5);
    SDL_PushEvent(&event);
    Pump();
}

TEST_F(WindowMessages, WheelStepsAre120AndThePointIsOnTheScreen)
{
    struct WheelCase
    {
        int steps;
        bool flipped;
        int delta;
    };
    // One step is 120 and the sign follows the direction: -2 steps give -240, and a flipped wheel
    // turns 1 into -120.
    const WheelCase cases[] = {{1, false, 120}, {-2, false, -240}, {1, true, -120}};
    // Asked for and not assumed to be (40, 30), since a window manager may place the window
    // elsewhere.
    Point origin = ClientToScreen(s_Window, {0, 0});
    for (const WheelCase& c : cases)
    {
        SCOPED_TRACE(c.steps);
        SDL_Event event = Wheel(Id(s_Window), c.steps, c.flipped, 12, 34);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        std::vector<Message> got = Pump();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, msg::MouseWheel);
        EXPECT_EQ(SignedHigh(got[0].wParam), c.delta);
        // Unlike the other mouse messages, the wheel carries a screen position: the point (12, 34)
        // in the window plus the window's origin.
        EXPECT_EQ(SignedLow(std::uintptr_t(got[0].lParam)), origin.x + 12);
        EXPECT_EQ(SignedHigh(std::uintptr_t(got[0].lParam)), origin.y + 34);
    }
    // An event without vertical steps must not become a wheel message with a delta of 0.
    SDL_Event still = Wheel(Id(s_Window), 0, false, 0, 0);
    SDL_PushEvent(&still);
    EXPECT_TRUE(Pump().empty());
}

TEST_F(WindowMessages, WindowEventsBecomeSizeActivationCloseAndPaint)
{
    Uint32 id = Id(s_Window);
    // Read before the events are pushed. The pushed resize to 300 by 150 only claims a new size
    // and does not change the real window, so the later restore and maximise rows still expect
    // this one.
    Rect client = GetClientRect(s_Window);
    const std::intptr_t clientSize = MakeLParam(client.width, client.height);
    struct WindowCase
    {
        const char* name;
        SDL_Event event;
        Expected expected;
    };
    // The rows run in order on one window: minimised and maximised are each followed by a restore,
    // so the window ends in its normal state. The resize row takes its size from the event, the
    // restore and maximise rows take the window's client size, and the minimised row reports 0.
    const WindowCase cases[] = {
        {"resized",
         WindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150),
         {msg::Size, size_kind::Restored, MakeLParam(300, 150)}},
        {"minimised", WindowEvent(id, SDL_WINDOWEVENT_MINIMIZED), {msg::Size, size_kind::Minimized, 0}},
        {"restored", WindowEvent(id, SDL_WINDOWEVENT_RESTORED), {msg::Size, size_kind::Restored, clientSize}},
        {"maximised",
         WindowEvent(id, SDL_WINDOWEVENT_MAXIMIZED),
         {msg::Size, size_kind::Maximized, clientSize}},
        {"restored again",
         WindowEvent(id, SDL_WINDOWEVENT_RESTORED),
         {msg::Size, size_kind::Restored, clientSize}},
        {"focus gained", WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED), {msg::ActivateApp, 1, 0}},
        {"focus lost", WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), {msg::ActivateApp, 0, 0}},
        {"close", WindowEvent(id, SDL_WINDOWEVENT_CLOSE), {msg::Close, 0, 0}},
        {"exposed", WindowEvent(id, SDL_WINDOWEVENT_EXPOSED), {msg::Paint, 0, 0}},
        {"pointer entered",
         WindowEvent(id, SDL_WINDOWEVENT_ENTER),
         {msg::SetCursor, reinterpret_cast<std::uintptr_t>(s_Window),
          MakeLParam(kHitClient, int(msg::MouseMove))}},
    };
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_Event event = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        std::vector<Message> got = Pump();
        // One event must give exactly one message; a resize that also queued a paint, for example,
        // would fail here.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].window, s_Window);
        EXPECT_EQ(got[0].message, c.expected.message);
        EXPECT_EQ(got[0].wParam, c.expected.wParam);
        EXPECT_EQ(got[0].lParam, c.expected.lParam);
    }
}

TEST_F(WindowMessages, MinimisedStateFollowsTheSizeEventsAndARestoreRequest)
{
    // Pushing the event does not minimise the real window, so what is tested is the state that the
    // window layer keeps for itself.
    SDL_Event event = WindowEvent(Id(s_Window), SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&event);
    Pump();
    EXPECT_TRUE(IsMinimized(s_Window));
    ShowWindow(s_Window, ShowCommand::Restore);
    // Checked without pumping: the request clears the state at once and does not wait for SDL's
    // restored event.
    EXPECT_FALSE(IsMinimized(s_Window));
}

TEST_F(WindowMessages, FocusDecidesTheForegroundWindow)
{
    SDL_Event lost = WindowEvent(Id(s_Window), SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    Pump();
    // The focus moves when the event is translated, so the pump must come before the question.
    EXPECT_NE(GetForegroundWindow(), s_Window);
    SDL_Event gained = WindowEvent(Id(s_Window), SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    Pump();
    EXPECT_EQ(GetForegroundWindow(), s_Window);
    // SDL copies the event when it is pushed, so the same variable can be used again. It takes the
    // focus away, giving the request below something to change.
    SDL_PushEvent(&lost);
    Pump();
    EXPECT_TRUE(SetForegroundWindow(s_Window));
    // Not pumped in between: a successful request counts immediately.
    EXPECT_EQ(GetForegroundWindow(), s_Window);
}

TEST_F(WindowMessages, QuitAndSignalsReachEveryWindow)
{
    struct SignalCase
    {
        const char* name;
        // A function because raising a signal is an action, not an event that could be stored in
        // the table.
        void (*cause)();
        Expected expected;
    };
    // raise returns after the handler has run, so the signal is already noted when Pump starts. A
    // signal left at its default action would end the test process instead.
    const SignalCase cases[] = {
        {"SDL quit",
         []
         {
             SDL_Event event{};
             event.type = SDL_QUIT;
             SDL_PushEvent(&event);
         },
         {msg::Quit, 0, 0}},
        {"SIGTERM ends the session", [] { std::raise(SIGTERM); }, {msg::EndSession, 1, 0}},
        {"SIGINT quits", [] { std::raise(SIGINT); }, {msg::Quit, 0, 0}},
    };
    for (const SignalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.cause();
        std::vector<Message> got = Pump();
        // One cause gives two messages, one for each of the suite's windows.
        ASSERT_EQ(got.size(), 2u);
        // The order of the two windows is left open; they just have to differ.
        EXPECT_NE(got[0].window, got[1].window);
        for (const Message& m : got)
        {
            EXPECT_TRUE(m.window == s_Window || m.window == s_Plain);
            EXPECT_EQ(m.message, c.expected.message);
            EXPECT_EQ(m.wParam, c.expected.wParam);
        }
    }
}

TEST_F(WindowMessages, PeekTakesOneMessageAtATimePostedBeforeInput)
{
    // The key is queued first and the posted message second, yet the posted one must come out
    // first.
    SDL_Event key = Key(Id(s_Window), true, SDLK_b, 0);
    SDL_PushEvent(&key);
    ASSERT_TRUE(PostMessage(s_Window, msg::SysCommand, sc::Restore, 0));
    Message first, second, none;
    ASSERT_TRUE(PeekMessage(first));
    EXPECT_EQ(first.message, msg::SysCommand);
    ASSERT_TRUE(PeekMessage(second));
    EXPECT_EQ(second.message, msg::KeyDown);
    // Nothing is left, so a call takes a single message and does not deliver it twice.
    EXPECT_FALSE(PeekMessage(none));
}

TEST_F(WindowMessages, DispatchAndSendReachTheClassProcedure)
{
    Message message{s_Window, msg::Paint, 0, 0, 0};
    // The message never was in the queue: dispatching looks up the procedure through the window's
    // class and calls it.
    DispatchMessage(message);
    // Sending calls the procedure before it returns, so the record is there without a pump.
    SendMessage(s_Plain, msg::Close, 5, 6);
    ASSERT_EQ(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[0].window, s_Window);
    EXPECT_EQ(g_Received[0].message, msg::Paint);
    EXPECT_EQ(g_Received[1].window, s_Plain);
    EXPECT_EQ(g_Received[1].wParam, 5u);
    // Without a window there is no procedure to call: sending gives 0 and posting reports failure.
    EXPECT_EQ(SendMessage(nullptr, msg::Close, 0, 0), 0);
    EXPECT_FALSE(PostMessage(nullptr, msg::Close, 0, 0));
}

TEST_F(WindowMessages, DefaultProcessingNeverDestroysAWindowOnClose)
{
    // The default answer to a close request is to do nothing; destroying the window is left to the
    // handler.
    EXPECT_EQ(DefWindowProc(s_Window, msg::Close, 0, 0), 0);
    EXPECT_TRUE(IsWindow(s_Window));
    // The close command of the window menu and Alt+F4 turn into close requests, nothing more.
    DefWindowProc(s_Window, msg::SysCommand, sc::Close, 0);
    DefWindowProc(s_Window, msg::SysKeyDown, vk::F4, 0);
    // F4 as an ordinary key, that is without Alt, must not ask for a close. Three calls therefore
    // make two records.
    DefWindowProc(s_Window, msg::KeyDown, vk::F4, 0);
    // The close requests are in the record without a pump, so default processing sends them
    // straight to the procedure.
    ASSERT_EQ(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[0].message, msg::Close);
    EXPECT_EQ(g_Received[1].message, msg::Close);
    EXPECT_TRUE(IsWindow(s_Window));
}

TEST_F(WindowMessages, ADestroyedWindowTakesItsQueuedMessagesWithIt)
{
    // A window of its own, because the shared ones must outlive this test.
    WindowHandle doomed = CreateWindow("TestSingle", u"doomed", ws::Popup, {0, 0, 50, 50});
    ASSERT_NE(doomed, nullptr);
    // One message for the doomed window and one for a window that stays, to show that destroying
    // removes the first and spares the second.
    PostMessage(doomed, msg::Paint, 0, 0);
    PostMessage(s_Window, msg::Paint, 0, 0);
    SetCapture(doomed);
    DestroyWindow(doomed);
    EXPECT_FALSE(IsWindow(doomed));
    // Capture held by a destroyed window must be given up, or mouse input would go on to a dead
    // handle.
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<Message> paints;
    for (const Message& m : Pump())
    {
        // Destroying a window can make SDL report other events, such as a change of focus, so the
        // paint messages are picked out.
        if (m.message == msg::Paint)
        {
            paints.push_back(m);
        }
    }
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].window, s_Window);
    // The old handle is recognised as dead and refused, and nothing is queued for it.
    EXPECT_FALSE(PostMessage(doomed, msg::Paint, 0, 0));
}

TEST_F(WindowMessages, RegisteredMessagesAreStablePerName)
{
    std::uint32_t notify = RegisterWindowMessage("NotifyLake");
    // Registered numbers come from a range of their own, so they cannot be taken for the built-in
    // messages.
    EXPECT_GE(notify, msg::FirstRegistered);
    EXPECT_LE(notify, msg::LastRegistered);
    // Asking again for the same name gives the same number, which lets separate parts of a program
    // agree on a message by name.
    EXPECT_EQ(RegisterWindowMessage("NotifyLake"), notify);
    EXPECT_NE(RegisterWindowMessage("NotifyRiver"), notify);
    // An empty name gets 0, which lies outside the registered range and so marks the failure.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(WindowMessages, WindowClassesAreUniqueAndStayWhileWindowsUseThem)
{
    // The name is taken, so the call fails and the first registration keeps its style.
    EXPECT_FALSE(RegisterWindowClass("TestDouble", 0, &RecordingProc));
    EXPECT_FALSE(RegisterWindowClass("Other", 0, nullptr));
    // Refused because the suite's main window still belongs to this class.
    EXPECT_FALSE(UnregisterWindowClass("TestDouble"));
    EXPECT_FALSE(UnregisterWindowClass("Missing"));
    EXPECT_EQ(CreateWindow("Missing", u"", ws::Popup, {0, 0, 10, 10}), nullptr);
    ASSERT_TRUE(RegisterWindowClass("Transient", 0, &RecordingProc));
    // No window was made from this class, so it can go.
    EXPECT_TRUE(UnregisterWindowClass("Transient"));
}
} // namespace
} // namespace hx::platform
