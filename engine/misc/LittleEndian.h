#pragma once

#include <cstdint>

// Little-endian values at a byte address, whatever the host's byte order and the address's
// alignment; the compiler makes each a plain load or store. No bounds are checked: these are for
// bytes whose extent is already measured (by a CByteReader, or by the whole-file check a cache
// passes before use) and for writing an image the writer sized itself.

namespace hx
{
inline std::uint16_t LoadLittle16(const void* at)
{
    const auto* p = static_cast<const std::uint8_t*>(at);
    return std::uint16_t(p[0] | p[1] << 8);
}

inline std::uint32_t LoadLittle32(const void* at)
{
    const auto* p = static_cast<const std::uint8_t*>(at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void StoreLittle32(void* at, std::uint32_t value)
{
    auto* p = static_cast<std::uint8_t*>(at);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (8 * i));
}
} // namespace hx
