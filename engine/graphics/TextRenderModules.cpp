/*
 * Turns the lines and characters of the layout walk into fills, strokes, glyph quads, a rectangle,
 * a hit or a size. Backgrounds, underlines and strikethroughs are issued as the walk goes, while
 * glyphs are collected and sent in End. Modules that depend on the first trimmed line in Glyph
 * keep the line number from the preceding Line call. Drawing and character position add the box
 * position to the walk's coordinates; hit testing and size stay relative to the box. The draw
 * observer and the fade are static, shared by all CTextRender objects.
 */
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hx::graphics
{
namespace
{
constexpr std::uint32_t kTriangleList = 4;

bool IsZero(const Color16& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

bool FirstTrimmedLine(const TextWalkState& state, std::int32_t line)
{
    return line == 0 && (state.flags & kTextTrimFirstLine) != 0;
}

// The line's height as drawn: the first trimmed line is shorter by the part that rose.
float LineHeightOf(const TextWalkState& state, std::int32_t line)
{
    return FirstTrimmedLine(state, line) ? state.lineHeight - float(state.font->GetDescent())
                                         : state.lineHeight;
}

void FillRect(CRenderer& renderer, float x, float y, float w, float h, const Color16& color)
{
    renderer.FillQuad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, &color);
}

// Modulates a copy, so the state's colour stays as it was. Begin calls this once per colour, so
// later changes to the context's colour do not reach glyphs of a walk under way.
std::uint32_t PackedColor(const Color16& color, CRenderContext& context, const CFont& font)
{
    Color16 c = color;
    c.Modulate(*context.GetColor());
    c.Modulate(font.GetColor());
    return c.ToArgb();
}
} // namespace

CTextRender::DrawObserver& CTextRender::DrawObserverRef()
{
    static DrawObserver observer;
    return observer;
}

void CTextRender::SetDrawObserver(DrawObserver observer)
{
    DrawObserverRef() = std::move(observer);
}

std::int16_t& CTextRender::FadeRef()
{
    static std::int16_t fade = 255;
    return fade;
}

void CTextRender::SetFade(std::int16_t alpha)
{
    // Keeps the fade in the range RenderText works with: 300 becomes 255, -5 becomes 0.
    FadeRef() = std::clamp<std::int16_t>(alpha, 0, 255);
}

std::int16_t CTextRender::GetFade()
{
    return FadeRef();
}

// --- normal rendering

bool CTextRender::WalkModuleNormalRender::Begin(TextWalkState& state)
{
    m_TextColor = PackedColor(state.textColor, *m_Context, *state.font);
    m_SelectedColor = PackedColor(state.selectedTextColor, *m_Context, *state.font);
    // Without a texture the walk still runs and line backgrounds are drawn, but Glyph skips what
    // it is given, replacement boxes included.
    CTexture* texture = state.font->GetImage().GetTexture();
    m_Texture = texture != nullptr ? texture->GetD3DTexture() : nullptr;
    m_Vertices.clear();
    m_Vertices.reserve(std::size_t(state.length) * 6);
    m_BoxVertices.clear();
    return true;
}

bool CTextRender::WalkModuleNormalRender::Line(TextWalkState& state, std::int32_t line, std::int32_t y,
                                               std::int32_t x, std::int32_t width)
{
    m_Line = line;
    // Issued at once, ahead of the glyphs that End sends. It spans the measured width of the line,
    // not the box.
    if (!IsZero(state.lineBackgroundColor))
        FillRect(*m_Renderer, float(state.box.x + x), float(state.box.y + y), float(width),
                 LineHeightOf(state, line), state.lineBackgroundColor);
    return true;
}

bool CTextRender::WalkModuleNormalRender::Glyph(TextWalkState& state, const GlyphVisit& visit)
{
    const FontGlyph& glyph = *visit.glyph;
    if (m_Texture == nullptr || glyph.width == 0 || glyph.height == 0)
        return true;
    const CFont& font = *state.font;
    // Both ends are inclusive; the default of -1 to -1 selects nothing because indices start at 0.
    const bool selected = state.selectionStart <= visit.index && visit.index <= state.selectionEnd;
    const std::uint32_t color = selected ? m_SelectedColor : m_TextColor;
    // With box y 10, line y 0, topOffset 2, top padding 3 and descent 4, the top is 12, or 11 on a
    // trimmed first line.
    float top = float(state.box.y + visit.y + glyph.topOffset);
    // The first trimmed line rises; its glyphs sit as if the top padding were not there.
    if (FirstTrimmedLine(state, m_Line))
        top += float(font.GetPaddingTop() - font.GetDescent());
    const float left = float(state.box.x + visit.x - font.GetPaddingLeft());
    // Boxes go to a list of their own because they are drawn without a texture; here glyph.x
    // shifts the box to the right.
    if (font.IsReplacementBox(glyph))
    {
        AddBox(left + float(glyph.x), top, glyph, font.GetBoxStroke(), color);
        return true;
    }
    const float right = left + float(glyph.width);
    const float bottom = top + float(glyph.height);
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    font.GetGlyphUV(glyph, u0, v0, u1, v1);
    const RenderVertex tl{left, top, 0.0f, 1.0f, color, 0, u0, v0};
    const RenderVertex tr{right, top, 0.0f, 1.0f, color, 0, u1, v0};
    const RenderVertex bl{left, bottom, 0.0f, 1.0f, color, 0, u0, v1};
    const RenderVertex br{right, bottom, 0.0f, 1.0f, color, 0, u1, v1};
    // Two triangles sharing an edge. Emit relies on six vertices in a row for a quad.
    m_Vertices.insert(m_Vertices.end(), {tl, tr, bl, bl, tr, br});
    return true;
}

void CTextRender::WalkModuleNormalRender::AddBox(float left, float top, const FontGlyph& glyph,
                                                 std::int32_t stroke, std::uint32_t color)
{
    const float w = float(glyph.width);
    const float h = float(glyph.height);
    const float t = float(stroke);
    const auto quad = [&](float x, float y, float qw, float qh)
    {
        const RenderVertex tl{x, y, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
        const RenderVertex tr{x + qw, y, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
        const RenderVertex bl{x, y + qh, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
        const RenderVertex br{x + qw, y + qh, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
        m_BoxVertices.insert(m_BoxVertices.end(), {tl, tr, bl, bl, tr, br});
    };
    // Too small for a hollow frame: a solid block still shows that something is there.
    if (w <= 2.0f * t || h <= 2.0f * t)
    {
        quad(left, top, w, h);
        return;
    }
    // The sides fit between the top and bottom bars, so the bars do not overlap and a translucent
    // colour stays even. A 10 by 14 box with stroke 2 gets bars of 10 by 2 and sides of 2 by 10.
    quad(left, top, w, t);
    quad(left, top + h - t, w, t);
    quad(left, top + t, t, h - 2.0f * t);
    quad(left + w - t, top + t, t, h - 2.0f * t);
}

void CTextRender::WalkModuleNormalRender::Emit(const std::vector<RenderVertex>& quads, bool textured,
                                               DrawnText& drawn)
{
    RenderVertex clipped[CRenderer::kLocalVertices];
    for (std::size_t at = 0; at + 6 <= quads.size(); at += 6)
    {
        for (std::size_t k = 0; k < 6; ++k)
            clipped[k] = quads[at + k];
        std::uint32_t count = 6;
        // Changes the vertices and the count in place, which is why it works on a copy with room
        // for kLocalVertices.
        m_Context->EmitVertices(clipped, count, CRenderer::kLocalVertices);
        // Fewer than three vertices make no triangle, so the quad is dropped and leaves no mark in
        // the bounds either.
        if (count < 3)
            continue;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const RenderVertex& v = clipped[k];
            // The bounds start with left beyond right, meaning empty. The first vertex sets them
            // and later ones widen them, across both calls from End.
            const bool first = drawn.left > drawn.right;
            drawn.left = first ? v.x : std::min(drawn.left, v.x);
            drawn.right = first ? v.x : std::max(drawn.right, v.x);
            drawn.top = first ? v.y : std::min(drawn.top, v.y);
            drawn.bottom = first ? v.y : std::max(drawn.bottom, v.y);
        }
        m_Emitted.insert(m_Emitted.end(), clipped, clipped + count);
        m_EmittedQuads.push_back({count, textured});
    }
}

bool CTextRender::WalkModuleNormalRender::End(TextWalkState& state)
{
    m_Emitted.clear();
    m_EmittedQuads.clear();
    // A text selected whole is seen in its selected colour.
    const bool allSelected =
        state.length > 0 && state.selectionStart == 0 && state.selectionEnd >= state.length - 1;
    // A partly selected text is reported in its normal colour, though its selected glyphs carry
    // the other one.
    const std::uint32_t reported = allSelected ? m_SelectedColor : m_TextColor;
    DrawnText drawn{state.text, state.length, reported, 0.0f, 0.0f, -1.0f, -1.0f, state.font};
    Emit(m_Vertices, true, drawn);
    Emit(m_BoxVertices, false, drawn);
    m_Vertices.clear();
    m_BoxVertices.clear();
    // The observer is called even when clipping left nothing to draw. Its false holds back glyphs
    // and boxes, not the backgrounds and lines issued during the walk.
    const bool draw = !DrawObserverRef() || DrawObserverRef()(drawn);
    // A changed colour replaces that of selected glyphs too; an unchanged one leaves the mix of
    // both colours.
    if (draw && drawn.color != reported)
        for (RenderVertex& vertex : m_Emitted)
            vertex.diffuse = drawn.color;
    if (draw)
    {
        CRenderBatch& batch = m_Renderer->GetBatch();
        batch.SetBlendMode(m_Context->GetBlendMode());
        // Advances through m_Emitted in step with m_EmittedQuads; clipping can change a quad's
        // vertex count, so the offset has to be summed up.
        std::size_t start = 0;
        for (const EmittedQuad& quad : m_EmittedQuads)
        {
            batch.SetTexture(0, quad.textured ? m_Texture : nullptr);
            batch.PushPrimitives(kTriangleList, m_Emitted.data() + start, quad.count);
            start += quad.count;
        }
    }
    m_Texture = nullptr;
    return true;
}

// --- selection

bool CTextRender::WalkModuleSelectionRender::Begin(TextWalkState&)
{
    m_Open = false;
    return true;
}

// Does nothing when no run is open, so Line, Glyph and End can call it without checking.
void CTextRender::WalkModuleSelectionRender::CloseRun(TextWalkState& state)
{
    if (!m_Open)
        return;
    m_Open = false;
    FillRect(*m_Renderer, m_X, m_Y, m_Width, m_Height, state.selectionBackgroundColor);
}

bool CTextRender::WalkModuleSelectionRender::Line(TextWalkState& state, std::int32_t line, std::int32_t,
                                                  std::int32_t, std::int32_t)
{
    CloseRun(state);
    m_Line = line;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::Glyph(TextWalkState& state, const GlyphVisit& visit)
{
    const bool selected = state.selectionStart <= visit.index && visit.index <= state.selectionEnd;
    if (!selected)
    {
        CloseRun(state);
        return true;
    }
    const float right = float(state.box.x + visit.x + visit.glyph->advance);
    if (m_Open)
    {
        // Measured from the run's start to this glyph's end, so kerning, gaps and justified spaces
        // in between are covered: glyphs at 0 and 10 with advance 8 give 18, not 16.
        m_Width = right - m_X;
        return true;
    }
    const CFont& font = *state.font;
    m_Open = true;
    m_X = float(state.box.x + visit.x);
    m_Y = float(state.box.y + visit.y);
    // The same shift the normal module gives its glyphs, so the background stays behind them.
    if (FirstTrimmedLine(state, m_Line))
        m_Y += float(font.GetPaddingTop() - font.GetDescent());
    m_Width = float(visit.glyph->advance);
    m_Height = state.lineHeight;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::End(TextWalkState& state)
{
    // The last run has no following line to close it.
    CloseRun(state);
    return true;
}

// --- underline and strikethrough

bool CTextRender::WalkModuleUnderlineRender::Line(TextWalkState& state, std::int32_t line, std::int32_t y,
                                                  std::int32_t x, std::int32_t width)
{
    const CFont& font = *state.font;
    // Text of the trimmed line sits higher, so its underline is placed from the baseline: with
    // pixel height 20, baseline 16 and top padding 1 it lies at 21 instead of 25.
    const std::int32_t below = FirstTrimmedLine(state, line) ? font.GetBaseline() : font.GetPixelHeight();
    const float lineY = float(state.box.y + y + below + font.GetPaddingTop() + 4);
    const float left = float(state.box.x + x);
    m_Renderer->DrawLine({left, lineY}, {left + float(width), lineY}, &state.textColor);
    return true;
}

bool CTextRender::WalkModuleStrikethroughRender::Line(TextWalkState& state, std::int32_t line, std::int32_t y,
                                                      std::int32_t x, std::int32_t width)
{
    const CFont& font = *state.font;
    // Paddings of 2 and 2 with baseline 16 give 10 below the line's top; with a descent of 4, an
    // untrimmed line gets 14.
    float lineY = float(state.box.y + y) +
                  float(font.GetPaddingBottom() + font.GetPaddingTop() + font.GetBaseline()) * 0.5f;
    if (!FirstTrimmedLine(state, line))
        lineY += float(font.GetDescent());
    const float left = float(state.box.x + x);
    m_Renderer->DrawLine({left, lineY}, {left + float(width), lineY}, &state.textColor);
    return true;
}

// --- character position, hit test, size

bool CTextRender::WalkModuleCharPosCalculator::Line(TextWalkState&, std::int32_t line, std::int32_t,
                                                    std::int32_t, std::int32_t)
{
    m_Line = line;
    return true;
}

bool CTextRender::WalkModuleCharPosCalculator::Glyph(TextWalkState& state, const GlyphVisit& visit)
{
    if (visit.index < m_Wanted)
        return true;
    const CFont& font = *state.font;
    m_Result = {state.box.x + visit.x, state.box.y + visit.y, std::int32_t(visit.glyph->advance),
                FirstTrimmedLine(state, m_Line) ? font.GetBaseline() : font.GetPixelHeight()};
    // The answer is complete, and ending the walk here keeps a later character from overwriting
    // it.
    return false;
}

bool CTextRender::WalkModuleHitTester::Line(TextWalkState&, std::int32_t line, std::int32_t, std::int32_t,
                                            std::int32_t)
{
    m_Line = line;
    return true;
}

bool CTextRender::WalkModuleHitTester::Glyph(TextWalkState& state, const GlyphVisit& visit)
{
    const float height = LineHeightOf(state, m_Line);
    const std::int32_t advance = visit.glyph->advance;
    const float left = float(visit.x);
    const float top = float(visit.y);
    const bool inRow = m_Point.y >= top && m_Point.y <= top + height;
    // The half is an integer division: a glyph at 10 with advance 9 has its middle at 14.
    const bool before = m_Point.x < float(visit.x + advance / 2);
    const bool upper = m_Point.y < top + height / 2.0f;
    // Edges are inclusive, so a point on the border of two touching cells goes to the earlier one,
    // which ends the walk. A direct hit also replaces a nearest glyph noted before.
    if (inRow && m_Point.x >= left && m_Point.x <= left + float(advance))
    {
        m_Index = visit.index;
        m_BeforeMiddle = before;
        m_UpperHalf = upper;
        return false;
    }
    if (m_Exact || !inRow)
        return true;
    // Distance from the point to the glyph's middle. Cells 0 to 8 and 20 to 28 with the point at
    // 12 give 8 and 12, so the first wins; on a tie the earlier glyph stays.
    const float distance = std::fabs(m_Point.x - float(advance / 2) - left);
    if (distance < m_BestDistance)
    {
        m_BestDistance = distance;
        m_Index = visit.index;
        m_BeforeMiddle = before;
        m_UpperHalf = upper;
    }
    return true;
}

bool CTextRender::WalkModuleTextSizeCalculator::Line(TextWalkState& state, std::int32_t line, std::int32_t y,
                                                     std::int32_t, std::int32_t width)
{
    if (width > m_Size.w)
        m_Size.w = width;
    // The height is the bottom of the lowest line, not lines times pitch: two lines with pitch 20
    // and line height 24 give 44, or 40 when a descent of 4 is trimmed.
    const std::int32_t bottom = std::int32_t(float(y) + LineHeightOf(state, line));
    if (bottom > m_Size.h)
        m_Size.h = bottom;
    return true;
}
} // namespace hx::graphics
