#pragma once

#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "engine/platform/gpu/GpuRef.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>

namespace hx
{

// The process-wide holder of the device factory, the device, its capabilities and the
// back-buffer reference. Everything that makes device resources reaches the device through it.
// Main thread only.
class CRenderDevice
{
public:
    // Created on first use, destroyed at process exit.
    static CRenderDevice& Instance();

    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;

    // Creates the device for the mode, or resets the existing one. A window gets a back buffer of
    // its drawable size, full screen the given size. Failures are logged; false then.
    bool CreateOrReset(platform::gpu::NativeWindow window, uint32_t width, uint32_t height, bool fullScreen);
    // Drops the back-buffer reference; without keepDevice also the device and the factory.
    void Release(bool keepDevice);

    platform::gpu::CGpuFactory* GetFactory() const { return m_Factory.get(); }
    platform::gpu::CGpuDevice* GetDevice() const { return m_Device.get(); }
    platform::gpu::CGpuSurface* GetBackBuffer() const { return m_BackBuffer.Get(); }
    const platform::gpu::DeviceCaps& GetCaps() const { return m_Caps; }
    // Made when missing; null when the video system cannot start.
    platform::gpu::CGpuFactory* EnsureFactory();

private:
    CRenderDevice() = default;
    ~CRenderDevice();

    std::unique_ptr<platform::gpu::CGpuFactory> m_Factory;
    std::unique_ptr<platform::gpu::CGpuDevice> m_Device;
    platform::gpu::DeviceCaps m_Caps;
    platform::gpu::GpuRef<platform::gpu::CGpuSurface> m_BackBuffer;
};

// True when result is a failure, after logging "<operation> failed, result: <hex>" on "graphics".
bool CheckD3DResult(platform::gpu::Result result, const char* operation, int level);

// Nothing ever makes a pixel shader: the map stays empty and this has nothing to release. It
// is kept so the release order of a full device release reads as everywhere else.
void ReleasePixelShaders();

} // namespace hx
