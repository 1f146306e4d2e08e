/*
 * Starts SDL video, lists the default display's modes, passes device creation on to CGpuDevice and
 * remembers one main window. A factory exists only if SDL video started, and its destructor gives
 * that start back. The window functions are free functions that need no factory.
 */
#include "engine/platform/gpu/GpuFactory.h"

#include <SDL.h>

namespace hx::platform::gpu
{
namespace
{

NativeWindow g_MainWindow = nullptr;

// Offered when the driver lists no usable mode (the headless driver lists one of size 0).
constexpr DisplayMode kFallbackModes[] = {
    {800, 600, 60, Format::X8R8G8B8},   {1024, 768, 60, Format::X8R8G8B8}, {1280, 720, 60, Format::X8R8G8B8},
    {1280, 800, 60, Format::X8R8G8B8},  {1366, 768, 60, Format::X8R8G8B8}, {1600, 900, 60, Format::X8R8G8B8},
    {1920, 1080, 60, Format::X8R8G8B8},
};

bool IsX8R8G8B8(uint32_t sdlFormat)
{
    // SDL's RGB888 is a 32-bit layout with an unused top byte, so both formats place red, green
    // and blue alike.
    return sdlFormat == SDL_PIXELFORMAT_RGB888 || sdlFormat == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

std::unique_ptr<CGpuFactory> CGpuFactory::Create()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return nullptr;
    }
    return std::unique_ptr<CGpuFactory>(new CGpuFactory());
}

CGpuFactory::~CGpuFactory()
{
    // Balances Create; SDL counts the users of each subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::vector<DisplayMode> CGpuFactory::EnumerateModes(Format format) const
{
    std::vector<DisplayMode> modes;
    if (format != Format::X8R8G8B8)
    {
        return modes;
    }
    // A negative count, SDL's error result, skips the loop and ends in the fallback list.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0 && IsX8R8G8B8(mode.format))
        {
            modes.push_back(
                {uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate), Format::X8R8G8B8});
        }
    }
    if (modes.empty())
    {
        modes.assign(std::begin(kFallbackModes), std::end(kFallbackModes));
    }
    return modes;
}

Result CGpuFactory::CreateDevice(NativeWindow window, const PresentParams& params,
                                 std::unique_ptr<CGpuDevice>& out)
{
    Result result = kOk;
    // The new device is made before the assignment drops whatever device the caller still held in
    // out.
    out = CGpuDevice::Create(window, params, result);
    return result;
}

void SetMainWindow(NativeWindow window)
{
    g_MainWindow = window;
}

NativeWindow GetMainWindow()
{
    return g_MainWindow;
}

bool GetWindowClientSize(NativeWindow window, uint32_t& width, uint32_t& height)
{
    width = 0;
    height = 0;
    if (window == nullptr)
    {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(reinterpret_cast<SDL_Window*>(window), &w, &h);
    // Negative sizes become 0 before the cast, which would turn -1 into 4294967295.
    width = uint32_t(w > 0 ? w : 0);
    height = uint32_t(h > 0 ? h : 0);
    return true;
}

} // namespace hx::platform::gpu
