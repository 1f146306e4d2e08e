/*
 * Widens the window pixels to float and lets the view convert them; without a view they pass
 * through unconverted.
 */
#include "game/minigames/kit/ScenePoint.h"

#include "qe/SceneView.h"

namespace hx::game::kit
{
FloatPoint ToScene(const qe::CSceneView* view, std::int32_t x, std::int32_t y)
{
    const FloatPoint screen{float(x), float(y)};
    return view != nullptr ? view->ScreenToScene(screen) : screen;
}
} // namespace hx::game::kit
