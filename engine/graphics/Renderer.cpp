/*
 * Draws shapes and text as window-pixel vertices and keeps the device, display mode and
 * design-to-window mapping in step. A shape gets its colour from DrawColor, passes through the
 * context's EmitVertices to be transformed and clipped, and is pushed to the shared batch after
 * its shader, blend mode and texture are set. Window size, source size and aspect mode meet in
 * ComputeAspect, and ApplyAspect hands the result to the context and the host. InitGraphics is the
 * one place that creates or resets the device, so mode changes, window resizes and recovery from a
 * lost device end there, directly or through the host.
 */
#include "engine/graphics/Renderer.h"

#include "engine/core/Log.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/RenderStatistics.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuFactory.h"

#include <algorithm>

namespace hx
{

using namespace platform::gpu;

namespace
{

// List types, not strips: every two vertices make a line and every three a triangle, so nothing
// joins one shape to the next in a batch.
constexpr uint32_t kLineList = 2;
constexpr uint32_t kTriangleList = 4;

// x and y are still design units here; EmitVertices later turns them into window pixels in place.
// Untextured shapes pass zero for u and v.
RenderVertex MakeVertex(float x, float y, uint32_t colour, float u, float v)
{
    return RenderVertex{x, y, 0.0f, 1.0f, colour, 0u, u, v};
}

} // namespace

CRenderer::CRenderer()
    : m_Context(std::make_unique<CRenderContext>()), m_TextRender(std::make_unique<graphics::CTextRender>()),
      m_Batch(std::make_unique<CRenderBatch>())
{
}

CRenderer::~CRenderer() = default;

// ---------------------------------------------------------------------------------------------
// Aspect and view

void CRenderer::ComputeAspect()
{
    // Scale 1 and offset 0 stand when the function returns early: no usable source size, a window
    // of zero size, or both sizes equal. The early return also keeps the divisions below from
    // meeting a zero.
    m_AspectK = {1.0f, 1.0f};
    m_AspectOffset = {0.0f, 0.0f};
    float screenWidth = float(m_Width);
    float screenHeight = float(m_Height);
    if ((m_SourceWidth == 0 && m_SourceHeight == 0) ||
        (uint32_t(m_SourceWidth) == m_Width && uint32_t(m_SourceHeight) == m_Height) || m_Width == 0 ||
        m_Height == 0 || m_SourceWidth <= 0 || m_SourceHeight <= 0)
    {
        return;
    }
    // Float throughout: 1024 / 1.6f must come out as 640, not 639.99...
    float sourceRatio = float(m_SourceWidth) / float(m_SourceHeight);
    float screenRatio = screenWidth / screenHeight;
    // Zero stretches the design over the whole window, so the two scale factors may differ. Any
    // other mode shrinks one side first, which leaves bars.
    if (m_KeepAspect != 0)
    {
        // Window wider than the design. For 1024 x 768 in 1920 x 1080, usedWidth is 1440, the
        // offset (1920 - 1440) / 2 = 240 and both factors come out as 1.40625. The 0.001 margin
        // keeps rounding noise from producing thin bars.
        if (screenRatio - sourceRatio > 0.001f)
        {
            float usedWidth = float(int32_t(screenHeight * sourceRatio));
            m_AspectOffset.x = (screenWidth - usedWidth) * 0.5f;
            screenWidth = usedWidth;
        }
        else if (sourceRatio - screenRatio > 0.001f)
        {
            // Window taller than the design. For 1024 x 640 in 1024 x 768, usedHeight is 640, the
            // offset 64 and the scale 1. The cast drops any fraction, so the picture covers whole
            // pixels.
            float usedHeight = float(int32_t(screenWidth / sourceRatio));
            m_AspectOffset.y = (screenHeight - usedHeight) * 0.5f;
            screenHeight = usedHeight;
        }
    }
    m_AspectK.x = screenWidth / float(m_SourceWidth);
    m_AspectK.y = screenHeight / float(m_SourceHeight);
}

// The order matters: GetViewRect reads the offset that ComputeAspect has just written, so the host
// would otherwise map input with the old letterbox.
void CRenderer::ApplyAspect()
{
    ComputeAspect();
    m_Context->SetViewTransform(m_AspectK, m_AspectOffset);
    if (m_Host.setViewRect)
    {
        m_Host.setViewRect(GetViewRect(), m_AspectK);
    }
}

void CRenderer::SetSourceSize(int32_t width, int32_t height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    ApplyAspect();
}

void CRenderer::SetKeepAspect(uint8_t mode)
{
    m_KeepAspect = mode;
    ApplyAspect();
}

FloatRect CRenderer::GetViewRect() const
{
    // The offset is taken off twice because the bars lie on both sides: 1920 - 2 * 240 = 1440.
    return FloatRect{m_AspectOffset.x, m_AspectOffset.y, float(m_Width) - 2.0f * m_AspectOffset.x,
                     float(m_Height) - 2.0f * m_AspectOffset.y};
}

// ---------------------------------------------------------------------------------------------
// Display and device

bool CRenderer::EnumerateDisplayModes()
{
    // The list is rebuilt from nothing at each call. Without a factory it stays empty, and the
    // result is still true.
    m_DisplayModes.clear();
    if (CGpuFactory* factory = CRenderDevice::Instance().EnsureFactory())
    {
        for (const DisplayMode& mode : factory->EnumerateModes(Format::X8R8G8B8))
        {
            m_DisplayModes.push_back({mode.width, mode.height, 1});
        }
    }
    return true;
}

// The lighter release, for a device that is to be reset: pixel shaders and the textures that are
// not render targets are not asked to go.
void CRenderer::ReleaseForReset()
{
    // Whatever still holds a render target or the back buffer would make the reset fail.
    m_Batch->ReleaseDeviceObjects();
    CTextureManager::Instance().ReleaseRenderTargets();
    CRenderDevice::Instance().Release(true);
}

// Full teardown. Everything made by the device goes before the device itself, and the texture
// manager then gets a null device so that it does not keep the old pointer. InitGraphics hands it
// the next one.
void CRenderer::ReleaseDeviceAndTextures()
{
    ReleasePixelShaders();
    CTextureManager::Instance().ReleaseAllTextures();
    m_Batch->ReleaseDeviceObjects();
    CRenderDevice::Instance().Release(false);
    CTextureManager::Instance().SetDevice(nullptr);
}

bool CRenderer::SetDisplayMode(bool fullScreen, bool colour32, uint32_t width, uint32_t height)
{
    uint8_t full = fullScreen ? 1 : 0;
    uint8_t c32 = colour32 ? 1 : 0;
    // The same mode counts as done only while a device exists; without one the call goes on and
    // tries to create it.
    if (full == m_IsFullscreen && c32 == m_Colour32 && width == m_Width && height == m_Height &&
        CRenderDevice::Instance().GetDevice() != nullptr)
    {
        return true;
    }
    // After a desktop display change has been acted on, the next switch between window and full
    // screen drops the device completely instead of resetting it.
    if (full != m_IsFullscreen && m_RefreshTaken != 0)
    {
        m_RefreshTaken = 0;
        ReleaseDeviceAndTextures();
    }
    // Stored before the attempt and kept if it fails, so the retries made by CheckDevice use the
    // requested mode.
    m_IsFullscreen = full;
    m_Colour32 = c32;
    m_Width = width;
    m_Height = height;
    return InitGraphics();
}

bool CRenderer::InitGraphics()
{
    ReleaseForReset();
    NativeWindow window = GetMainWindow();
    // In a window the client area decides the size, whatever SetDisplayMode was asked for. In full
    // screen the stored size is used as it is.
    if (m_IsFullscreen == 0)
    {
        GetWindowClientSize(window, m_Width, m_Height);
    }
    CLog::Instance().Write(
        "renderer", kLogInfo,
        "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i "
        "m_Height=%i m_IsFullscreen=%i",
        m_SourceWidth, m_SourceHeight, int(m_Width), int(m_Height), int(m_IsFullscreen));
    m_DeviceLost = 1;
    CRenderDevice& holder = CRenderDevice::Instance();
    // A failure is logged by the holder; the following frames retry through CheckDevice.
    bool ok = holder.CreateOrReset(window, m_Width, m_Height, m_IsFullscreen != 0);
    // Passed on after a failure too, so the manager's device always matches the holder's, even
    // when that is null.
    CTextureManager::Instance().SetDevice(holder.GetDevice());
    // The back buffer may differ from the size asked for. Its real size must be taken over before
    // ApplyAspect, or scale and letterbox would be worked out for the wrong window.
    if (ok && m_IsFullscreen == 0 && holder.GetDevice() != nullptr)
    {
        m_Width = holder.GetDevice()->GetBackBufferWidth();
        m_Height = holder.GetDevice()->GetBackBufferHeight();
    }
    ApplyAspect();
    CLog::Instance().Write("renderer", kLogInfo,
                           "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f "
                           "m_AspectOffset.Y=%f m_AspectOffset.X=%f",
                           double(m_AspectK.x), double(m_AspectK.y), double(m_AspectOffset.y),
                           double(m_AspectOffset.x));
    if (holder.GetDevice() != nullptr)
    {
        m_Batch->InitDeviceStates();
    }
    // Lowered whether or not creation succeeded. From here on CheckDevice judges by the device
    // pointer and the cooperative level test.
    m_DeviceLost = 0;
    return ok;
}

void CRenderer::ReleaseGraphics(bool keepDevice)
{
    if (keepDevice)
    {
        ReleaseForReset();
    }
    else
    {
        ReleaseDeviceAndTextures();
    }
}

// Only records the request. In a window ApplyPendingDisplayChange acts on it; in full screen it
// waits until CheckDevice finds the device lost.
void CRenderer::RequestDisplayRefresh(bool colour32)
{
    m_RefreshPending = 1;
    m_RefreshColour32 = colour32 ? 1 : 0;
}

void CRenderer::ApplyPendingDisplayChange()
{
    if (m_RefreshPending == 0 || m_IsFullscreen != 0)
    {
        return;
    }
    // Both flags change before the host is called, because a host that goes on to SetDisplayMode
    // has m_RefreshTaken read there.
    m_RefreshPending = 0;
    m_RefreshTaken = 1;
    uint32_t width = m_Width;
    uint32_t height = m_Height;
    if (m_Host.getWindowSize)
    {
        m_Host.getWindowSize(width, height);
    }
    if (m_Host.setDisplayMode)
    {
        m_Host.setDisplayMode(false, m_RefreshColour32 != 0, width, height);
    }
}

void CRenderer::FollowWindowSize()
{
    // A lost device is left to CheckDevice, so the two do not both rebuild it.
    if (m_DeviceLost != 0 || CRenderDevice::Instance().GetDevice() == nullptr)
    {
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // A minimised window reports no size; it keeps the one it comes back with.
    if (!GetWindowClientSize(GetMainWindow(), width, height) || width == 0 || height == 0 ||
        (width == m_Width && height == m_Height))
    {
        return;
    }
    // In a window InitGraphics asks for the size again, but in full screen it does not, so the new
    // size has to be stored here first.
    m_Width = width;
    m_Height = height;
    InitGraphics();
}

// Returns false only while the device is lost and cannot be reset yet. True means that any
// recovery due was attempted, not that a device exists.
bool CRenderer::CheckDevice()
{
    CRenderDevice& holder = CRenderDevice::Instance();
    if (CGpuDevice* device = holder.GetDevice())
    {
        Result result = device->TestCooperativeLevel();
        // CheckD3DResult returns true for a failed result. Of the failures only kDeviceNotReset
        // means that a reset can work now; with any other the frame is skipped and the test
        // repeated at the next one.
        if (CheckD3DResult(result, "Test cooperative level", kLogDetail))
        {
            m_DeviceLost = 1;
            if (result != kDeviceNotReset)
            {
                return false;
            }
        }
    }
    if (m_DeviceLost != 0)
    {
        // A display change that arrived in full screen needs a new device rather than a reset. The
        // 0 x 0 size asks the host for the desktop's current mode.
        if (m_RefreshPending != 0 && m_IsFullscreen != 0)
        {
            m_RefreshPending = 0;
            m_RefreshTaken = 1;
            ReleaseDeviceAndTextures();
            if (m_Host.setDisplayMode)
            {
                m_Host.setDisplayMode(true, m_RefreshColour32 != 0, 0, 0);
            }
        }
        else
        {
            InitGraphics();
        }
        return true;
    }
    // Reached when an earlier creation failed, which makes every frame another attempt.
    if (holder.GetDevice() == nullptr)
    {
        InitGraphics();
    }
    return true;
}

bool CRenderer::BeginFrame()
{
    if (!CheckDevice())
    {
        return false;
    }
    // Needed although CheckDevice returned true, since its InitGraphics may have failed.
    if (CRenderDevice::Instance().GetDevice() == nullptr)
    {
        return false;
    }
    if (!m_Batch->BeginScene())
    {
        // Raising the flag sends the next CheckDevice through a rebuild. The context reset and the
        // frame count below are only reached once the scene is open.
        m_DeviceLost = 1;
        return false;
    }
    m_Context->Reset();
    CRenderStatistics::Instance().NextFrame();
    return true;
}

bool CRenderer::EndFrame()
{
    m_Batch->EndFrame();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool CRenderer::DrawColor(const Color16* color, uint32_t& packed)
{
    // A null colour becomes the default opaque white, which leaves the tint to the context's
    // colour. If either alpha is zero, packed stays untouched and the caller draws nothing.
    Color16 c = color != nullptr ? *color : Color16{};
    const Color16& current = *m_Context->GetColor();
    if (c.a == 0 || current.a == 0)
    {
        return false;
    }
    c.Modulate(current);
    packed = c.ToArgb();
    return true;
}

void CRenderer::FillQuad(FloatPoint p0, FloatPoint p1, FloatPoint p2, FloatPoint p3, const Color16* color)
{
    uint32_t packed = 0;
    if (!DrawColor(color, packed))
    {
        return;
    }
    RenderVertex vertices[kLocalVertices];
    // The quad is split along the diagonal from p0 to p2, so the corners must be given in order
    // around the outline.
    const FloatPoint order[6] = {p0, p1, p2, p0, p2, p3};
    for (int i = 0; i < 6; ++i)
    {
        vertices[i] = MakeVertex(order[i].x, order[i].y, packed, 0.0f, 0.0f);
    }
    uint32_t count = 6;
    // Works in place: count goes in as 6 and comes back as the number left after clipping, which
    // can be larger, up to kLocalVertices, or too small for a triangle.
    m_Context->EmitVertices(vertices, count, kLocalVertices);
    if (count < 3)
    {
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // The vertices are window pixels by now, hence the limits are the window size and not the
        // source size.
        vertices[i].x = std::clamp(vertices[i].x, 0.0f, float(m_Width));
        vertices[i].y = std::clamp(vertices[i].y, 0.0f, float(m_Height));
    }
    // The batch is shared with image drawing, so shader and texture are cleared explicitly;
    // otherwise the fill could pick up those of an earlier image.
    m_Batch->SetPixelShader(nullptr);
    m_Batch->SetBlendMode(m_Context->GetBlendMode());
    m_Batch->SetTexture(0, nullptr);
    m_Batch->PushPrimitives(kTriangleList, vertices, count);
}

void CRenderer::DrawLine(FloatPoint p0, FloatPoint p1, const Color16* color)
{
    uint32_t packed = 0;
    if (!DrawColor(color, packed))
    {
        return;
    }
    RenderVertex vertices[2] = {MakeVertex(p0.x, p0.y, packed, 0.0f, 0.0f),
                                MakeVertex(p1.x, p1.y, packed, 0.0f, 0.0f)};
    uint32_t count = 2;
    // Room for two is enough, because clipping a line shortens it or removes it but never adds
    // ends.
    m_Context->EmitVertices(vertices, count, 2);
    if (count < 2)
    {
        return;
    }
    m_Batch->SetPixelShader(nullptr);
    m_Batch->SetBlendMode(m_Context->GetBlendMode());
    m_Batch->SetTexture(0, nullptr);
    m_Batch->PushPrimitives(kLineList, vertices, count);
}

// Each side is a separate DrawLine, so it is coloured and clipped by itself. The far sides lie at
// x + width and y + height: x 10 with width 5 gives lines at 10 and 15.
void CRenderer::DrawRect(const FloatRect& rect, const Color16* color)
{
    FloatPoint p0{rect.x, rect.y};
    FloatPoint p1{rect.x + rect.width, rect.y};
    FloatPoint p2{rect.x + rect.width, rect.y + rect.height};
    FloatPoint p3{rect.x, rect.y + rect.height};
    DrawLine(p0, p3, color);
    DrawLine(p1, p0, color);
    DrawLine(p2, p1, color);
    DrawLine(p3, p2, color);
}

// ---------------------------------------------------------------------------------------------
// Text

void CRenderer::DrawText(const graphics::CFont* font, const WChar* text, const IntRect& box, uint32_t flags,
                         uint32_t length, const Color16* colour, const Color16* colour2,
                         const Color16* selectedColour, const Color16* selectionBackground,
                         int32_t selectionStart, int32_t selectionEnd)
{
    if (font == nullptr || text == nullptr)
    {
        return;
    }
    const Color16 none{0, 0, 0, 0};
    m_TextRender->RenderText(
        *this, *m_Context, *font, text, box, flags, length, colour != nullptr ? *colour : Color16{},
        colour2 != nullptr ? *colour2 : none, selectedColour != nullptr ? *selectedColour : none,
        selectionBackground != nullptr ? *selectionBackground : none, selectionStart, selectionEnd);
}

// c_str() is never null, so here only a null font makes DrawText return early.
void CRenderer::DrawString(const graphics::CFont* font, const WString& text, const IntRect& box,
                           uint32_t flags, uint32_t length, const Color16* colour, const Color16* colour2,
                           const Color16* selectedColour, const Color16* selectionBackground,
                           int32_t selectionStart, int32_t selectionEnd)
{
    DrawText(font, text.c_str(), box, flags, length, colour, colour2, selectedColour, selectionBackground,
             selectionStart, selectionEnd);
}

void CRenderer::DrawTextAnchored(const graphics::CFont* font, const WString& text, float x, float y,
                                 int32_t hAnchor, int32_t vAnchor, int32_t /*reserved*/,
                                 const Color16* colour, const Color16* colour2)
{
    if (font == nullptr || text.empty())
    {
        return;
    }
    // The box only gives the layout something to align against. With x = 400, centring puts left
    // at -100, so the middle is 400; aligning right puts left at -600, so the right edge is 400.
    constexpr float kBox = 1000.0f;
    uint32_t flags = 0;
    float left = x;
    float top = y;
    if (hAnchor == 0)
    {
        left = x - kBox * 0.5f;
        flags |= graphics::kTextCenter;
    }
    else if (hAnchor == 1)
    {
        left = x - kBox;
        flags |= graphics::kTextRight;
    }
    if (vAnchor == 0)
    {
        top = y - kBox * 0.5f;
        flags |= graphics::kTextVCenter;
    }
    else if (vAnchor == 1)
    {
        top = y - kBox;
        flags |= graphics::kTextBottom;
    }
    // The casts drop the fraction, so anchored text starts from whole design units.
    const IntRect box{int32_t(left), int32_t(top), int32_t(kBox), int32_t(kBox)};
    const Color16 none{0, 0, 0, 0};
    // Length 0 draws the whole string, and the -1 pair with transparent colours means no
    // selection.
    DrawText(font, text.c_str(), box, flags, 0, colour, colour2 != nullptr ? colour2 : &none, &none, &none,
             -1, -1);
}

} // namespace hx
