#pragma once

#include <cstdint>

// Stands in for the window messages of the Windows user interface. The system integration and the
// application above it are written as handlers of message records {window, message, wParam,
// lParam, result}; this header declares that record, the message numbers the engine handles and
// the packing of their parameters. Promises: every record the window layer produces uses exactly
// these numbers and packings, so code written against the Windows message tables reads the same
// values here. Nothing in this header touches SDL.

namespace hx::platform
{
// Opaque window of the window layer. Null names no window.
struct NativeWindowObject;
using WindowHandle = NativeWindowObject*;

// One message as the window procedure sees it. The result is filled by whoever handles it.
struct Message
{
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
};

// Message numbers. Each names the Windows message whose meaning and packing it carries.
namespace msg
{
inline constexpr std::uint32_t Size = 0x0005;  // WM_SIZE: wParam size kind, lParam client w | h << 16
inline constexpr std::uint32_t Paint = 0x000F; // WM_PAINT: the client area needs drawing
inline constexpr std::uint32_t Close = 0x0010; // WM_CLOSE: the user asked to close the window
inline constexpr std::uint32_t Quit = 0x0012;  // WM_QUIT: the program is asked to end
inline constexpr std::uint32_t EraseBackground = 0x0014; // WM_ERASEBKGND: never produced here
inline constexpr std::uint32_t EndSession = 0x0016;     // WM_ENDSESSION: wParam 1, the session ends (SIGTERM)
inline constexpr std::uint32_t SettingsChange = 0x001A; // WM_WININICHANGE: never produced here
inline constexpr std::uint32_t ActivateApp = 0x001C;    // WM_ACTIVATEAPP: wParam 1 activated, 0 deactivated
inline constexpr std::uint32_t SetCursor = 0x0020;      // WM_SETCURSOR: the pointer entered the window
inline constexpr std::uint32_t GetMinMaxInfo = 0x0024;  // WM_GETMINMAXINFO: never produced here
inline constexpr std::uint32_t DisplayChange =
    0x007E; // WM_DISPLAYCHANGE: wParam bits per pixel, lParam w | h << 16
inline constexpr std::uint32_t KeyDown = 0x0100;    // WM_KEYDOWN: wParam virtual key, lParam key data
inline constexpr std::uint32_t KeyUp = 0x0101;      // WM_KEYUP
inline constexpr std::uint32_t Char = 0x0102;       // WM_CHAR: wParam one UTF-16 unit, lParam key data
inline constexpr std::uint32_t DeadChar = 0x0103;   // WM_DEADCHAR: never produced here
inline constexpr std::uint32_t SysKeyDown = 0x0104; // WM_SYSKEYDOWN: a key with Alt (without Ctrl), or F10
inline constexpr std::uint32_t SysKeyUp = 0x0105;   // WM_SYSKEYUP
inline constexpr std::uint32_t SysCommand = 0x0112; // WM_SYSCOMMAND: wParam the command (sc::)
inline constexpr std::uint32_t MouseMove =
    0x0200; // WM_MOUSEMOVE: wParam mk:: flags, lParam client x | y << 16
inline constexpr std::uint32_t LButtonDown = 0x0201;   // WM_LBUTTONDOWN
inline constexpr std::uint32_t LButtonUp = 0x0202;     // WM_LBUTTONUP
inline constexpr std::uint32_t LButtonDblClk = 0x0203; // WM_LBUTTONDBLCLK: the second press of a double click
inline constexpr std::uint32_t RButtonDown = 0x0204;   // WM_RBUTTONDOWN
inline constexpr std::uint32_t RButtonUp = 0x0205;     // WM_RBUTTONUP
inline constexpr std::uint32_t RButtonDblClk = 0x0206; // WM_RBUTTONDBLCLK
inline constexpr std::uint32_t MButtonDown = 0x0207;   // WM_MBUTTONDOWN
inline constexpr std::uint32_t MButtonUp = 0x0208;     // WM_MBUTTONUP
inline constexpr std::uint32_t MButtonDblClk = 0x0209; // WM_MBUTTONDBLCLK
inline constexpr std::uint32_t MouseWheel =
    0x020A; // WM_MOUSEWHEEL: wParam mk:: | delta << 16, lParam screen x | y << 16
inline constexpr std::uint32_t SessionChange =
    0x02B1; // WM_WTSSESSION_CHANGE: never produced on Linux; tests post it
inline constexpr std::uint32_t CompositionChange = 0x031F; // WM_DWMNCRENDERINGCHANGED: never produced here
inline constexpr std::uint32_t IconicThumbnail = 0x0323;   // WM_DWMSENDICONICTHUMBNAIL: never produced here
// Numbers handed out by RegisterWindowMessage lie in [FirstRegistered, LastRegistered].
inline constexpr std::uint32_t FirstRegistered = 0xC000;
inline constexpr std::uint32_t LastRegistered = 0xFFFF;
} // namespace msg

// wParam of msg::Size (SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED).
namespace size_kind
{
inline constexpr std::uintptr_t Restored = 0;
inline constexpr std::uintptr_t Minimized = 1;
inline constexpr std::uintptr_t Maximized = 2;
} // namespace size_kind

// wParam of msg::SysCommand (SC_MINIMIZE, SC_CLOSE, SC_KEYMENU, SC_RESTORE).
namespace sc
{
inline constexpr std::uintptr_t Minimize = 0xF020;
inline constexpr std::uintptr_t Close = 0xF060;
inline constexpr std::uintptr_t KeyMenu = 0xF100;
inline constexpr std::uintptr_t Restore = 0xF120;
} // namespace sc

// wParam of msg::SessionChange (WTS_SESSION_LOCK, WTS_SESSION_UNLOCK).
namespace session
{
inline constexpr std::uintptr_t Lock = 7;
inline constexpr std::uintptr_t Unlock = 8;
} // namespace session

// Button and modifier flags of the mouse messages (MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL,
// MK_MBUTTON).
namespace mk
{
inline constexpr std::uintptr_t LButton = 0x01;
inline constexpr std::uintptr_t RButton = 0x02;
inline constexpr std::uintptr_t Shift = 0x04;
inline constexpr std::uintptr_t Control = 0x08;
inline constexpr std::uintptr_t MButton = 0x10;
} // namespace mk

// One wheel notch (WHEEL_DELTA).
inline constexpr int kWheelStep = 120;
// Hit-test code carried by msg::SetCursor for the client area (HTCLIENT).
inline constexpr int kHitClient = 1;

// Key data (lParam of the key and character messages): repeat count in bits 0-15, scan code in
// 16-23, Alt held in bit 29, key was already down in bit 30, key released in bit 31.
namespace keydata
{
inline constexpr std::uint32_t AltHeld = 1u << 29;
inline constexpr std::uint32_t WasDown = 1u << 30;
inline constexpr std::uint32_t Released = 1u << 31;
} // namespace keydata

// ---- Packing ----

// Two 16-bit halves into one parameter (MAKELPARAM); each half is cut to 16 bits.
inline std::intptr_t MakeLParam(int low, int high)
{
    return std::intptr_t(
        std::uint32_t((std::uint32_t(low) & 0xFFFF) | ((std::uint32_t(high) & 0xFFFF) << 16)));
}
inline std::uintptr_t MakeWParam(int low, int high)
{
    return std::uintptr_t(MakeLParam(low, high));
}
// Unsigned halves (LOWORD, HIWORD).
inline unsigned LowWord(std::uintptr_t value)
{
    return unsigned(value & 0xFFFF);
}
inline unsigned HighWord(std::uintptr_t value)
{
    return unsigned((value >> 16) & 0xFFFF);
}
// Signed halves, as point coordinates and wheel deltas are read (GET_X_LPARAM, GET_WHEEL_DELTA_WPARAM).
inline int SignedLow(std::uintptr_t value)
{
    return int(std::int16_t(value & 0xFFFF));
}
inline int SignedHigh(std::uintptr_t value)
{
    return int(std::int16_t((value >> 16) & 0xFFFF));
}
} // namespace hx::platform
