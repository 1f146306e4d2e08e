#pragma once

#include "engine/graphics/FontImage.h"
#include "engine/graphics/Image.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

#include <cstdint>

namespace hx::graphics
{
// A bitmap font: a glyph table (shared with every font of the same description, owned by the font
// manager), the font's texture image and colour, and the table's metrics. Copied by value; lookups
// are binary searches over the table's sorted records and allocate nothing. Main thread only.
//
// Text is laid out with GetShownGlyph, never showing a visible character as nothing: one the
// table lacks is drawn with the table's replacement character (U+FFFD), else its "?", else a box
// the text renderer draws from the font's metrics (IsReplacementBox).
class CFont
{
public:
    CFont() = default;

    // Points the font at a table (a whole image, checked by IsValidFontImage) and copies its metrics.
    void UseTable(const FontImageHeader* table);
    void SetName(const NameKey& name) { m_Name = name; }
    void SetColor(const Color16& color) { m_Color = color; }
    void SetImage(const CImage& image) { m_Image = image; }
    // Pixels added after every glyph; a user may change it for a while (a tighter caption) and put
    // the table's own back.
    void SetSymbolGap(std::int32_t gap) { m_SymbolGap = gap; }

    // The table's own glyph, or null.
    const FontGlyph* FindGlyph(std::uint32_t code) const;
    // The glyph a character is laid out and drawn with, after the character preceding: its own;
    // for a white-space character the table lacks, the space; for any other visible character
    // the table lacks, the replacement. Null (the character takes no room) without a table, for
    // control and format characters (joiners, variation selectors, byte-order mark) and for the
    // second half of a UTF-16 pair, whose first half shows the replacement for both.
    const FontGlyph* GetShownGlyph(std::uint32_t code, std::uint32_t preceding) const;
    // Whether the glyph is the drawn box: it has no texels in the font's texture.
    bool IsReplacementBox(const FontGlyph& glyph) const { return &glyph == &m_Box; }
    // The box's line width in pixels.
    std::int32_t GetBoxStroke() const { return m_BoxStroke; }
    // The glyph's adjustment after preceding, or 0.
    std::int32_t GetKerning(const FontGlyph& glyph, std::uint32_t preceding) const;
    // Kerning, advance and symbol gap of every character's shown glyph. A sum below zero (strong
    // negative kerning) is 0, never a wrapped huge width.
    std::uint32_t GetTextWidth(WStringView text) const;
    // The glyph's texture coordinates on this font's own texture: a table shared with a font whose
    // texture has another size must not lend it its coordinates.
    void GetGlyphUV(const FontGlyph& glyph, float& left, float& top, float& right, float& bottom) const;

    const FontImageHeader* GetTable() const { return m_Table; }
    const NameKey& GetName() const { return m_Name; }
    const Color16& GetColor() const { return m_Color; }
    const CImage& GetImage() const { return m_Image; }
    CImage& GetImage() { return m_Image; }
    std::int32_t GetPixelHeight() const { return m_PixelHeight; }
    std::int32_t GetSpaceAdvance() const { return m_SpaceAdvance; }
    std::int32_t GetLineGap() const { return m_LineGap; }
    std::int32_t GetSymbolGap() const { return m_SymbolGap; }
    std::int32_t GetBaseline() const { return m_Baseline; }
    // Pixel height minus baseline: how far the first line rises with first-line trim.
    std::int32_t GetDescent() const { return m_Descent; }
    std::int32_t GetPaddingLeft() const { return m_PaddingLeft; }
    std::int32_t GetPaddingRight() const { return m_PaddingRight; }
    std::int32_t GetPaddingTop() const { return m_PaddingTop; }
    std::int32_t GetPaddingBottom() const { return m_PaddingBottom; }
    // Padding top + pixel height + padding bottom.
    std::int32_t GetLineHeight() const { return m_PaddingTop + m_PixelHeight + m_PaddingBottom; }

private:
    const FontGlyph* Glyphs() const;
    void ChooseReplacement();

    const FontImageHeader* m_Table = nullptr;
    // Into the shared table (so a copy of the font may keep it), or null for the box.
    const FontGlyph* m_Replacement = nullptr;
    // Each font's own, so that IsReplacementBox tells it from every table glyph.
    FontGlyph m_Box{};
    std::int32_t m_BoxStroke = 1;
    NameKey m_Name;
    Color16 m_Color;
    CImage m_Image;
    std::int32_t m_PixelHeight = 0;
    std::int32_t m_SpaceAdvance = 0;
    std::int32_t m_LineGap = 0;
    std::int32_t m_SymbolGap = 0;
    std::int32_t m_Baseline = 0;
    std::int32_t m_Descent = 0;
    std::int32_t m_PaddingLeft = 0;
    std::int32_t m_PaddingRight = 0;
    std::int32_t m_PaddingTop = 0;
    std::int32_t m_PaddingBottom = 0;
};
} // namespace hx::graphics
