/*
 * Maps the shorter Draw forms onto the full one and gives players their time step from the engine
 * clock.
 */
#include "engine/video/Video.h"

#include "engine/core/TimeSystem.h"

namespace hx::graphics
{
void CVideo::Draw(CRenderer& renderer, float x, float y, float width, float height)
{
    Draw(renderer, x, y, width, height, Color16{});
}

void CVideo::Draw(CRenderer& renderer, float x, float y)
{
    Draw(renderer, x, y, -1.0f, -1.0f, Color16{});
}

uint32_t CVideo::GetFrameTime()
{
    const int32_t delta = CTimeSystem::Instance().GetFrameDelta();
    // A negative delta would turn into a huge unsigned step.
    return delta > 0 ? static_cast<uint32_t>(delta) : 0;
}
} // namespace hx::graphics
