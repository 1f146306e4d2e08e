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

// Limits the value to the range on both sides and logs the change: -40000 becomes -32767.
std::int32_t Metric(std::int32_t value, const char* what, const char* font)
{
    if (value >= -kMetricLimit && value <= kMetricLimit)
        return value;
    const std::int32_t limited = value < 0 ? -kMetricLimit : kMetricLimit;
    CLog::Instance().Write("font", kLogWarning, "Font '%s': %s %d is out of range, %d is used", font, what,
                           value, limited);
    return limited;
}

constexpr std::uint32_t kReplacementCode = 0xFFFD;
// The box's size when the metrics give none.
constexpr std::int32_t kFallbackBoxHeight = 8;

bool IsHighSurrogate(std::uint32_t code)
{
    return code >= 0xD800 && code <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t code)
{
    return code >= 0xDC00 && code <= 0xDFFF;
}

// Characters that take no room in any font: controls (a stray carriage return or tab), zero-width
// spaces and joiners, direction marks, invisible operators, variation selectors (they follow many
// emoji) and the byte-order mark.
bool ShowsAsNothing(std::uint32_t code, std::uint32_t preceding)
{
    // The second half of a surrogate pair is hidden only directly after a first half. A lone
    // second half is visible and gets the replacement.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF ||
           (IsLowSurrogate(code) && IsHighSurrogate(preceding));
}

// Spaces of other widths (the no-break space of French punctuation, the ideographic space).
bool IsOtherSpace(std::uint32_t code)
{
    return code == 0xA0 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F ||
           code == 0x3000;
}

bool HasPixels(const FontGlyph* glyph)
{
    return glyph != nullptr && glyph->width > 0 && glyph->height > 0;
}
} // namespace

void CFont::UseTable(const FontImageHeader* table)
{
    m_Table = table;
    // The old pointer leads into the previous table, so it is cleared before anything can use it
    // with the new one. With a null table the metrics keep their former values, but lookups return
    // null.
    m_Replacement = nullptr;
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
    // Comes last because the box is sized from the pixel height and baseline set above.
    ChooseReplacement();
}

// Picks the first candidate that has pixels, as an empty glyph would hide the missing character.
// The box is built in any case, so GetShownGlyph can fall back on it when neither candidate
// serves.
void CFont::ChooseReplacement()
{
    const FontGlyph* own = FindGlyph(kReplacementCode);
    const FontGlyph* question = FindGlyph(u'?');
    m_Replacement = HasPixels(own) ? own : HasPixels(question) ? question : nullptr;
    // An upright box over the baseline, about as tall as capitals, one pixel free on either side.
    const std::int32_t pixelHeight = m_PixelHeight > 0 ? m_PixelHeight : kFallbackBoxHeight;
    // With pixel height 20 and baseline 16, the box is 12 high and 8 wide, advances 10, starts 4
    // below the top and has a stroke of 1. The height limit of 200 gives a width of 133 and an
    // advance of 135, which still fits the 8-bit field.
    const std::int32_t baseline = m_Baseline > 0 && m_Baseline <= pixelHeight ? m_Baseline : pixelHeight;
    const std::int32_t height = std::clamp(baseline * 3 / 4, 3, 200);
    const std::int32_t width = std::max(3, height * 2 / 3);
    m_Box = FontGlyph{};
    m_Box.code = std::uint16_t(kReplacementCode);
    m_Box.advance = std::uint8_t(width + 2);
    m_Box.topOffset = std::uint8_t(std::clamp(baseline - height, 0, 255));
    m_Box.x = 1; // from the cell's left edge: the box has no texels
    m_Box.width = std::int16_t(width);
    m_Box.height = std::int16_t(height);
    m_BoxStroke = std::max(1, height / 8);
}

const FontGlyph* CFont::Glyphs() const
{
    // The glyph records follow the header directly, the layout BuildFontImage writes.
    return reinterpret_cast<const FontGlyph*>(reinterpret_cast<const std::uint8_t*>(m_Table) +
                                              sizeof(FontImageHeader));
}

const FontGlyph* CFont::FindGlyph(std::uint32_t code) const
{
    // Glyph codes are 16-bit, so a larger code cannot be in the table.
    if (m_Table == nullptr || code > 0xFFFF)
        return nullptr;
    const FontGlyph* glyphs = Glyphs();
    const FontGlyph* end = glyphs + m_Table->glyphCount;
    const FontGlyph* found = std::lower_bound(
        glyphs, end, code, [](const FontGlyph& glyph, std::uint32_t wanted) { return glyph.code < wanted; });
    // The search stops at the first code not below the wanted one, which may be a larger code or
    // the end, so equality is still checked.
    return found != end && found->code == code ? found : nullptr;
}

const FontGlyph* CFont::GetShownGlyph(std::uint32_t code, std::uint32_t preceding) const
{
    if (m_Table == nullptr)
        return nullptr;
    // The table's own glyph wins over the rules below, so a table can give even a control
    // character a width.
    if (const FontGlyph* glyph = FindGlyph(code))
        return glyph;
    if (ShowsAsNothing(code, preceding))
        return nullptr;
    if (IsOtherSpace(code))
        return FindGlyph(kSpaceCode);
    return m_Replacement != nullptr ? m_Replacement : &m_Box;
}

std::int32_t CFont::GetKerning(const FontGlyph& glyph, std::uint32_t preceding) const
{
    // The box has no pairs and leaves here, before its offset would be used. For other glyphs the
    // offset counts bytes from the start of this font's table, so the glyph must come from that
    // table.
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
    // Summed in 64 bits with sign, so negative kerning or a long text cannot wrap before the
    // limits at the end are applied.
    std::int64_t width = 0;
    std::uint32_t preceding = 0;
    for (const WChar c : text)
    {
        if (const FontGlyph* glyph = GetShownGlyph(c, preceding))
            width += GetKerning(*glyph, preceding) + std::int64_t(glyph->advance) + m_SymbolGap;
        // Updated for characters without a glyph as well. For the pair D83D DE00, the first half
        // adds the replacement's advance, and the second half sees D83D before it and adds
        // nothing.
        preceding = c;
    }
    return width <= 0 ? 0u : width >= 0xFFFFFFFFll ? 0xFFFFFFFFu : std::uint32_t(width);
}

void CFont::GetGlyphUV(const FontGlyph& glyph, float& left, float& top, float& right, float& bottom) const
{
    const CTexture* texture = m_Image.GetTexture();
    // Without a usable texture size the coordinates stored in the table are used, which also
    // avoids a division by zero.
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
    // The right and bottom edges are exclusive: x 10 and width 20 on a texture 256 wide give
    // 10/256 and 30/256.
    right = float(std::int32_t(glyph.x) + glyph.width) / width;
    bottom = float(std::int32_t(glyph.y) + glyph.height) / height;
}
} // namespace hx::graphics
