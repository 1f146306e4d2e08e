#pragma once

#include <cstdint>

// Stands in for the virtual-key codes of the Windows user interface: the wParam of the key
// messages and the argument of the asynchronous key state. Promises: letters arrive as their
// upper-case codes 65 to 90 and digits as 48 to 57 whatever the shift state, and every other key
// the engine reacts to has the code below. Keys not listed here produce no key message.

namespace hx::platform::vk
{
inline constexpr std::uint32_t Back = 0x08;     // VK_BACK
inline constexpr std::uint32_t Tab = 0x09;      // VK_TAB
inline constexpr std::uint32_t Return = 0x0D;   // VK_RETURN (keypad Enter too)
inline constexpr std::uint32_t Shift = 0x10;    // VK_SHIFT (either side)
inline constexpr std::uint32_t Control = 0x11;  // VK_CONTROL (either side)
inline constexpr std::uint32_t Menu = 0x12;     // VK_MENU, the Alt key (either side)
inline constexpr std::uint32_t Escape = 0x1B;   // VK_ESCAPE
inline constexpr std::uint32_t Space = 0x20;    // VK_SPACE
inline constexpr std::uint32_t Prior = 0x21;    // VK_PRIOR, page up
inline constexpr std::uint32_t Next = 0x22;     // VK_NEXT, page down
inline constexpr std::uint32_t End = 0x23;      // VK_END
inline constexpr std::uint32_t Home = 0x24;     // VK_HOME
inline constexpr std::uint32_t Left = 0x25;     // VK_LEFT
inline constexpr std::uint32_t Up = 0x26;       // VK_UP
inline constexpr std::uint32_t Right = 0x27;    // VK_RIGHT
inline constexpr std::uint32_t Down = 0x28;     // VK_DOWN
inline constexpr std::uint32_t Insert = 0x2D;   // VK_INSERT
inline constexpr std::uint32_t Delete = 0x2E;   // VK_DELETE
inline constexpr std::uint32_t Digit0 = 0x30;   // '0'; '1' to '9' follow
inline constexpr std::uint32_t LetterA = 0x41;  // 'A'; 'B' to 'Z' follow
inline constexpr std::uint32_t F1 = 0x70;       // VK_F1; F2 to F12 follow
inline constexpr std::uint32_t F4 = 0x73;       // VK_F4, Alt+F4 closes
inline constexpr std::uint32_t F10 = 0x79;      // VK_F10, a system key on its own
inline constexpr std::uint32_t F12 = 0x7B;      // VK_F12
inline constexpr std::uint32_t OemPlus = 0xBB;  // VK_OEM_PLUS, the "=" / "+" key
inline constexpr std::uint32_t OemMinus = 0xBD; // VK_OEM_MINUS
inline constexpr std::uint32_t OemSlash = 0xBF; // VK_OEM_2, the "/" key

// The code of a letter 'A'..'Z' or 'a'..'z', or of a digit, as the key messages carry it.
constexpr std::uint32_t Letter(char c)
{
    return (c >= 'a' && c <= 'z') ? std::uint32_t(c - 'a' + 'A') : std::uint32_t(c);
}
} // namespace hx::platform::vk
