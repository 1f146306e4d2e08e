#pragma once

#include "game/hog/kit/HogItemPanel.h"

namespace hx::game
{
// The item panel whose found pictures fade out over the removal.
class HogInventory : public HogItemPanel
{
public:
    HogInventory() : HogItemPanel(Variant::kFading) {}
};
} // namespace hx::game
