#pragma once

#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <memory>
#include <vector>

namespace hx::platform::gpu
{

// The entry point of the GPU layer: display modes of the default display and device creation.
// Needs SDL video (started here when the window layer has not done it yet).
class CGpuFactory
{
public:
    static std::unique_ptr<CGpuFactory> Create();
    ~CGpuFactory();
    CGpuFactory(const CGpuFactory&) = delete;
    CGpuFactory& operator=(const CGpuFactory&) = delete;

    // The default display's modes in the given format, in the driver's order (one entry per
    // refresh rate). A driver that lists none (headless) gets a small fixed list instead.
    std::vector<DisplayMode> EnumerateModes(Format format) const;
    Result CreateDevice(NativeWindow window, const PresentParams& params, std::unique_ptr<CGpuDevice>& out);

private:
    CGpuFactory() = default;
};

// The main window the renderer presents to. The window layer registers it when it creates the
// window (SDL, OpenGL-capable); tests register a hidden window of their own.
void SetMainWindow(NativeWindow window);
NativeWindow GetMainWindow();
// Drawable size of the window in pixels; false without a window.
bool GetWindowClientSize(NativeWindow window, uint32_t& width, uint32_t& height);

} // namespace hx::platform::gpu
