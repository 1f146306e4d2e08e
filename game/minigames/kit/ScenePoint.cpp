#include "game/minigames/kit/ScenePoint.h"

#include "qe/SceneView.h"

#include <cmath>

namespace hx::game::kit
{
FloatPoint ToScene(const qe::CSceneView* view, std::int32_t x, std::int32_t y)
{
    const FloatPoint screen{float(x), float(y)};
    return view != nullptr ? view->ScreenToScene(screen) : screen;
}

FloatPoint ToScenePixel(const qe::CSceneView* view, std::int32_t x, std::int32_t y)
{
    const FloatPoint at = ToScene(view, x, y);
    return {std::trunc(at.x), std::trunc(at.y)};
}
} // namespace hx::game::kit
