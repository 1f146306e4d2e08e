#pragma once

#include "engine/misc/imagelib/ImageBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hx::tools
{

// Writes legacy PVR containers and their LZO1X-packed form, for fixtures and for content made outside
// the engine. Pixel data goes in as it will be uploaded: the writer never converts it.
struct PvrImage
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_PixelType = 5; // the low byte of the pixel format flags; 5 is ARGB 8888
    uint32_t m_BitsPerPixel = 32;
    std::vector<uint8_t> m_Data; // top level only
};

std::vector<uint8_t> WritePvr(const PvrImage& image);

// The whole PVR file packed with LZO1X-1, then 4 zero bytes and the u32 unpacked size.
std::vector<uint8_t> PackPvrLzo(const std::vector<uint8_t>& pvrFile);

// Bits per pixel the writer records for a pixel type (informational in the header).
uint32_t PvrBitsPerPixel(uint32_t pixelType);

// Whether the engine maps the pixel type to a texture format (0 to 2, 5, 16 to 19, 24, 25, 32, 34,
// 36, 54); any other type could never be loaded.
bool IsKnownPvrPixelType(uint32_t pixelType);

// The largest width or height the engine reads.
constexpr uint32_t kMaxPvrSide = misc::imagelib::kMaxImageSide;

// Bytes of the top level of a width x height image of a known pixel type, as the engine measures it
// before upload: packed rows for the plain types, whole 4 x 4 blocks for the compressed ones. 0 for
// an unknown type or a side outside 1..kMaxPvrSide.
uint64_t PvrTopLevelSize(uint32_t width, uint32_t height, uint32_t pixelType);

// Whether bytes hold a PVR file this writer could have made: the 52-byte header with its tag and
// a data size that the bytes behind the header cover. False with the reason in why.
bool IsPvrFile(const std::vector<uint8_t>& bytes, std::string& why);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace hx::tools
