#pragma once

// One hidden OpenGL window, renderer and device for a whole suite, registered as the main window:
// the device holder is process-wide, and making a context per test would cost more than the tests.
// Each test checks HaveDevice() and skips where no GL 3.3 core context can be made.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hx::test
{

class SuiteRendererFixture : public ::testing::Test
{
protected:
    // The window is kScreen x kScreen pixels.
    static constexpr int kScreen = 64;

    static void SetUpTestSuite()
    {
        s_Window = new GpuTestWindow(kScreen, kScreen);
        platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = new CRenderer();
        s_HaveDevice = s_Renderer->SetDisplayMode(false, true, 0, 0) && CRenderDevice::Instance().GetDevice();
    }
    static void TearDownTestSuite()
    {
        s_Renderer->ReleaseGraphics(false); // while the window and its context still exist
        delete s_Renderer;
        s_Renderer = nullptr;
        platform::gpu::SetMainWindow(nullptr);
        delete s_Window;
        s_Window = nullptr;
    }

    // What is on screen once the queued draws are flushed.
    static std::vector<std::uint32_t> Frame()
    {
        s_Renderer->GetBatch().Flush();
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height);
        EXPECT_EQ(width, std::uint32_t(kScreen));
        return pixels;
    }

    static inline GpuTestWindow* s_Window = nullptr;
    static inline CRenderer* s_Renderer = nullptr;
    static inline bool s_HaveDevice = false;
};

} // namespace hx::test
