#pragma once

#include "engine/misc/FixedString.h"
#include "engine/platform/window/Window.h"

#include <cstdint>

namespace hx::core
{
// Which system cursor to show: the name, when not empty, wins over the id.
struct CursorDescription
{
    std::uint32_t systemCursor = platform::cursor::Arrow;
    TFixedString<WChar, 28> name;
};
} // namespace hx::core
