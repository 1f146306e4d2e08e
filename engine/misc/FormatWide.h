#pragma once

#include <cstdarg>
#include <cstddef>

#include "engine/misc/WideChar.h"

namespace hx
{
// The engine's small formatter for wide text (window titles, string-table texts). Conversions:
// "%%"; "%" [0] [width] [.precision] [l] then d or i (an int, right-aligned in the width, padded
// with '0' when the width starts with 0), u (the same, unsigned), s (a wide text, right-aligned with
// blanks) or f (a double, formatted as printf does, at most 31 characters); any other character
// ends the conversion and is written as it stands. The output always ends with a terminator and
// never holds more than capacity - 1 characters. Returns the characters written.
std::size_t FormatWide(WChar* buffer, std::size_t capacity, const WChar* format, ...);
std::size_t FormatWideV(WChar* buffer, std::size_t capacity, const WChar* format, va_list args);
} // namespace hx
