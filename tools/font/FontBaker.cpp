/*
 * Renders a font's characters at one pixel size into a single white texture with coverage as
 * alpha, describes the cells in XML, and writes pixel arrays as PNG files. BakeFont first collects
 * a record for each glyph, then derives the cell widths from all of them, packs the cells and
 * finally fills both the texture and the XML from the same records. That order matters, because
 * the left padding is known only after the last glyph is rendered. A failed bake returns a reason
 * and may leave the result partly filled.
 */
#include "tools/font/FontBaker.h"

#include "engine/misc/TextConversion.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace hx::tools
{
namespace
{
// One glyph, filled in two stages: metrics and coverage when it is rendered, the cell fields once
// the padding shared by all glyphs is known and Pack has run.
struct Rendered
{
    std::uint16_t code = 0;
    // Kept for the kerning lookup, which takes glyph indices rather than character codes.
    FT_UInt index = 0;
    int advance = 0;
    int left = 0; // pen to the bitmap's left edge
    int top = 0;  // baseline to the bitmap's top edge
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
    int cellX = 0;
    int cellY = 0;
    int cellWidth = 0;
};

// Owns the FreeType handles, so that every early return in BakeFont releases them. The face goes
// before the library it came from, and the null checks cover a setup that stopped halfway.
struct Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// The leading space lets calls be chained straight after an element's name. Escaping is needed
// because characters such as & and < are themselves baked and written as attribute values.
std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + XmlEscape(value) + "\"";
}

std::string Attribute(const char* name, int value)
{
    return Attribute(name, std::to_string(value));
}

std::string CodeText(std::uint16_t code)
{
    return WideToUtf8(WString(1, WChar(code)));
}

// Rows of cells, left to right, in a texture of the given width; the height that results.
int Pack(std::vector<Rendered>& glyphs, int width, int cellHeight, int spacing)
{
    // Spacing is kept at the borders as well as between cells. With width 128, spacing 1 and cells
    // 20 wide, x runs 1, 22, 43, 64, 85, 106; the seventh cell would end past the edge and starts
    // a new row. A cell too wide for an empty row would still be placed, so the caller must pass a
    // sufficient width.
    int x = spacing;
    int y = spacing;
    for (Rendered& g : glyphs)
    {
        if (x + g.cellWidth + spacing > width)
        {
            x = spacing;
            y += cellHeight + spacing;
        }
        // Positions from an earlier call are overwritten, which lets BakeFont pack again at
        // another width.
        g.cellX = x;
        g.cellY = y;
        x += g.cellWidth + spacing;
    }
    return y + cellHeight + spacing;
}

// Bounds the line height, a single glyph's size and both sides of the texture. It is a power of
// two, so rounding up a side within the limit cannot exceed it.
constexpr int kMaxTextureSide = 4096;

// The glyph's coverage, one byte a texel from 0 to 255, row by row from the top. FreeType renders
// outlines in 8-bit grey, but a font's own bitmap strike comes as stored: one bit a texel, a few
// grey levels, or colour; those are converted, and rows that flow upwards are read from the top.
bool ReadCoverage(FT_Library library, const FT_Bitmap& bitmap, std::vector<std::uint8_t>& coverage)
{
    FT_Bitmap converted;
    // Must be initialised even when no conversion follows, since FT_Bitmap_Done is called on it on
    // each path.
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* source = &bitmap;
    int levels = bitmap.num_grays;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (FT_Bitmap_Convert(library, &bitmap, &converted, 1) != 0)
        {
            FT_Bitmap_Done(library, &converted);
            return false;
        }
        source = &converted;
        levels = converted.num_grays;
    }
    const std::size_t width = source->width;
    const std::size_t rows = source->rows;
    const std::ptrdiff_t pitch = source->pitch;
    // Each row must hold at least width bytes, or the loop below would read past it.
    const bool whole = source->buffer != nullptr && std::size_t(pitch < 0 ? -pitch : pitch) >= width;
    coverage.assign(width * rows, 0);
    if (whole && levels >= 2)
    {
        // A negative pitch means that the buffer begins with the bottom row: with pitch -8 and 10
        // rows the top row is at offset 72, and each step down goes back 8 bytes.
        const unsigned char* top = source->buffer + (pitch < 0 ? -pitch * std::ptrdiff_t(rows - 1) : 0);
        // Stretches the stored levels to 0-255: with 2 levels a 1 becomes 255, with 16 levels a 7
        // becomes 119. The minimum holds back values above the stated number of levels.
        for (std::size_t row = 0; row < rows; ++row)
            for (std::size_t col = 0; col < width; ++col)
                coverage[row * width + col] = std::uint8_t(std::min(
                    255, top[std::ptrdiff_t(row) * pitch + std::ptrdiff_t(col)] * 255 / (levels - 1)));
    }
    FT_Bitmap_Done(library, &converted);
    // An empty bitmap has no buffer to read but still counts as success, so a glyph without ink
    // keeps its advance.
    return whole || width * rows == 0;
}

