/*
 * Builds legacy PVR files in memory, packs them with LZO1X-1 and carries byte buffers to and from
 * disk. WritePvr puts a 52-byte little-endian header before the pixel data, and PackPvrLzo can
 * take that whole buffer as input. IsPvrFile reads back the header size, tag and data length of
 * unpacked bytes, so a layout change must touch both. WritePvr checks neither the pixel type nor
 * the data size; PvrTopLevelSize gives callers the engine's measure.
 */
#include "tools/pvr/PvrWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <lzo/lzo1x.h>

#include "engine/misc/imagelib/PvrContainer.h"

namespace hx::tools
{

namespace
{
// Least significant byte first on any host: 52 becomes 34 00 00 00 in hex. The vector must already
// reach at + 4, since nothing here grows it.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}
} // namespace

uint32_t PvrBitsPerPixel(uint32_t pixelType)
{
    switch (pixelType)
    {
    case 5:
    case 18:
        return 32;
    case 24:
        return 2;
    case 25:
    case 32:
    case 54:
        return 4;
    case 34:
    case 36:
        return 8;
    // Unknown types land here too, so 16 is no sign that a type is valid.
    default:
        return 16;
    }
}

std::vector<uint8_t> WritePvr(const PvrImage& image)
{
    // Sized once for header and data: growing a 52-byte vector by insert trips GCC 12's
    // -Warray-bounds at -O2.
    std::vector<uint8_t> out(52 + image.m_Data.size(), 0);
    PutU32(out, 0, 52);
    // Height comes before width in this header.
    PutU32(out, 4, image.m_Height);
    PutU32(out, 8, image.m_Width);
    PutU32(out, 12, 0);
    PutU32(out, 16, image.m_PixelType);
    PutU32(out, 20, uint32_t(image.m_Data.size()));
    PutU32(out, 24, image.m_BitsPerPixel);
    std::memcpy(out.data() + 44, "PVR!", 4);
    PutU32(out, 48, 1);
    std::copy(image.m_Data.begin(), image.m_Data.end(), out.begin() + 52);
    return out;
}

std::vector<uint8_t> PackPvrLzo(const std::vector<uint8_t>& pvrFile)
{
    if (lzo_init() != LZO_E_OK)
        return {};
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // LZO's documented worst case for incompressible input.
    std::vector<uint8_t> out(pvrFile.size() + pvrFile.size() / 16 + 64 + 3 + 8);
    lzo_uint packed = 0;
    if (lzo1x_1_compress(pvrFile.data(), pvrFile.size(), out.data(), &packed, work.data()) != LZO_E_OK)
        return {};
    // Cuts the worst-case slack but keeps 8 bytes for the trailer. Even empty input therefore
    // gives a non-empty result, and an empty vector means failure.
    out.resize(packed + 8);
    for (int i = 0; i < 4; ++i)
        out[packed + i] = 0;
    PutU32(out, packed + 4, uint32_t(pvrFile.size()));
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes and can fail after a full fwrite; it comes first so that a
    // short write still closes the file.
    return std::fclose(file) == 0 && ok;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    // fread returns 0 at the end and on error alike, so the stream is asked before it closes.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool IsKnownPvrPixelType(uint32_t pixelType)
{
    return PvrPixelTypeToFormat(pixelType) != 0;
}

uint64_t PvrTopLevelSize(uint32_t width, uint32_t height, uint32_t pixelType)
{
    // The engine's own measure, which its upload holds the data to.
    if (width == 0 || height == 0 || width > kMaxPvrSide || height > kMaxPvrSide ||
        !IsKnownPvrPixelType(pixelType))
        return 0;
    return FormatLevelSize(PvrPixelTypeToFormat(pixelType), width, height);
}

bool IsPvrFile(const std::vector<uint8_t>& bytes, std::string& why)
{
    const auto u32 = [&](size_t at)
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // This test must come first: it keeps the header reads in bounds and size - 52 from wrapping.
    // Extra bytes pass: a 100-byte file claiming 16 has 48 behind its header.
    if (bytes.size() < 52)
        why = "shorter than a PVR header (52 bytes)";
    else if (u32(0) != 52 || std::memcmp(bytes.data() + 44, "PVR!", 4) != 0)
        why = "not a PVR file (no 52-byte header tagged \"PVR!\")";
    else if (u32(20) > bytes.size() - 52)
        why = "its header claims " + std::to_string(u32(20)) + " bytes of data, the file holds " +
              std::to_string(bytes.size() - 52);
    else
        return true;
    return false;
}

} // namespace hx::tools
