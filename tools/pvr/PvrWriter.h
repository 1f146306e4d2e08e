#pragma once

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

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace hx::tools
