#include "engine/graphics/Font.h"

#include "engine/graphics/Texture.h"

#include <algorithm>

namespace hx::graphics
{
void CFont::UseTable(const FontImageHeader* table)
{
    m_Table = table;
    if (table == nullptr)
        return;
    m_PixelHeight = table->pixelHeight;
    m_SpaceAdvance = table->spaceAdvance;
    m_LineGap = table->lineGap;
    m_SymbolGap = table->symbolGap;
    m_Baseline = table->baseline;
    m_Descent = table->pixelHeight - table->baseline;
    m_PaddingLeft = table->paddingLeft;
    m_PaddingRight = table->paddingRight;
    m_PaddingTop = table->paddingTop;
    m_PaddingBottom = table->paddingBottom;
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
