/*
 * Turns image draw requests into triangle lists for the render batch. The frame, pixel part and
 * tiled forms work out a texture rectangle and end in DrawImageUV or DrawImageQuad, which blend
 * the colour, lay out the vertices and pass them to Submit. Submit runs them through the render
 * context, which may change their number, then sets the batch's state and pushes them. The object
 * keeps only references to the context and the batch, so both must outlive it.
 */
#include "engine/graphics/ImageDraw.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RenderBatch.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderVertex.h"
#include "engine/graphics/Texture.h"
#include "engine/misc/Geometry.h"

#include <cmath>
#include <vector>

namespace hx
{

namespace
{
// Triangles share no vertices in this form, which is why a rectangle takes six.
constexpr uint32_t kTriangleList = 4;

RenderVertex Vertex(float x, float y, float u, float v, uint32_t color)
{
    return RenderVertex{x, y, 0.f, 1.f, color, 0u, u, v};
}
} // namespace

// Multiplies the given colour by the context's current one, on a copy so the caller's stays as it
// was. A null colour counts as white. When either alpha is zero it returns false and leaves packed
// untouched.
bool CImageDraw::PackColor(const Color16* color, uint32_t& packed)
{
    const Color16 white;
    const Color16& argument = color ? *color : white;
    const Color16& current = *m_Context.GetColor();
    if (argument.a == 0 || current.a == 0)
        return false;
    Color16 product = argument;
    product.Modulate(current);
    packed = product.ToArgb();
    return true;
}

// Texels are counted over the whole texture, not from the image's frame. In a 256 x 128 texture, a
// source at 64, 32 of size 32 x 16 gives left 0.25, top 0.25, right 0.375 and bottom 0.375. A
// texture with a zero side is refused before the division.
bool CImageDraw::PartToUV(const CImage& image, const PixelRect& src, UVRect& uv) const
{
    const CTexture* texture = image.GetTexture();
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return false;
    const float tw = float(texture->GetWidth());
    const float th = float(texture->GetHeight());
    uv = UVRect{float(src.x) / tw, float(src.y) / th, float(src.x + src.w) / tw, float(src.y + src.h) / th};
    return true;
}

// Rewrites the vertices in place. The array must have room for kVertexCapacity entries however
// small count is, because that is the capacity the context is told.
void CImageDraw::Submit(const CImage& image, RenderVertex* vertices, unsigned count)
{
    CTexture* texture = image.GetTexture();
    if (!texture)
        return;
    uint32_t emitted = count;
    m_Context.EmitVertices(vertices, emitted, kVertexCapacity);
    // Fewer than three vertices make no triangle; leaving here also avoids asking for the device
    // texture.
    if (emitted < 3)
        return;
    platform::gpu::CGpuTexture* deviceTexture = texture->GetD3DTexture();
    // A texture that cannot exist draws nothing rather than a white box.
    if (!deviceTexture)
        return;
    m_Batch.SetPixelShader(nullptr); // the shader entry is always empty
    m_Batch.SetBlendMode(m_Context.GetBlendMode());
    m_Batch.SetTexture(0, deviceTexture);
    m_Batch.PushPrimitives(kTriangleList, vertices, emitted);
}

void CImageDraw::DrawImageUV(const CImage* image, const FloatRect& dst, const UVRect& uv,
                             const Color16* color)
{
    uint32_t packed = 0;
    if (!image || !image->GetTexture() || !PackColor(color, packed))
        return;
    RenderVertex v[kVertexCapacity];
    const float x0 = dst.x;
    const float y0 = dst.y;
    const float x1 = dst.x + dst.width;
    const float y1 = dst.y + dst.height;
    // The two triangles share the edge from top right to bottom left and wind the same way.
    v[0] = Vertex(x0, y0, uv.left, uv.top, packed);
    v[1] = Vertex(x1, y0, uv.right, uv.top, packed);
    v[2] = Vertex(x0, y1, uv.left, uv.bottom, packed);
    v[3] = v[2];
    v[4] = v[1];
    v[5] = Vertex(x1, y1, uv.right, uv.bottom, packed);
    Submit(*image, v, 6);
}

void CImageDraw::DrawImagePart(const CImage* image, const FloatRect& dst, const PixelRect& src,
                               const Color16* color)
{
    if (!image)
        return;
    UVRect uv;
    // A source with a zero side stands for the whole first frame, so this has to be tested before
    // PartToUV.
    if (src.w == 0 || src.h == 0)
        uv = image->GetFirstFrameUV();
    else if (!PartToUV(*image, src, uv))
        return;
    DrawImageUV(image, dst, uv, color);
}

// Draws at one unit per texel. An empty source makes the destination empty as well, so the first
// frame fallback covers no area here.
void CImageDraw::DrawImagePartAt(const CImage* image, float x, float y, const PixelRect& src,
                                 const Color16* color)
{
    DrawImagePart(image, FloatRect{x, y, float(src.w), float(src.h)}, src, color);
}

void CImageDraw::DrawImageFrame(const CImage* image, const FloatRect& dst, unsigned frame,
                                const Color16* color)
{
    if (image)
        DrawImageUV(image, dst, image->GetFrameUV(frame), color);
}

void CImageDraw::DrawImageFrameAt(const CImage* image, float x, float y, unsigned frame, const Color16* color)
{
    if (image)
        DrawImageFrame(image, FloatRect{x, y, float(image->GetWidth()), float(image->GetHeight())}, frame,
                       color);
}

// Builds a fan of four triangles around the centre. A split along one diagonal would bend the
// picture visibly at that line when the corners form no parallelogram; the fan spreads the
// distortion over all four sides.
void CImageDraw::DrawImageQuad(const CImage* image, const FloatPoint quad[4], const UVRect& uv,
                               const Color16* color)
{
    uint32_t packed = 0;
    if (!image || !image->GetTexture() || !PackColor(color, packed))
        return;
    FloatPoint centre;
    QuadPointAt(centre, quad, 0.5f, 0.5f);
    const RenderVertex q =
        Vertex(centre.x, centre.y, (uv.left + uv.right) / 2, (uv.top + uv.bottom) / 2, packed);
    const RenderVertex p[4] = {Vertex(quad[0].x, quad[0].y, uv.left, uv.top, packed),
                               Vertex(quad[1].x, quad[1].y, uv.right, uv.top, packed),
                               Vertex(quad[2].x, quad[2].y, uv.right, uv.bottom, packed),
                               Vertex(quad[3].x, quad[3].y, uv.left, uv.bottom, packed)};
    RenderVertex v[kVertexCapacity];
    // Each row names a corner and the one before it, so the four triangles cover the four sides
    // and wind alike.
    const int order[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
    for (int t = 0; t < 4; ++t)
    {
        v[t * 3] = q;
        v[t * 3 + 1] = p[order[t][0]];
        v[t * 3 + 2] = p[order[t][1]];
    }
    Submit(*image, v, 12);
}

void CImageDraw::DrawImageFrameQuad(const CImage* image, const FloatPoint quad[4], unsigned frame,
                                    const Color16* color)
{
    if (image)
        DrawImageQuad(image, quad, image->GetFrameUV(frame), color);
}

// Cuts the source into three by three cells: the corners are drawn once, the edge and middle cells
// repeat to fill the destination. Cells keep their natural size, so only the number of repeats
// depends on the destination.
void CImageDraw::DrawImageTiled(const CImage* image, const FloatRect& dst, const UVRect& uv,
                                const Color16* color)
{
    if (!image)
        return;
    const UVRect f = image->GetFirstFrameUV();
    const float spanU = f.right - f.left;
    const float spanV = f.bottom - f.top;
    if (spanU == 0 || spanV == 0)
        return; // no frame to measure the source by
    // The first frame gives the scale between texture coordinates and units. An image 96 wide
    // whose frame spans 0 to 0.5, drawn with a source from 0 to 0.25, has a source width of 48.
    const float sw = float(image->GetWidth()) * (uv.right - uv.left) / spanU;
    const float sh = float(image->GetHeight()) * (uv.bottom - uv.top) / spanV;
    if (!std::isfinite(sw) || !std::isfinite(sh) || sw == 0 || sh == 0)
        return;
    const float w = dst.width;
    const float h = dst.height;
    // A source larger than the destination on either axis, or exactly its size, is drawn as one
    // stretched rectangle.
    if (sw > w || sh > h || (w == sw && h == sh))
    {
        DrawImageUV(image, dst, uv, color);
        return;
    }
    const float cw = sw / 3;
    const float ch = sh / 3;
    // Full middle cells that fit between the two outer ones. For a width of 104 and a source of
    // 30, cells are 10 wide: 84 / 10 gives 8, and 4 units remain.
    const float middleColumns = std::floor((w - 2 * cw) / cw);
    const float middleRows = std::floor((h - 2 * ch) / ch);
    // Written as a negation so that NaN fails it too. A mirrored source has negative cells and a
    // negative count, and ends here as well. The 3 stands for both outer cells and the remainder;
    // the limit also keeps the conversions to int in range.
    if (!(middleColumns >= 0 && middleRows >= 0) ||
        (middleColumns + 3) * (middleRows + 3) > float(kMaxTiledCells))
    {
        DrawImageUV(image, dst, uv, color);
        return;
    }
    const int n = int(middleColumns);
    const int m = int(middleRows);
    const float uA = uv.left + (uv.right - uv.left) / 3;
    const float uB = uv.left + 2 * (uv.right - uv.left) / 3;
    const float vA = uv.top + (uv.bottom - uv.top) / 3;
    const float vB = uv.top + 2 * (uv.bottom - uv.top) / 3;
    const float r = w - float(n + 2) * cw;
    const float rh = h - float(m + 2) * ch;

    struct Span
    {
        float at, size, from, to;
    };
    // Left cell, full middle cells, the remainder (when at least a unit), then the right cell.
    const auto spans =
        [](float origin, float cell, int count, float rest, float lo, float a, float b, float hi, Span* out)
    {
        int k = 0;
        float at = origin;
        out[k++] = Span{at, cell, lo, a};
        at += cell;
        for (int i = 0; i < count; ++i, at += cell)
            out[k++] = Span{at, cell, a, b};
        // A remainder under one unit gets no cell of its own, and the closing cell follows the
        // last full one directly.
        if (rest >= 1)
        {
            // Shows only the leading share of the middle third, so its scale matches the full
            // cells: 4 units of a 10 unit cell take 0.4 of the way from a to b.
            out[k++] = Span{at, rest, a, a + (rest / cell) * (b - a)};
            at += rest;
        }
        out[k++] = Span{at, cell, b, hi};
        return k;
    };
    // The most that spans can write: the full middle cells plus left, remainder and right. The
    // lambda does no bounds check, so the two must change together.
    std::vector<Span> columns(size_t(n) + 3);
    std::vector<Span> rows(size_t(m) + 3);
    const int columnCount = spans(dst.x, cw, n, r, uv.left, uA, uB, uv.right, columns.data());
    const int rowCount = spans(dst.y, ch, m, rh, uv.top, vA, vB, uv.bottom, rows.data());
    for (int j = 0; j < rowCount; ++j)
        for (int i = 0; i < columnCount; ++i)
            DrawImageUV(image,
                        FloatRect{columns[size_t(i)].at, rows[size_t(j)].at, columns[size_t(i)].size,
                                  rows[size_t(j)].size},
                        UVRect{columns[size_t(i)].from, rows[size_t(j)].from, columns[size_t(i)].to,
                               rows[size_t(j)].to},
                        color);
}

// Unlike DrawImagePart, an empty source draws nothing: its zero extent makes DrawImageTiled return
// early.
void CImageDraw::DrawImagePartTiled(const CImage* image, const FloatRect& dst, const PixelRect& src,
                                    const Color16* color)
{
    UVRect uv;
    if (image && PartToUV(*image, src, uv))
        DrawImageTiled(image, dst, uv, color);
}

// The chosen frame is still measured against the first one, so a frame of the same extent tiles at
// the image's own size.
void CImageDraw::DrawImageFrameTiled(const CImage* image, const FloatRect& dst, unsigned frame,
                                     const Color16* color)
{
    if (image)
        DrawImageTiled(image, dst, image->GetFrameUV(frame), color);
}

} // namespace hx
