#include "engine/video/Video.h"

#include "engine/core/TimeSystem.h"

namespace hx::graphics
{
void CVideo::Draw(CRenderContext& context, float x, float y, float width, float height)
{
    Draw(context, x, y, width, height, Color16{});
}

void CVideo::Draw(CRenderContext& context, float x, float y)
{
    Draw(context, x, y, -1.0f, -1.0f, Color16{});
}

uint32_t CVideo::GetFrameTime()
{
    const int32_t delta = CTimeSystem::Instance().GetFrameDelta();
    return delta > 0 ? static_cast<uint32_t>(delta) : 0;
}
} // namespace hx::graphics
