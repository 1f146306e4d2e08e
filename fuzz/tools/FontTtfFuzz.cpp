// The font tool's TrueType input over arbitrary bytes. The first byte picks the bake: the pixel
// size is 4 plus its low six bits, and its top bit asks for the tool's default characters rather
// than a few of the seeds' own; the rest is the font file, written where the tool reads it from.
// A bake that succeeds must give a picture of its stated size within 4096 x 4096, and a
// description that the engine's reader builds into a whole glyph table whose every glyph lies in
// that picture.
#include "engine/graphics/FontImage.h"
#include "tools/font/FontBaker.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
const std::filesystem::path& FontFile()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hx_fuzz_font_ttf_" + std::to_string(getpid()) + ".ttf");
    return path;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckBaked(const hx::tools::BakedFont& baked)
{
    Check(baked.width >= 1 && baked.width <= 4096 && baked.height >= 1 && baked.height <= 4096);
    Check(baked.pixels.size() == std::size_t(baked.width) * baked.height);
    std::vector<std::uint8_t> table;
    Check(hx::graphics::BuildFontImage(baked.descriptionXml.data(), baked.descriptionXml.size(), baked.width,
                                       baked.height, table, "fuzz"));
    Check(hx::graphics::IsValidFontImage(table.data(), table.size()));
    const auto& header = *reinterpret_cast<const hx::graphics::FontImageHeader*>(table.data());
    const auto* glyphs = reinterpret_cast<const hx::graphics::FontGlyph*>(table.data() + sizeof header);
    for (std::uint32_t i = 0; i < header.glyphCount; ++i)
    {
        const hx::graphics::FontGlyph& glyph = glyphs[i];
        Check(glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0);
        Check(std::uint32_t(glyph.x + glyph.width) <= baked.width);
        Check(std::uint32_t(glyph.y + glyph.height) <= baked.height);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    {
        std::ofstream out(FontFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    hx::tools::FontBakeRequest request;
    request.fontPath = FontFile().string();
    request.pixelSize = 4 + (data[0] & 0x3F);
    request.codes = (data[0] & 0x80) != 0 ? hx::tools::DefaultFontCodes()
                                          : std::vector<std::uint16_t>{u'A', u'V', u'o', u'.', 0x416};
    hx::tools::BakedFont baked;
    std::string error;
    if (hx::tools::BakeFont(request, baked, error))
        CheckBaked(baked);
    else
        Check(!error.empty());
    std::error_code code;
    std::filesystem::remove(FontFile(), code);
    return 0;
}
