#pragma once

// A hidden square OpenGL window and a renderer on it, opened once per suite, and whole frames
// read back from it. Suites without an OpenGL 3.3 core context skip their tests.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qe::test
{
class GpuFrames
{
protected:
    static constexpr int kScreen = 64;

    static void OpenFrames()
    {
        s_Window = std::make_unique<hx::test::GpuTestWindow>(kScreen, kScreen);
        hx::platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = std::make_unique<hx::CRenderer>();
        s_HaveDevice =
            s_Renderer->SetDisplayMode(false, true, 0, 0) && hx::CRenderDevice::Instance().GetDevice();
    }
    static void CloseFrames()
    {
        s_Renderer->ReleaseGraphics(false);
        s_Renderer.reset();
        hx::platform::gpu::SetMainWindow(nullptr);
        s_Window.reset();
    }

    // What is on screen after draw ran inside one frame.
    template <typename Draw> static std::vector<std::uint32_t> FrameOf(Draw draw)
    {
        EXPECT_TRUE(s_Renderer->BeginFrame());
        draw(*s_Renderer);
        s_Renderer->GetBatch().Flush();
        std::vector<std::uint32_t> pixels;
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        hx::CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, w, h);
        s_Renderer->EndFrame();
        EXPECT_EQ(w, std::uint32_t(kScreen));
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y)
    {
        return frame[std::size_t(y) * kScreen + x];
    }

    static inline std::unique_ptr<hx::test::GpuTestWindow> s_Window;
    static inline std::unique_ptr<hx::CRenderer> s_Renderer;
    static inline bool s_HaveDevice = false;
};
} // namespace qe::test
