#pragma once

// A real renderer on an OpenGL device, so that what the players upload can be read back from
// their textures and what they draw from the back buffer. Made once per test process and kept to
// its end (the GL driver's own allocations outlive it). Tests skip where no GL 3.3 core context
// can be made.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuFactory.h"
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
constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 240;

// The renderer on a hidden window of kScreenWidth x kScreenHeight, one design unit per pixel;
// null where no device can be made.
inline CRenderer* VideoRenderer()
{
    static CRenderer* renderer = []
    {
        static GpuTestWindow window(kScreenWidth, kScreenHeight);
        platform::gpu::SetMainWindow(window.Get());
        auto* made = new CRenderer(); // kept to the end of the process, with its device
        made->SetSourceSize(kScreenWidth, kScreenHeight);
        if (!made->SetDisplayMode(false, true, 0, 0) || !CRenderDevice::Instance().GetDevice())
            return static_cast<CRenderer*>(nullptr);
        return made;
    }();
    return renderer;
}

inline bool VideoGpuReady()
{
    return VideoRenderer() != nullptr;
}

// Draws one frame with the video in it at (0, 0), as its owner's draw step would.
template <typename Video> void ShowFrame(Video& video)
{
    CRenderer& renderer = *VideoRenderer();
    if (!renderer.BeginFrame())
        return;
    video.Draw(renderer, 0.0f, 0.0f);
    renderer.EndFrame();
}

// The back buffer as 0xAARRGGBB words, row by row, after what was drawn so far is sent.
inline std::vector<uint32_t> ReadScreen()
{
    VideoRenderer()->GetBatch().Flush();
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height);
    return pixels;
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
