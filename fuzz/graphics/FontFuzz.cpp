// The font readers over arbitrary bytes. The first byte picks the form: a font description XML or a
// ".bindump" glyph table; the rest is the file. A description that builds must give a whole table;
// a table that passes the check is then used in place for glyph and kerning lookups, measuring,
// character positions and hit tests over a text made of the input itself.
#include "engine/graphics/Font.h"
#include "engine/graphics/FontImage.h"
#include "engine/graphics/TextRender.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void Exercise(const std::vector<std::uint8_t>& table, const std::uint8_t* data, std::size_t size)
{
    hx::graphics::CFont font;
    font.UseTable(reinterpret_cast<const hx::graphics::FontImageHeader*>(table.data()));
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size && text.size() < 256; i += 2)
        text.push_back(char16_t(data[i] | data[i + 1] << 8));
    for (char16_t& c : text)
        if (c == 0)
            c = u' ';
    font.GetTextWidth(text);
    hx::graphics::CTextRender layout;
    const std::uint32_t flagSets[] = {0, 0x8, 0x40 | 0x200, 0x800 | 0x400, 0x8 | 0x800 | 0x80};
    for (std::uint32_t flags : flagSets)
    {
        const hx::IntRect box{3, 5, 40, 30};
        hx::graphics::TextSize measured;
        layout.MeasureText(font, text.c_str(), box, flags, 0, measured);
        hx::IntRect rect;
        layout.GetCharPosition(font, text.c_str(), box, flags, 0, std::int32_t(text.size() / 2), rect);
        std::int32_t index = 0;
        bool before = false;
        bool upper = false;
        layout.HitTest(font, text.c_str(), box, flags, 0, {float(measured.w / 2), float(measured.h / 2)},
                       false, index, before, upper);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool description = data[0] % 2 == 0;
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    std::vector<std::uint8_t> table;
    if (description)
    {
        if (!hx::graphics::BuildFontImage(reinterpret_cast<const char*>(file), fileSize, 64, 32, table,
                                          "fuzz"))
            return 0;
        if (!hx::graphics::IsValidFontImage(table.data(), table.size()))
            std::abort(); // the builder must only make whole tables
    }
    else
    {
        // A vector's storage is aligned for the records, as a file mapping is.
        table.assign(file, file + fileSize);
        if (!hx::graphics::IsValidFontImage(table.data(), table.size()))
            return 0;
    }
    Exercise(table, file, fileSize);
    return 0;
}
