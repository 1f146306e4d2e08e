#pragma once

#include "engine/graphics/PixelRect.h"
#include "engine/graphics/RenderBatch.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderVertex.h"
#include "engine/graphics/UVRect.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/Matrix3x3.h"
#include "engine/misc/WideChar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hx
{
class CImage;
namespace graphics
{
class CFont;
class CTextRender;
} // namespace graphics

// The engine's single drawing interface. Owns the display mode, the design size with the scale
// and letterbox offset that map design units into the window, the render context and the
// vertex batch. Every coordinate handed to a draw is in design units. Drawing happens only
// between a BeginFrame that returned true and the matching EndFrame. Main thread only.
class CRenderer
{
public:
    struct DisplayModeEntry
    {
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t available = 1;
    };

    struct SourceSize
    {
        int32_t width = 0;
        int32_t height = 0;
    };

    // What the renderer asks of the application and the widget root; set by the application.
    struct Host
    {
        // The letterboxed view in window pixels and the pixels per design unit, for input mapping.
        std::function<void(const FloatRect& view, FloatPoint k)> setViewRect;
        // Apply a display mode (0 x 0 in full screen: the desktop's current mode).
        std::function<void(bool fullScreen, bool colour32, uint32_t width, uint32_t height)> setDisplayMode;
        std::function<void(uint32_t& width, uint32_t& height)> getWindowSize;
    };

    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    void SetHost(Host host) { m_Host = std::move(host); }

    // --- set-up and display
    void SetSourceSize(int32_t width, int32_t height);
    SourceSize GetSourceSize() const { return {m_SourceWidth, m_SourceHeight}; }
    void SetKeepAspect(uint8_t mode);
    uint8_t GetKeepAspect() const { return m_KeepAspect; }
    const FloatPoint* GetAspectK() const { return &m_AspectK; }
    const FloatPoint& GetAspectOffset() const { return m_AspectOffset; }
    FloatRect GetViewRect() const;
    bool EnumerateDisplayModes();
    const std::vector<DisplayModeEntry>& GetDisplayModes() const { return m_DisplayModes; }
    // False when the device could not be created or reset for the mode (it is retried at the
    // following frames).
    bool SetDisplayMode(bool fullScreen, bool colour32, uint32_t width, uint32_t height);
    bool InitGraphics();
    void ReleaseGraphics(bool keepDevice);
    void ApplyPendingDisplayChange();
    // The window's drawable need not have the size of the mode last applied: a window manager
    // sizes it, the player drags its frame, a full-screen mode the display lacks gives another
    // one. When it differs, the back buffer, the letterbox and the mouse mapping are made anew
    // for the size it really has. Called by the draw step before every frame.
    void FollowWindowSize();
    // From the window layer: the desktop display changed; acted on at the next draw step.
    void RequestDisplayRefresh(bool colour32);
    bool BeginFrame();
    bool EndFrame();
    bool CheckDevice();

    bool IsFullscreen() const { return m_IsFullscreen != 0; }
    bool IsColour32() const { return m_Colour32 != 0; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool IsDeviceLost() const { return m_DeviceLost != 0; }
    bool IsDisplayRefreshPending() const { return m_RefreshPending != 0; }

    // --- state (on the tops of the render context's stacks)
    void PushState() { m_Context->PushAll(); }
    void PopState() { m_Context->PopAll(); }
    void PushTransform() { m_Context->PushTransform(); }
    void PopTransform() { m_Context->PopTransform(); }
    void MultiplyTransform(const Matrix3x3& m) { m_Context->MultiplyTransform(m); }
    Matrix3x3* GetTransform() { return m_Context->GetTransform(); }
    void PushColor() { m_Context->PushColor(); }
    void PopColor() { m_Context->PopColor(); }
    void SetColor(const Color16& color) { m_Context->SetColor(color); }
    Color16* GetColor() { return m_Context->GetColor(); }
    void PushBlendMode() { m_Context->PushBlendMode(); }
    void PopBlendMode() { m_Context->PopBlendMode(); }
    void SetBlendMode(int32_t mode) { m_Context->SetBlendMode(mode); }
    // Corners top-left, top-right, bottom-right, bottom-left; undone by the matching PopState.
    void PushClip(const FloatPoint quad[4]) { m_Context->PushClipQuad(quad); }

    // --- untextured drawing
    void FillQuad(FloatPoint p0, FloatPoint p1, FloatPoint p2, FloatPoint p3, const Color16* color);
    void DrawLine(FloatPoint p0, FloatPoint p1, const Color16* color);
    void DrawRect(const FloatRect& rect, const Color16* color);

    // --- image drawing (RendererImages.cpp). A null image, one without a texture, or a zero alpha
    // draws nothing. Quads are corners top-left, top-right, bottom-right, bottom-left.
    void DrawImagePart(const CImage* image, const FloatRect& dst, const PixelRect& src, const Color16* color);
    void DrawImagePartAt(const CImage* image, float x, float y, const PixelRect& src, const Color16* color);
    void DrawImageUV(const CImage* image, const FloatRect& dst, const UVRect& uv, const Color16* color);
    void DrawImageFrame(const CImage* image, const FloatRect& dst, unsigned frame, const Color16* color);
    void DrawImageFrameAt(const CImage* image, float x, float y, unsigned frame, const Color16* color);
    void DrawImageQuad(const CImage* image, const FloatPoint quad[4], const UVRect& uv, const Color16* color);
    void DrawImageFrameQuad(const CImage* image, const FloatPoint quad[4], unsigned frame,
                            const Color16* color);
    void DrawImageTiled(const CImage* image, const FloatRect& dst, const UVRect& uv, const Color16* color);
    void DrawImagePartTiled(const CImage* image, const FloatRect& dst, const PixelRect& src,
                            const Color16* color);
    void DrawImageFrameTiled(const CImage* image, const FloatRect& dst, unsigned frame, const Color16* color);

    // --- text (through the text renderer; flags are the text renderer's)
    // length 0: up to the terminating zero. colour2 backs each line; the selection colours and
    // range mark a selection (a zero background colour draws none). Null colours are transparent,
    // but for the text colour, which is then opaque white.
    void DrawText(const graphics::CFont* font, const WChar* text, const IntRect& box, uint32_t flags,
                  uint32_t length, const Color16* colour, const Color16* colour2,
                  const Color16* selectedColour, const Color16* selectionBackground, int32_t selectionStart,
                  int32_t selectionEnd);
    void DrawString(const graphics::CFont* font, const WString& text, const IntRect& box, uint32_t flags,
                    uint32_t length, const Color16* colour, const Color16* colour2,
                    const Color16* selectedColour, const Color16* selectionBackground, int32_t selectionStart,
                    int32_t selectionEnd);
    // Laid out in a 1000 x 1000 box around (x, y): anchor 0 centres, 1 aligns right (bottom), any
    // other value left (top). reserved is not read.
    void DrawTextAnchored(const graphics::CFont* font, const WString& text, float x, float y, int32_t hAnchor,
                          int32_t vAnchor, int32_t reserved, const Color16* colour, const Color16* colour2);
    graphics::CTextRender& GetTextRender() { return *m_TextRender; }

    CRenderContext& GetContext() { return *m_Context; }
    CRenderBatch& GetBatch() { return *m_Batch; }

    // Room for one draw's vertices after clipping: two triangles against the largest clip.
    static constexpr uint32_t kLocalVertices = 256;

private:
    void ComputeAspect();
    void ApplyAspect();
    void ReleaseDeviceAndTextures();
    void ReleaseForReset();
    // The packed vertex colour, false when nothing is to be drawn.
    bool DrawColor(const Color16* color, uint32_t& packed);

    uint8_t m_KeepAspect = 1;
    uint8_t m_IsFullscreen = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint8_t m_Colour32 = 1;
    std::vector<DisplayModeEntry> m_DisplayModes;
    std::unique_ptr<CRenderContext> m_Context;
    std::unique_ptr<graphics::CTextRender> m_TextRender;
    std::unique_ptr<CRenderBatch> m_Batch;
    uint8_t m_DeviceLost = 0;
    int32_t m_SourceWidth = 0;
    int32_t m_SourceHeight = 0;
    FloatPoint m_AspectK{1.0f, 1.0f};
    FloatPoint m_AspectOffset{0.0f, 0.0f};
    uint8_t m_RefreshPending = 0;
    uint8_t m_RefreshTaken = 0;
    uint8_t m_RefreshColour32 = 1;
    Host m_Host;
};

} // namespace hx