// The smallest power of two not below the value: 100 gives 128, 128 stays 128, and 0 gives 1.
std::uint32_t PowerOfTwo(int value)
{
    std::uint32_t p = 1;
    while (p < std::uint32_t(value))
        p <<= 1;
    return p;
}
} // namespace

// Printable ASCII and the Russian alphabet, 161 codes in ascending order. 0x401 and 0x451, the two
// forms of Ё, lie outside the alphabet's continuous range and are added singly.
std::vector<std::uint16_t> DefaultFontCodes()
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 0x20; c < 0x7F; ++c)
        codes.push_back(c);
    codes.push_back(0x401);
    for (std::uint16_t c = 0x410; c < 0x450; ++c)
        codes.push_back(c);
    codes.push_back(0x451);
    return codes;
}

bool BakeFont(const FontBakeRequest& request, BakedFont& baked, std::string& error)
{
    Library ft;
    if (FT_Init_FreeType(&ft.library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(ft.library, request.fontPath.c_str(), 0, &ft.face) != 0)
    {
        error = "cannot read font " + request.fontPath;
        return false;
    }
    if (request.pixelSize < 4 || request.pixelSize > 255 ||
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(request.pixelSize)) != 0)
    {
        error = "unusable pixel size " + std::to_string(request.pixelSize);
        return false;
    }
    // FreeType's metrics count 1/64 pixel, so the shift gives whole pixels. The descender is
    // negative below the baseline: -300 shifts to -5 and is kept as 5.
    const int ascender = int(ft.face->size->metrics.ascender >> 6);
    const int descender = int(-(ft.face->size->metrics.descender >> 6));
    const int pixelHeight = ascender + descender;
    const int lineGap = std::max(0, int(ft.face->size->metrics.height >> 6) - pixelHeight);
    if (pixelHeight <= 0 || pixelHeight > kMaxTextureSide)
    {
        error = "the font's line is " + std::to_string(pixelHeight) + " pixels high at this size";
        return false;
    }

    std::vector<std::uint16_t> codes = request.codes;
    // Space is always looked up, because its advance goes into the description; the duplicate is
    // removed if it was also requested.
    codes.push_back(0x20);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    baked.missingCodes.clear();
    // Counts requested characters only, so the space added above cannot hide that the font has
    // none of them.
    std::size_t bakedRequested = 0;
    std::vector<Rendered> glyphs;
    int space = 0;
    int paddingLeft = 0;
    for (std::uint16_t code : codes)
    {
        const FT_UInt index = FT_Get_Char_Index(ft.face, code);
        // Index 0 is the font's missing-glyph symbol, which is reported instead of baked.
        if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_DEFAULT) != 0)
        {
            baked.missingCodes.push_back(code);
            continue;
        }
        // Sized before it is drawn: a glyph no texture holds is refused before its bitmap is made.
        const FT_Glyph_Metrics& metrics = ft.face->glyph->metrics;
        if ((metrics.width >> 6) > kMaxTextureSide || (metrics.height >> 6) > kMaxTextureSide)
        {
            error = "the glyph of U+" + std::to_string(code) + " is over 4096 pixels: bake a smaller size";
            return false;
        }
        if (FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        {
            baked.missingCodes.push_back(code);
            continue;
        }
        const bool requested =
            std::find(request.codes.begin(), request.codes.end(), code) != request.codes.end();
        const FT_GlyphSlot slot = ft.face->glyph;
        Rendered g;
        g.code = code;
        g.index = index;
        g.advance = int(slot->advance.x >> 6);
        if (g.advance > 255)
        {
            // The engine keeps advances in one byte.
            error = "the advance of U+" + std::to_string(code) + " is over 255 pixels: bake a smaller size";
            return false;
        }
        // Space takes no cell in the texture; only its advance is kept.
        if (code == 0x20)
        {
            space = g.advance;
            bakedRequested += requested ? 1 : 0;
            continue;
        }
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(slot->bitmap.width);
        g.rows = int(slot->bitmap.rows);
        // The coverage has to be copied out now, because the next glyph loaded reuses the slot.
        if (!ReadCoverage(ft.library, slot->bitmap, g.coverage))
        {
            baked.missingCodes.push_back(code);
            continue;
        }
        bakedRequested += requested ? 1 : 0;
        // The furthest any glyph reaches left of the pen: a left of -2 asks for 2 texels. It stays
        // 0 when none does.
        paddingLeft = std::max(paddingLeft, -g.left);
        glyphs.push_back(std::move(g));
    }
    // An empty request is allowed and gives a font without glyph cells.
    if (bakedRequested == 0 && !request.codes.empty())
    {
        error = "the font has none of the characters asked for";
        return false;
    }
    // A cell starts padding-left texels before the pen and spans the line height, so the engine
    // can place it from the pen position alone; bitmaps rising above the line are cut at its top.
    // Bearings are the font's to say: one far off the pen would make a cell no row can hold.
    int widestCell = 0;
    for (Rendered& g : glyphs)
    {
        // With padding 2, left 1 and width 10 the cell is 13 wide and the bitmap starts at its
        // column 3. Since the padding is at least -left, that column is never negative.
        g.cellWidth = std::max(0, paddingLeft + g.left + g.width);
        // Includes the spacing on both sides, matching Pack's test, so that each cell fits an
        // empty row.
        widestCell = std::max(widestCell, g.cellWidth + 2 * request.spacing);
    }
    if (widestCell > kMaxTextureSide)
    {
        error = "the glyphs do not fit a 4096 x 4096 texture";
        return false;
    }

    int width = std::max(128, int(PowerOfTwo(widestCell)));
    int height = Pack(glyphs, width, pixelHeight, request.spacing);
    // Doubles the width until the texture is no taller than wide or the limit is reached. If 128
    // gives a height of 300, the glyphs are packed again at 256.
    while (height > width && width < kMaxTextureSide)
    {
        width *= 2;
        height = Pack(glyphs, width, pixelHeight, request.spacing);
    }
    if (height > kMaxTextureSide)
    {
        error = "the glyphs do not fit a 4096 x 4096 texture";
        return false;
    }
    baked.width = std::uint32_t(width);
    baked.height = PowerOfTwo(height);
    // Empty texels are white with zero alpha, so filtering across a glyph's edge does not mix in a
    // dark colour.
    baked.pixels.assign(std::size_t(baked.width) * baked.height, 0x00FFFFFFu);
    for (const Rendered& g : glyphs)
    {
        for (int row = 0; row < g.rows; ++row)
        {
            // The baseline lies ascender rows below the cell's top: with ascender 20 and top 15
            // the bitmap starts 5 rows down. Rows outside the cell are skipped, as they would land
            // in a neighbour's cell or the spacing.
            const int y = g.cellY + ascender - g.top + row;
            if (y < g.cellY || y >= g.cellY + pixelHeight)
                continue;
            for (int col = 0; col < g.width; ++col)
            {
                const int x = g.cellX + paddingLeft + g.left + col;
                const std::uint32_t alpha = g.coverage[std::size_t(row) * g.width + col];
                baked.pixels[std::size_t(y) * baked.width + std::size_t(x)] = alpha << 24 | 0x00FFFFFFu;
            }
        }
    }

    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font";
    xml += Attribute("Version", 2);
    xml += Attribute("Padding", std::to_string(paddingLeft) + " 0 0 0");
    xml += Attribute("PixHeight", pixelHeight);
    // Measured upwards from the cell's bottom, which is why the descender is written here.
    xml += Attribute("Baseline", descender);
    xml += Attribute("LineGap", lineGap);
    xml += Attribute("SymbolGap", 0);
    xml += Attribute("Space", space);
    xml += ">\n";
    for (const Rendered& g : glyphs)
    {
        xml += "  <Char";
        xml += Attribute("Code", CodeText(g.code));
        xml += Attribute("Width", g.advance);
        xml += Attribute("TopOffset", 0);
        // Left, top, right and bottom, with right and bottom just past the cell. The rectangle
        // includes the left padding.
        xml += Attribute("Rect", std::to_string(g.cellX) + " " + std::to_string(g.cellY) + " " +
                                     std::to_string(g.cellX + g.cellWidth) + " " +
                                     std::to_string(g.cellY + pixelHeight));
        xml += "/>\n";
    }
    baked.pairCount = 0;
    // Tries every ordered pair, so the work grows with the square of the glyph count: 160 glyphs
    // mean 25600 lookups. Space has no record and so takes no part.
    if (FT_HAS_KERNING(ft.face))
    {
        for (const Rendered& left : glyphs)
        {
            for (const Rendered& right : glyphs)
            {
                FT_Vector delta{};
                if (FT_Get_Kerning(ft.face, left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                // Kerning also comes in 1/64 pixel; pairs that come to zero whole pixels are left
                // out.
                const int value = int(delta.x >> 6);
                if (value == 0)
                    continue;
                xml += "  <Pair" + Attribute("Chars", CodeText(left.code) + CodeText(right.code)) +
                       Attribute("Value", value) + "/>\n";
                ++baked.pairCount;
            }
        }
    }
    xml += "</Font>\n";
    baked.descriptionXml = std::move(xml);
    baked.glyphCount = glyphs.size();
    return true;
}

bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint32_t>& pixels, std::string& error)
{
    if (pixels.size() != std::size_t(width) * height || width == 0 || height == 0)
    {
        error = "no pixels to write";
        return false;
    }
    // The deleter closes the file on each return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Also true when the write struct itself could not be made, since info is then null.
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng cannot start";
        return false;
    }
    // Allocated before setjmp, because a libpng error jumps back without running the destructors
    // of objects created in between.
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    // Returns zero when first called; a later libpng error comes back here with another value, and
    // both structs are released.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // PNG wants the bytes in the order R, G, B, A: 0x80FF4020 becomes FF 40 20 80.
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            row[x * 4 + 0] = std::uint8_t(p >> 16);
            row[x * 4 + 1] = std::uint8_t(p >> 8);
            row[x * 4 + 2] = std::uint8_t(p);
            row[x * 4 + 3] = std::uint8_t(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace hx::tools
