#pragma once

#include "engine/misc/FixedString.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// Fields of an object record of the scene data, read in place. The image is checked as a whole
// when it is loaded, so a record handed to an object is complete; these only decode its bytes.
namespace qe::record
{
// Header: id key @0, ctype key @96, object flags @192, guid @196, hint size @204, kind @208.
inline constexpr std::size_t kHeaderSize = 212;
inline constexpr std::size_t kCtypeOffset = 96;
inline constexpr std::size_t kFlagsOffset = 192;
inline constexpr std::size_t kGuidOffset = 196;
inline constexpr std::size_t kHintSizeOffset = 204;
inline constexpr std::size_t kKindOffset = 208;

inline std::uint32_t U32(const std::uint8_t* p, std::size_t offset)
{
    p += offset;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint16_t U16(const std::uint8_t* p, std::size_t offset)
{
    return std::uint16_t(p[offset] | p[offset + 1] << 8);
}
inline float Float(const std::uint8_t* p, std::size_t offset)
{
    return std::bit_cast<float>(U32(p, offset));
}
inline std::uint64_t U64(const std::uint8_t* p, std::size_t offset)
{
    return std::uint64_t(U32(p, offset)) | std::uint64_t(U32(p, offset + 4)) << 32;
}
// Stored keys are byte-aligned by design (alignof(NameKey) == 1).
inline const hx::NameKey& Key(const std::uint8_t* p, std::size_t offset)
{
    return *reinterpret_cast<const hx::NameKey*>(p + offset);
}

inline const hx::NameKey& Id(const std::uint8_t* r)
{
    return Key(r, 0);
}
inline const hx::NameKey& Ctype(const std::uint8_t* r)
{
    return Key(r, kCtypeOffset);
}
inline std::uint32_t ObjectFlags(const std::uint8_t* r)
{
    return U32(r, kFlagsOffset);
}
inline std::uint64_t Guid(const std::uint8_t* r)
{
    return U64(r, kGuidOffset);
}
inline std::uint32_t Kind(const std::uint8_t* r)
{
    return U32(r, kKindOffset);
}
inline const std::uint8_t* Payload(const std::uint8_t* r)
{
    return r + kHeaderSize + U32(r, kHintSizeOffset);
}

// Image payload (132 bytes): image id key, colour 4 x u16, offset, size, angle, flip_h, flip_v.
// Clip payload (140 bytes): clip id key, colour, offset, size, angle, use_alpha, animation bit 0,
// flip_h, flip_v.
inline constexpr std::size_t kColorOffset = 96;
inline constexpr std::size_t kOffsetOffset = 104;
inline constexpr std::size_t kSizeOffset = 112;
inline constexpr std::size_t kAngleOffset = 120;
inline constexpr std::size_t kImageFlipHOffset = 124;
inline constexpr std::size_t kImageFlipVOffset = 128;
inline constexpr std::size_t kClipUseAlphaOffset = 124;
inline constexpr std::size_t kClipAnimationOffset = 128;
inline constexpr std::size_t kClipFlipHOffset = 132;
inline constexpr std::size_t kClipFlipVOffset = 136;
inline constexpr std::size_t kImagePayloadSize = 132;
inline constexpr std::size_t kClipPayloadSize = 140;
} // namespace qe::record
