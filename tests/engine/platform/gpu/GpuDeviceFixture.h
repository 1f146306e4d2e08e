#pragma once

// A GL device on a hidden 64 x 48 window for the device's own tests, which skip where no GL 3.3
// core context can be made.

#include "engine/platform/gpu/GpuDevice.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx::platform::gpu
{
class GpuDeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PresentParams params;
        Result result = kOk;
        m_Device = CGpuDevice::Create(m_Window.Get(), params, result);
        if (!m_Device)
        {
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        }
    }

    hx::test::GpuTestWindow m_Window{64, 48};
    std::unique_ptr<CGpuDevice> m_Device;
};
} // namespace hx::platform::gpu
