#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx::tools
{
// What to bake: a TrueType (or any FreeType-readable) font at a pixel size, for a set of UTF-16
// codes (the space is always included).
struct FontBakeRequest
{
    std::string fontPath;
    int pixelSize = 16;
    std::vector<std::uint16_t> codes;
    int spacing = 1; // empty texels between glyph cells
};

// The baked font: a white-on-transparent glyph image (0xAARRGGBB, alpha = coverage) and the
// description XML the engine's font reader takes, with one glyph rectangle per code present in the
// font and the font's kerning pairs among those codes.
struct BakedFont
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::string descriptionXml;
    std::size_t glyphCount = 0;
    std::size_t pairCount = 0;
    // Codes asked for (and the space) that are not in the description: the font has no glyph for
    // them or FreeType could not render it. Ascending.
    std::vector<std::uint16_t> missingCodes;
};

// Printable ASCII, the basic Cyrillic block and Ё/ё.
std::vector<std::uint16_t> DefaultFontCodes();

// False with the reason in error when the font cannot be read, has none of the codes asked for (the
// space added by the baker does not count unless it was asked for) or the glyphs do not fit
// 4096 x 4096. Codes the font lacks are otherwise left out and listed in missingCodes.
bool BakeFont(const FontBakeRequest& request, BakedFont& baked, std::string& error);
// Writes 8-bit RGBA through libpng.
bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint32_t>& pixels, std::string& error);
} // namespace hx::tools
