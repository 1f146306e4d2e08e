#pragma once

#include <cstdint>

#include "engine/graphics/Sprite.h"
#include "engine/misc/FixedString.h"
#include "engine/platform/window/Window.h"

namespace hx::core
{
// One cursor the game can show: a pointer image drawn in custom mode, an optional icon drawn next
// to the system cursor in system mode, and the system cursor itself (by name when one is given).
struct CursorDeclaration
{
    std::int32_t id = -1; // -1: an empty slot
    NameKey pointerImage;
    NameKey iconImage;
    std::uint32_t systemCursor = platform::cursor::Arrow;
    TFixedString<WChar, 28> cursorName;
    bool imagesLoaded = false;
    CSprite pointerSprite; // centred on the mouse point
    CSprite iconSprite;
};
} // namespace hx::core
