#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The glyph table of a bitmap font, byte for byte (little-endian). The ".bindump" cache next to a
// font description holds exactly this image, which is used in place, so the layout is a file format:
//   0   u32 magic "FNT" and version byte 2
//   4   u32 total size in bytes, equal to the file size
//   8   i32 pixel height, space advance, line gap, symbol gap, baseline
//   28  i32 padding left, right, top, bottom
//   44  u32 glyph count n
//   48  n glyph records of 36 bytes, sorted by code ascending
//   ..  4-byte kerning pairs, grouped by glyph in glyph order, each group sorted by preceding code

namespace hx::graphics
{
inline constexpr std::uint32_t kFontImageMagic = 0x02544E46;

struct FontImageHeader
{
    std::uint32_t magic;
    std::uint32_t totalSize;
    std::int32_t pixelHeight;
    std::int32_t spaceAdvance;
    std::int32_t lineGap;
    std::int32_t symbolGap; // added after every glyph
    std::int32_t baseline;
    std::int32_t paddingLeft;
    std::int32_t paddingRight;
    std::int32_t paddingTop;
    std::int32_t paddingBottom;
    std::uint32_t glyphCount;
};

struct FontGlyph
{
    std::uint16_t code; // one UTF-16 unit
    std::uint8_t advance;
    std::uint8_t topOffset; // from the line top to the glyph's top
    std::int16_t x;         // texels
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    float uvLeft;
    float uvTop;
    float uvRight;
    float uvBottom;
    std::uint32_t pairCount;
    std::uint32_t pairOffset; // of the first pair, from the start of the image
};

// An adjustment that applies when `preceding` directly precedes the glyph.
struct FontKerningPair
{
    std::uint16_t preceding;
    std::int16_t adjustment;
};

static_assert(sizeof(FontImageHeader) == 48);
static_assert(sizeof(FontGlyph) == 36);
static_assert(sizeof(FontKerningPair) == 4);

inline constexpr std::uint16_t kSpaceCode = 0x20;
inline constexpr std::uint16_t kNewlineCode = 0x0A;

// Whether bytes hold a whole, consistent image: magic, stored size equal to size, the glyph records
// inside the bytes and in strictly ascending code order, every glyph's pairs inside the pair area and
// in strictly ascending preceding order. Nothing behind a failed check is read; reason says what
// failed. Records may be read in place only from a 4-byte aligned start.
bool IsValidFontImage(const std::uint8_t* bytes, std::size_t size, std::string* reason = nullptr);

// Builds the image of a font description XML document, texture coordinates over a texture of
// textureWidth x textureHeight texels. False (with a log line naming nameForLog) for a document that
// cannot be read. Shared with the content baker, so a cache is what the engine itself would build.
bool BuildFontImage(const char* xml, std::size_t size, std::uint32_t textureWidth,
                    std::uint32_t textureHeight, std::vector<std::uint8_t>& image,
                    std::string_view nameForLog);
} // namespace hx::graphics
