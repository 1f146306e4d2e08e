/*
 * Holds the device behind a single instance and keeps its parts in dependency order. CreateOrReset
 * makes the factory if missing, then resets the existing device or creates one, reads its
 * capabilities and takes the back buffer last. Each step goes through CheckD3DResult, which logs a
 * failure and returns true, so the caller can leave early.
 */
#include "engine/graphics/RenderDevice.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace hx
{

using namespace platform::gpu;

namespace
{
// A plain bool has no destructor, so it can still be read after the static instance is gone.
bool g_DeviceHolderDestroyed = false;
}

CRenderDevice& CRenderDevice::Instance()
{
    if (g_DeviceHolderDestroyed)
    {
        // Used from a destructor running after the holder's own at exit: a logic error.
        std::fputs("Dead Reference Detected\n", stderr);
        std::abort();
    }
    static CRenderDevice instance;
    return instance;
}

CRenderDevice::~CRenderDevice()
{
    g_DeviceHolderDestroyed = true;
    m_BackBuffer.Reset();
    m_Device.reset();
    m_Factory.reset();
}

CGpuFactory* CRenderDevice::EnsureFactory()
{
    if (!m_Factory)
    {
        m_Factory = CGpuFactory::Create();
    }
    return m_Factory.get();
}

bool CRenderDevice::CreateOrReset(NativeWindow window, uint32_t width, uint32_t height, bool fullScreen)
{
    if (EnsureFactory() == nullptr)
    {
        CheckD3DResult(kNotAvailable, "Create D3D device", kLogError);
        return false;
    }
    PresentParams params;
    params.backBufferWidth = fullScreen ? width : 0;
    params.backBufferHeight = fullScreen ? height : 0;
    params.backBufferFormat = Format::X8R8G8B8;
    params.backBufferCount = 1;
    params.windowed = !fullScreen;
    params.depthStencil = false;
    params.waitForRetrace = false;

    // Our reference goes before the device replaces its buffers; if a later step fails,
    // GetBackBuffer returns null.
    m_BackBuffer.Reset();
    if (m_Device)
    {
        if (CheckD3DResult(m_Device->Reset(params), "Reset D3D device", kLogError))
        {
            return false;
        }
    }
    else
    {
        std::unique_ptr<CGpuDevice> device;
        if (CheckD3DResult(m_Factory->CreateDevice(window, params, device), "Create D3D device", kLogError))
        {
            return false;
        }
        m_Device = std::move(device);
    }
    // On failure here the device is kept, so the next call takes the reset path.
    if (CheckD3DResult(m_Device->GetCaps(m_Caps), "Get device capabilities", kLogError))
    {
        return false;
    }
    m_BackBuffer = m_Device->GetBackBuffer();
    return true;
}

// m_Caps keeps its last values even after a full release.
void CRenderDevice::Release(bool keepDevice)
{
    m_BackBuffer.Reset();
    if (!keepDevice)
    {
        m_Device.reset();
        m_Factory.reset();
    }
}

bool CheckD3DResult(Result result, const char* operation, int level)
{
    if (!Failed(result))
    {
        return false;
    }
    CLog::Instance().Write("graphics", level, "%s failed, result: %x", operation,
                           static_cast<unsigned>(result));
    return true;
}

void ReleasePixelShaders() {}

} // namespace hx
