#pragma once

// A real OpenGL device behind the texture manager, so that the frames the players upload can be
// read back from their textures. Made once per test process and kept to its end (the GL driver's
// own allocations outlive it). Tests skip where no GL 3.3 core context can be made.

#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/video/VideoSurface.h"

#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace hx::test
{
inline bool VideoGpuReady()
{
    static const bool ready = []
    {
        static GpuTestWindow window(64, 64);
        platform::gpu::PresentParams params;
        platform::gpu::Result result = platform::gpu::kOk;
        static std::unique_ptr<platform::gpu::CGpuDevice> device =
            platform::gpu::CGpuDevice::Create(window.Get(), params, result);
        if (!device)
            return false;
        CTextureManager::Instance().SetDevice(device.get());
        return true;
    }();
    return ready;
}

#define HX_REQUIRE_VIDEO_GPU()                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!::hx::test::VideoGpuReady())                                                                    \
            GTEST_SKIP() << "no OpenGL 3.3 core context here";                                               \
    } while (false)

// What the surface's texture holds, as bytes blue, green, red, alpha; empty without a texture.
inline std::vector<uint8_t> ShownPixels(const graphics::CVideoSurface& surface)
{
    std::vector<uint8_t> bytes;
    CTexture* texture = surface.GetTexture();
    if (!texture || !texture->PeekDeviceTexture())
        return bytes;
    std::vector<uint32_t> argb;
    if (!texture->PeekDeviceTexture()->ReadPixels(argb))
        return bytes;
    bytes.resize(argb.size() * 4);
    std::memcpy(bytes.data(), argb.data(), bytes.size());
    return bytes;
}

// The shown pixel at the centre of the picture.
inline std::array<uint8_t, 4> ShownCentre(const graphics::CVideoSurface& surface)
{
    const std::vector<uint8_t> bytes = ShownPixels(surface);
    const size_t at =
        (static_cast<size_t>(surface.GetHeight() / 2) * surface.GetWidth() + surface.GetWidth() / 2) * 4;
    if (bytes.size() < at + 4)
        return {0, 0, 0, 0};
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}
} // namespace hx::test
