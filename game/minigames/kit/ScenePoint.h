#pragma once

// A press of the game window as a puzzle that converts points sees it: design-space screen
// pixels taken into the scene through the view that shows it.

#include "engine/misc/FloatPoint.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game::kit
{
// The scene point under (x, y); the screen point itself without a view.
FloatPoint ToScene(const qe::CSceneView* view, std::int32_t x, std::int32_t y);
// The same, cut toward zero to whole pixels, as hit tests take it.
FloatPoint ToScenePixel(const qe::CSceneView* view, std::int32_t x, std::int32_t y);
} // namespace hx::game::kit
