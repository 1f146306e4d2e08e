/*
 * Counts the live back-buffer surfaces in the shared state: a surface without a texture is counted
 * from construction to destruction, while one with a texture just keeps it alive.
 */
#include "engine/platform/gpu/GpuSurface.h"

#include "engine/platform/gpu/GlShared.h"
#include "engine/platform/gpu/GpuTexture.h"

namespace hx::platform::gpu
{

CGpuSurface::CGpuSurface(std::shared_ptr<GlShared> shared, GpuRef<CGpuTexture> texture)
    : m_Shared(std::move(shared)), m_Texture(std::move(texture))
{
    if (!m_Texture)
    {
        ++m_Shared->backBufferRefs;
    }
}

CGpuSurface::~CGpuSurface()
{
    if (!m_Texture)
    {
        --m_Shared->backBufferRefs;
    }
}

} // namespace hx::platform::gpu
