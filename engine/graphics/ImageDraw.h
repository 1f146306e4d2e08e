#pragma once

#include "engine/graphics/PixelRect.h"
#include "engine/graphics/UVRect.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"

namespace hx
{

class CImage;
class CRenderBatch;
class CRenderContext;

// The renderer's image draw operations, on its render context and vertex batch. Every one draws
// nothing for a null image, an image without a texture, or a zero alpha in the colour or in the
// context's current colour. Quads are four corners: top-left, top-right, bottom-right, bottom-left.
class CImageDraw
{
public:
    CImageDraw(CRenderContext& context, CRenderBatch& batch) : m_Context(context), m_Batch(batch) {}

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

    // Room for the quad forms clipped by a polygon of many sides.
    static constexpr unsigned kVertexCapacity = 192;
    // A tiled draw of more cells than this is drawn stretched instead: a tiny source region in a
    // large destination would otherwise cost millions of draws.
    static constexpr unsigned kMaxTiledCells = 4096;

private:
    bool PackColor(const Color16* color, uint32_t& packed);
    bool PartToUV(const CImage& image, const PixelRect& src, UVRect& uv) const;
    void Submit(const CImage& image, struct RenderVertex* vertices, unsigned count);

    CRenderContext& m_Context;
    CRenderBatch& m_Batch;
};

} // namespace hx
