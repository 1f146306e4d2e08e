#pragma once

#include "engine/platform/gpu/GpuObject.h"
#include "engine/platform/gpu/GpuRef.h"

#include <memory>

namespace hx::platform::gpu
{

struct GlShared;
class CGpuTexture;

// A drawable surface: the device's back buffer or level 0 of a render-target texture. A live
// back-buffer reference makes CGpuDevice::Reset fail, as the renderer's reset rules expect.
class CGpuSurface final : public CGpuObject
{
public:
    bool IsBackBuffer() const { return !m_Texture; }
    CGpuTexture* GetTexture() const { return m_Texture.Get(); }

private:
    friend class CGpuDevice;
    friend class CGpuTexture;
    CGpuSurface(std::shared_ptr<GlShared> shared, GpuRef<CGpuTexture> texture);
    ~CGpuSurface() override;

    std::shared_ptr<GlShared> m_Shared;
    GpuRef<CGpuTexture> m_Texture;
};

} // namespace hx::platform::gpu
