#pragma once

// A tiny hand-made font whose every glyph is a solid 6 x 8 block on an all-white texture, with a
// fixed advance of 8, so laid-out sizes and drawn pixels can be worked out by hand:
//   pixel height 10, baseline 8 (so the first-line trim raises by 2), line gap 2 (lines 12 apart),
//   no padding, symbol gap 0, space advance 8, glyph top offset 1.
//   'A'..'Z', 'a'..'z', '0'..'9', '.', '!' and '-'; '`' has advance 0 and no block.
//   Kerning: "AV" -3, "VA" -2, "~`" -2 ('~' itself has no glyph, so it shows the replacement box:
//   advance 6, a 4 x 6 frame one pixel in, two pixels below its line's top), and -2 for '`' after
//   U+200B (a zero-width space, which takes no room in any font).

#include "engine/graphics/FontImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hx::test
{
inline constexpr std::uint32_t kBlockTextureSize = 64;

inline std::string BlockFontXml(const std::string& fontAttributes = "")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font Version=\"2\" Padding=\"0 0 0 0\" "
                      "PixHeight=\"10\" Baseline=\"2\" LineGap=\"2\" SymbolGap=\"0\" Space=\"8\" " +
                      fontAttributes + ">\n";
    std::string codes;
    for (char c = 'A'; c <= 'Z'; ++c)
        codes += c;
    for (char c = 'a'; c <= 'z'; ++c)
        codes += c;
    for (char c = '0'; c <= '9'; ++c)
        codes += c;
    codes += ".!-";
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        const int x = int(i % 8) * 8;
        const int y = int(i / 8) * 8;
        xml += "<Char Code=\"" + std::string(1, codes[i]) + "\" Width=\"8\" TopOffset=\"1\" Rect=\"" +
               std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 6) + " " +
               std::to_string(y + 8) + "\"/>\n";
    }
    xml += "<Char Code=\"`\" Width=\"0\" Rect=\"0 0 0 0\"/>\n";
    xml += "<Pair Chars=\"AV\" Value=\"-3\"/><Pair Chars=\"VA\" Value=\"-2\"/><Pair Chars=\"~`\" "
           "Value=\"-2\"/><Pair Chars=\"\xE2\x80\x8B`\" Value=\"-2\"/>\n";
    xml += "</Font>\n";
    return xml;
}

inline std::vector<std::uint8_t> BlockFontImage()
{
    const std::string xml = BlockFontXml();
    std::vector<std::uint8_t> image;
    graphics::BuildFontImage(xml.data(), xml.size(), kBlockTextureSize, kBlockTextureSize, image,
                             "block.xml");
    return image;
}

inline std::vector<std::uint32_t> BlockFontPixels()
{
    return std::vector<std::uint32_t>(kBlockTextureSize * kBlockTextureSize, 0xFFFFFFFFu);
}
} // namespace hx::test
