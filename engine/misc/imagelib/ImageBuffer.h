#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hx
{

// One decoded picture: rows from the top, each pixel the little-endian value 0xAARRGGBB (bytes B, G, R,
// A in memory), the layout the A8R8G8B8 texture format takes without conversion.
struct ImageBuffer
{
    ImageBuffer() = default;
    ~ImageBuffer() = default;
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // Replaces the pixels by width x height zeroed ones; false (and empty) when the size is refused.
    // Storage already held is reused when it is large enough, so a buffer kept between pictures is
    // not faulted in again for each.
    bool Allocate(uint32_t width, uint32_t height);
    // The same without the zeroing, for a decoder that writes every pixel before the buffer is
    // used (and clears it when it fails).
    bool AllocateUnfilled(uint32_t width, uint32_t height);
    // Gives the storage back as well.
    void Clear();

    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::unique_ptr<uint32_t[]> m_Pixels;

private:
    bool Reserve(uint32_t width, uint32_t height, bool zeroed);

    size_t m_Capacity = 0; // pixels m_Pixels holds, at least m_Width x m_Height
};

namespace misc::imagelib
{
// Largest side any decoder accepts. It keeps width x height x 4 far inside size_t and inside what a
// texture can be, so a forged header cannot make an allocation wrap or explode.
inline constexpr uint32_t kMaxImageSide = 8192;
} // namespace misc::imagelib

} // namespace hx
