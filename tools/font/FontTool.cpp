// hx_font: bakes a bitmap font for the engine from a TrueType font.
//   hx_font <font.ttf> <pixel size> <output base> [characters (UTF-8)]
// writes <output base>.png (the glyph image) and <output base>.xml (the font description). Without
// a character list it bakes printable ASCII and the basic Cyrillic letters.

#include "engine/misc/TextConversion.h"
#include "tools/font/FontBaker.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
    {
        std::fprintf(stderr, "usage: hx_font <font.ttf> <pixel size> <output base> [characters]\n");
        return 2;
    }
    hx::tools::FontBakeRequest request;
    request.fontPath = argv[1];
    request.pixelSize = std::atoi(argv[2]);
    if (argc == 5)
    {
        for (char16_t c : hx::Utf8ToWide(argv[4]))
            request.codes.push_back(std::uint16_t(c));
    }
    else
    {
        request.codes = hx::tools::DefaultFontCodes();
    }
    hx::tools::BakedFont baked;
    std::string error;
    const std::string base = argv[3];
    if (!hx::tools::BakeFont(request, baked, error) ||
        !hx::tools::WritePng(base + ".png", baked.width, baked.height, baked.pixels, error))
    {
        std::fprintf(stderr, "hx_font: %s\n", error.c_str());
        return 1;
    }
    std::ofstream xml(base + ".xml", std::ios::binary);
    xml << baked.descriptionXml;
    if (!xml.good())
    {
        std::fprintf(stderr, "hx_font: cannot write %s.xml\n", base.c_str());
        return 1;
    }
    std::printf("%s.png: %ux%u, %zu glyphs, %zu kerning pairs\n", base.c_str(), baked.width, baked.height,
                baked.glyphCount, baked.pairCount);
    return 0;
}
