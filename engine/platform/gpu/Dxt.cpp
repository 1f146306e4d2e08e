/*
 * Turns block-compressed textures and single uncompressed pixels into 0xAARRGGBB values on the
 * CPU. DecodeDxt checks the sizes, then takes one 4x4 block at a time: the colour half fills 16
 * texels, and for the 16-byte formats an alpha step then replaces their top byte. That order
 * matters, because the colour step writes the whole texel.
 */
#include "engine/platform/gpu/Dxt.h"

#include "engine/misc/LittleEndian.h"

namespace hx::platform::gpu
{
namespace
{

uint32_t Expand565(uint16_t c)
{
    uint32_t r = (c >> 11) & 31;
    uint32_t g = (c >> 5) & 63;
    uint32_t b = c & 31;
    // The top bits are repeated at the bottom so the full range is reached: 31 becomes 255 and 16
    // becomes 132.
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        uint32_t ca = (a >> shift) & 255;
        uint32_t cb = (b >> shift) & 255;
        out |= ((ca * wa + cb * wb) / div) << shift;
    }
    return out;
}

// Colour half of a block: 16 texels as 0x00RRGGBB plus an alpha of 0 or 255 (3-colour mode of
// the first format only).
void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint32_t* texels)
{
    uint16_t c0 = LoadLittle16(block);
    uint16_t c1 = LoadLittle16(block + 2);
    uint32_t palette[4];
    palette[0] = Expand565(c0) | 0xFF000000u;
    palette[1] = Expand565(c1) | 0xFF000000u;
    // The order of the two stored colours selects the mode. With c0 <= c1 in the first format,
    // entry 2 is the midpoint and entry 3 is transparent black.
    if (c0 > c1 || !allowTransparent)
    {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xFF000000u;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xFF000000u;
    }
    else
    {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xFF000000u;
        palette[3] = 0;
    }
    uint32_t indices = LoadLittle32(block + 4);
    for (int i = 0; i < 16; ++i)
    {
        texels[i] = palette[(indices >> (2 * i)) & 3];
    }
}

void ApplyExplicitAlpha(const uint8_t* block, uint32_t* texels)
{
    for (int i = 0; i < 16; ++i)
    {
        uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        // Times 17 spreads 0..15 over 0..255: 8 becomes 136.
        texels[i] = (texels[i] & 0x00FFFFFFu) | (nibble * 17) << 24;
    }
}

void ApplyInterpolatedAlpha(const uint8_t* block, uint32_t* texels)
{
    uint32_t a0 = block[0];
    uint32_t a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    // A larger first value gives six steps between the ends: 255 and 0 make entry 2 equal 6 * 255
    // / 7 = 218. Otherwise there are four steps plus fixed 0 and 255.
    if (a0 > a1)
    {
        for (uint32_t i = 1; i < 7; ++i)
        {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    }
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
        {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    // All 48 index bits go into one integer because a 3-bit index can straddle two bytes.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
    {
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        texels[i] = (texels[i] & 0x00FFFFFFu) | palette[(bits >> (3 * i)) & 7] << 24;
    }
}

} // namespace

bool DecodeDxt(Format format, const uint8_t* blocks, size_t bytes, uint32_t pitch, uint32_t width,
               uint32_t height, uint32_t* out)
{
    uint32_t blockBytes = format == Format::Dxt1 ? 8 : 16;
    if (!IsBlockCompressed(format) || width % 4 != 0 || height % 4 != 0)
    {
        return false;
    }
    uint32_t blockRows = height / 4;
    uint32_t blockCols = width / 4;
    // The last block row needs only its blocks, not a full pitch: 8x8 Dxt1 at pitch 32 needs 32 +
    // 16 = 48 bytes. Zero rows are refused first, since blockRows - 1 would wrap.
    if (blockRows == 0 || pitch < blockCols * blockBytes ||
        bytes < size_t(pitch) * (blockRows - 1) + blockCols * blockBytes)
    {
        return false;
    }
    uint32_t texels[16];
    for (uint32_t by = 0; by < blockRows; ++by)
    {
        for (uint32_t bx = 0; bx < blockCols; ++bx)
        {
            const uint8_t* block = blocks + size_t(by) * pitch + size_t(bx) * blockBytes;
            if (format == Format::Dxt1)
            {
                DecodeColorBlock(block, true, texels);
            }
            else
            {
                DecodeColorBlock(block + 8, false, texels);
                if (format == Format::Dxt3)
                {
                    ApplyExplicitAlpha(block, texels);
                }
                else
                {
                    ApplyInterpolatedAlpha(block, texels);
                }
            }
            for (uint32_t i = 0; i < 16; ++i)
            {
                // The output has no row padding; texel 6 of a block lands in its row 1, column 2.
                out[size_t(by * 4 + i / 4) * width + bx * 4 + i % 4] = texels[i];
            }
        }
    }
    return true;
}

uint32_t ExpandPixel(Format format, const uint8_t* p)
{
    auto widen = [](uint32_t v, int bits)
    { return bits == 4 ? v * 17 : (v << (8 - bits)) | (v >> (2 * bits - 8)); };
    // Read before the format is known, so the pointer must have two readable bytes whatever the
    // format.
    uint16_t v16 = LoadLittle16(p);
    switch (format)
    {
    case Format::A8R8G8B8:
        return LoadLittle32(p);
    case Format::X8R8G8B8:
        return p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
    case Format::A4R4G4B4:
        return widen(v16 >> 12, 4) << 24 | widen((v16 >> 8) & 15, 4) << 16 | widen((v16 >> 4) & 15, 4) << 8 |
               widen(v16 & 15, 4);
    case Format::R5G6B5:
        return 0xFF000000u | Expand565(v16);
    case Format::A1R5G5B5:
        return ((v16 & 0x8000) ? 0xFF000000u : 0) | widen((v16 >> 10) & 31, 5) << 16 |
               widen((v16 >> 5) & 31, 5) << 8 | widen(v16 & 31, 5);
    default:
        return 0;
    }
}

} // namespace hx::platform::gpu
