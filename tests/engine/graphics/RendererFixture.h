#pragma once

// A renderer on a real device: a hidden OpenGL window registered as the main window, released
// again after each test. Tests skip where no GL 3.3 core context can be made.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hx::test
{

class RendererFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Window = std::make_unique<GpuTestWindow>(m_WindowWidth, m_WindowHeight);
        platform::gpu::SetMainWindow(m_Window->Get());
        if (!m_Renderer.SetDisplayMode(false, true, 0, 0) || Device() == nullptr)
        {
            m_Renderer.ReleaseGraphics(false);
            GTEST_SKIP() << "no OpenGL 3.3 core device here";
        }
    }
    void TearDown() override
    {
        m_Renderer.ReleaseGraphics(false);
        platform::gpu::SetMainWindow(nullptr);
        m_Window.reset();
    }

    platform::gpu::CGpuDevice* Device() const { return CRenderDevice::Instance().GetDevice(); }

    void ReadBack() { Device()->ReadBackBuffer(m_Pixels, m_ReadWidth, m_ReadHeight); }
    // From the last ReadBack.
    uint32_t At(uint32_t x, uint32_t y) const { return m_Pixels[size_t(y) * m_ReadWidth + x]; }
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        ReadBack();
        return At(x, y);
    }

    int m_WindowWidth = 64;
    int m_WindowHeight = 48;
    std::unique_ptr<GpuTestWindow> m_Window;
    CRenderer m_Renderer;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_ReadWidth = 0;
    uint32_t m_ReadHeight = 0;
};

} // namespace hx::test
