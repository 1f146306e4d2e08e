#pragma once

// A hidden OpenGL-capable SDL window for tests that need a real device, standing in for the
// window layer's main window. Tests skip (not fail) where no GL 3.3 core context can be made.

#include "engine/platform/gpu/GpuFactory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hx::test
{

class GpuTestWindow
{
public:
    GpuTestWindow(int width, int height)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        m_Window = SDL_CreateWindow("gpu test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    ~GpuTestWindow()
    {
        if (m_Window != nullptr)
        {
            SDL_DestroyWindow(m_Window);
        }
        // SDL video stays up to the end of the process: shutting it down unloads the GL driver,
        // and the driver's own allocations could then not be told apart from ours.
    }
    platform::gpu::NativeWindow Get() const
    {
        return reinterpret_cast<platform::gpu::NativeWindow>(m_Window);
    }
    void Resize(int width, int height) { SDL_SetWindowSize(m_Window, width, height); }

private:
    SDL_Window* m_Window = nullptr;
};

// 0xAARRGGBB channel distance, the largest of the four.
inline int ColorDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        int d = int((a >> shift) & 255) - int((b >> shift) & 255);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

} // namespace hx::test
