#include "engine/graphics/Font.h"

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"

#include <algorithm>

namespace hx::graphics
{
namespace
{
// Glyph sizes and kerning are 16-bit; a metric beyond that range is broken content, and limiting
// it keeps every sum the text layout forms of a few metrics and a position far from overflow.
constexpr std::int32_t kMetricLimit = 32767;

std::int32_t Metric(std::int32_t value, const char* what, const char* font)
{
    if (value >= -kMetricLimit && value <= kMetricLimit)
        return value;
    const std::int32_t limited = value < 0 ? -kMetricLimit : kMetricLimit;
    CLog::Instance().Write("font", kLogWarning, "Font '%s': %s %d is out of range, %d is used", font, what,
                           value, limited);
    return limited;
}
} // namespace

void CFont::UseTable(const FontImageHeader* table)
{
    m_Table = table;
    if (table == nullptr)
        return;
    const char* name = m_Name.c_str();
    m_PixelHeight = Metric(table->pixelHeight, "pixel height", name);
    m_SpaceAdvance = Metric(table->spaceAdvance, "space advance", name);
    m_LineGap = Metric(table->lineGap, "line gap", name);
    m_SymbolGap = Metric(table->symbolGap, "symbol gap", name);
    m_Baseline = Metric(table->baseline, "baseline", name);
    m_Descent = m_PixelHeight - m_Baseline;
    m_PaddingLeft = Metric(table->paddingLeft, "padding left", name);
    m_PaddingRight = Metric(table->paddingRight, "padding right", name);
    m_PaddingTop = Metric(table->paddingTop, "padding top", name);
    m_PaddingBottom = Metric(table->paddingBottom, "padding bottom", name);
}

const FontGlyph* CFont::Glyphs() const
{
    return reinterpret_cast<const FontGlyph*>(reinterpret_cast<const std::uint8_t*>(m_Table) +
                                              sizeof(FontImageHeader));
}

const FontGlyph* CFont::FindGlyph(std::uint32_t code) const
{
    if (m_Table == nullptr || code > 0xFFFF)
        return nullptr;
    const FontGlyph* glyphs = Glyphs();
    const FontGlyph* end = glyphs + m_Table->glyphCount;
    const FontGlyph* found = std::lower_bound(
        glyphs, end, code, [](const FontGlyph& glyph, std::uint32_t wanted) { return glyph.code < wanted; });
    return found != end && found->code == code ? found : nullptr;
}

std::int32_t CFont::GetKerning(const FontGlyph& glyph, std::uint32_t preceding) const
{
    if (m_Table == nullptr || glyph.pairCount == 0)
        return 0;
    const auto* pairs = reinterpret_cast<const FontKerningPair*>(
        reinterpret_cast<const std::uint8_t*>(m_Table) + glyph.pairOffset);
    const FontKerningPair* end = pairs + glyph.pairCount;
    const FontKerningPair* found = std::lower_bound(pairs, end, preceding,
                                                    [](const FontKerningPair& pair, std::uint32_t wanted)
                                                    { return pair.preceding < wanted; });
    return found != end && found->preceding == preceding ? found->adjustment : 0;
}

std::uint32_t CFont::GetTextWidth(WStringView text) const
{
    std::int64_t width = 0;
    std::uint32_t preceding = 0;
    for (const WChar c : text)
    {
        if (const FontGlyph* glyph = FindGlyph(c))
            width += GetKerning(*glyph, preceding) + std::int64_t(glyph->advance) + m_SymbolGap;
        preceding = c;
    }
    return width <= 0 ? 0u : width >= 0xFFFFFFFFll ? 0xFFFFFFFFu : std::uint32_t(width);
}

void CFont::GetGlyphUV(const FontGlyph& glyph, float& left, float& top, float& right, float& bottom) const
{
    const CTexture* texture = m_Image.GetTexture();
    if (texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
    {
        left = glyph.uvLeft;
        top = glyph.uvTop;
        right = glyph.uvRight;
        bottom = glyph.uvBottom;
        return;
    }
    const float width = float(texture->GetWidth());
    const float height = float(texture->GetHeight());
    left = float(glyph.x) / width;
    top = float(glyph.y) / height;
    right = float(std::int32_t(glyph.x) + glyph.width) / width;
    bottom = float(std::int32_t(glyph.y) + glyph.height) / height;
}
} // namespace hx::graphics
