#pragma once

// A pointer in design-space screen pixels taken into the scene a minigame was shown in.

#include "engine/misc/FloatPoint.h"

#include <cstdint>

namespace qe
{
class CSceneView;
}

namespace hx::game::kit
{
// Through the view's ScreenToScene; unchanged while no view is kept (before the first Activate).
FloatPoint ToScene(const qe::CSceneView* view, std::int32_t x, std::int32_t y);
} // namespace hx::game::kit
