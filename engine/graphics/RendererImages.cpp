// The renderer's image draw operations; the vertex work is CImageDraw's, on the renderer's own
// context and batch.
#include "engine/graphics/ImageDraw.h"
#include "engine/graphics/Renderer.h"

namespace hx
{

// The CImageDraw lives for this one statement and works on references to the renderer's context
// and batch, so whatever must last between draws is kept in those two. The image goes on
// unchecked; CImageDraw deals with a null one.
void CRenderer::DrawImagePart(const CImage* image, const FloatRect& dst, const PixelRect& src,
                              const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImagePart(image, dst, src, color);
}

void CRenderer::DrawImagePartAt(const CImage* image, float x, float y, const PixelRect& src,
                                const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImagePartAt(image, x, y, src, color);
}

// Takes the source area as texture coordinates, where DrawImagePart takes a PixelRect.
void CRenderer::DrawImageUV(const CImage* image, const FloatRect& dst, const UVRect& uv, const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageUV(image, dst, uv, color);
}

void CRenderer::DrawImageFrame(const CImage* image, const FloatRect& dst, unsigned frame,
                               const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageFrame(image, dst, frame, color);
}

// The frame number is passed on as it is; no range check happens at this level.
void CRenderer::DrawImageFrameAt(const CImage* image, float x, float y, unsigned frame, const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageFrameAt(image, x, y, frame, color);
}

// The array parameter is only a pointer, so the compiler does not check its length; the caller
// must supply four corners.
void CRenderer::DrawImageQuad(const CImage* image, const FloatPoint quad[4], const UVRect& uv,
                              const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageQuad(image, quad, uv, color);
}

void CRenderer::DrawImageFrameQuad(const CImage* image, const FloatPoint quad[4], unsigned frame,
                                   const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageFrameQuad(image, quad, frame, color);
}

// Shares the batch with FillQuad and DrawLine, so images and plain shapes are queued in the order
// of the calls.
void CRenderer::DrawImageTiled(const CImage* image, const FloatRect& dst, const UVRect& uv,
                               const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageTiled(image, dst, uv, color);
}

void CRenderer::DrawImagePartTiled(const CImage* image, const FloatRect& dst, const PixelRect& src,
                                   const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImagePartTiled(image, dst, src, color);
}

// As with the other frame draws, the caller's frame number reaches CImageDraw unchanged.
void CRenderer::DrawImageFrameTiled(const CImage* image, const FloatRect& dst, unsigned frame,
                                    const Color16* color)
{
    CImageDraw(*m_Context, *m_Batch).DrawImageFrameTiled(image, dst, frame, color);
}

} // namespace hx
