#pragma once

#include "game/hog/kit/HogItemPanel.h"

namespace hx::game
{
// The item panel whose items may have a click "area" besides their picture; a found picture goes
// at once.
class HogInventoryAreas : public HogItemPanel
{
public:
    HogInventoryAreas() : HogItemPanel(Variant::kAreas) {}
};
} // namespace hx::game
