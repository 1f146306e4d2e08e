#pragma once

#include "engine/platform/gpu/GpuQuery.h"
#include "engine/platform/gpu/GpuRef.h"
#include "engine/platform/gpu/GpuSurface.h"
#include "engine/platform/gpu/GpuTexture.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hx::platform::gpu
{

struct GlShared;
class CGpuPixelShader; // no shader is ever made; the type only lets callers pass "none"

// The drawing device: an OpenGL 3.3 core context on the main window, drawing pre-transformed
// vertices into a back buffer seen top-down (row 0 at the top), presented without waiting for
// the retrace. While the window's framebuffer has the back buffer's size the device draws
// straight into it, turned over by the clip control; otherwise (a driver without one,
// full-screen sizes the window does not take, a window resized since the reset) it draws into an offscreen
// buffer that Present stretches onto the window. Either way callers see the same top-down picture; the path
// is chosen at creation, at Reset and at every BeginScene.
//
// Contract: main thread only; the context stays current for the device's life. States are the
// fixed-function subset the renderer uses (two texture stages, straight-alpha blending with one
// factor pair, clamp and linear sampling); an untextured draw samples opaque white. A device
// can be lost: it then refuses BeginScene and Present, draws nothing, reports kDeviceLost
// until it can be reset and kDeviceNotReset after, and Reset brings it back with every state at
// its default. Reset refuses while a render-target texture or a back-buffer reference lives;
// a refused or failed reset leaves the device reporting kDeviceNotReset.
class CGpuDevice
{
public:
    // Makes the context on the window (which must be OpenGL-capable). Null with the reason.
    static std::unique_ptr<CGpuDevice> Create(NativeWindow window, const PresentParams& params,
                                              Result& result);
    ~CGpuDevice();
    CGpuDevice(const CGpuDevice&) = delete;
    CGpuDevice& operator=(const CGpuDevice&) = delete;

    // --- lifetime
    Result Reset(const PresentParams& params);
    Result TestCooperativeLevel() const;
    Result GetCaps(DeviceCaps& caps) const;
    GpuRef<CGpuSurface> GetBackBuffer();
    uint32_t GetBackBufferWidth() const;
    uint32_t GetBackBufferHeight() const;

    // --- frame
    Result BeginScene();
    Result EndScene();
    // Fills the current render target; argb is 0xAARRGGBB.
    Result Clear(uint32_t argb);
    Result Present();

    // --- states
    Result SetRenderState(RenderState state, uint32_t value);
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
    Result SetSamplerState(uint32_t stage, SamplerState state, uint32_t value);
    // Only the pre-transformed format 0x1C4 is served.
    Result SetVertexFormat(uint32_t format);
    // The device keeps a reference while the texture is bound.
    Result SetTexture(uint32_t stage, CGpuTexture* texture);
    // Only null (no pixel shader) is accepted.
    Result SetPixelShader(CGpuPixelShader* shader);
    // Null or the back buffer draws into the back buffer.
    Result SetRenderTarget(CGpuSurface* surface);

    // Draws from caller memory: x, y (window pixels) at byte 0, colour 0xAARRGGBB at 16, u, v at 24.
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                           uint32_t stride);

    // --- resources
    // levels: 0 or 1. usage: TextureUsage. Render targets need the default pool.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                         Pool pool, GpuRef<CGpuTexture>& out);
    // kNotAvailable when event queries are switched off.
    Result CreateQuery(GpuRef<CGpuQuery>& out);

    // --- test and diagnostic hooks (never called by the engine itself)
    void SimulateLoss();    // lost now; kDeviceLost until SimulateRestore
    void SimulateRestore(); // kDeviceNotReset until a successful Reset
    void FailNextResets(uint32_t count);
    void SetQueriesSupported(bool supported);
    // Extra bytes at the end of every locked row of textures created from now on.
    void SetPitchPadding(uint32_t bytes);
    // Off: compressed textures are decoded on the CPU even when the driver takes them.
    void SetDriverCompressionAllowed(bool allowed);
    // The back buffer as 0xAARRGGBB, top row first. Drawn into the window, it reads what the
    // window holds: after Present that is the frame only where the window keeps its buffer on a
    // swap (the headless driver's surface does).
    bool ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) const;
    // The window's framebuffer as 0xAARRGGBB, top row first, at its surface's size.
    bool ReadWindow(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) const;
    // Whether the back buffer is the window's own framebuffer (no offscreen copy, no blit).
    bool DrawsIntoWindow() const;
    const DeviceCounters& GetCounters() const;
    void ResetCounters();
    uint32_t GetLiveTextureCount() const;
    uint32_t GetLiveRenderTargetCount() const;
    // Storage of released textures kept for new ones of the same size and format (bounded;
    // emptied at every reset).
    uint32_t GetPooledTextureCount() const;
    size_t GetPooledTextureBytes() const;

private:
    explicit CGpuDevice(std::shared_ptr<GlShared> shared);
    bool Init(const PresentParams& params, Result& result);
    bool ResizeBackBuffer(const PresentParams& params);
    // Draws into the window when its surface has the back buffer's size, else offscreen. False
    // when the offscreen buffer cannot be made.
    bool ChooseBackBufferPath();
    bool MakeOffscreenBackBuffer();
    void ReleaseOffscreenBackBuffer();
    void ApplyWindowMode(const PresentParams& params);
    void RestoreDefaultStates();
    void DropBindings();
    void BindTarget();
    // Row 0 at the top of the window's framebuffer (true) or at the bottom of a texture's.
    void SetOrigin(bool top);
    void PrepareDraw();
    // Copies the vertices into the streaming buffer; returns the index of the first one.
    int32_t StreamVertices(const void* vertices, uint32_t count, uint32_t stride);

    std::shared_ptr<GlShared> m_Shared;
};

} // namespace hx::platform::gpu
