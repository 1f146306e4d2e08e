#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/misc/FixedString.h"

namespace hx::sound
{
// One declared sound, exactly as it lies in "properties/sounds.bindump" (little-endian, no
// padding): used in place from the mapped file, in the host's byte order, which is little-endian on
// every machine this runs on.
static_assert(std::endian::native == std::endian::little, "sound records are read in place");
struct SoundDeclaration
{
    static constexpr std::uint32_t kGroupLoadOnDemand = 1;

    TFixedString<char, 120> file; // lower case, "/" separators
    NameKey id;
    NameKey group;
    float balance = 0.0f;
    float volume = 0.0f;
    std::int32_t priority = 0;
    std::int32_t repeat = 0;
    std::int32_t maxConcurrent = 0; // negative = unlimited, 0 = never
    std::uint32_t groupFlags = 0;
    float delay = 0.0f; // ms between two starts; negative = none
    float speed = 0.0f;
};

static_assert(sizeof(SoundDeclaration) == 352, "the record is 352 bytes in the cache file");
static_assert(alignof(SoundDeclaration) == 4);
// The keys' constructors make the record non-standard-layout in the language's terms; GCC and
// Clang still lay it out plainly (no virtual bases), and these asserts pin that layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(SoundDeclaration, file) == 0);
static_assert(offsetof(SoundDeclaration, id) == 128);
static_assert(offsetof(SoundDeclaration, group) == 224);
static_assert(offsetof(SoundDeclaration, balance) == 320);
static_assert(offsetof(SoundDeclaration, volume) == 324);
static_assert(offsetof(SoundDeclaration, priority) == 328);
static_assert(offsetof(SoundDeclaration, repeat) == 332);
static_assert(offsetof(SoundDeclaration, maxConcurrent) == 336);
static_assert(offsetof(SoundDeclaration, groupFlags) == 340);
static_assert(offsetof(SoundDeclaration, delay) == 344);
static_assert(offsetof(SoundDeclaration, speed) == 348);
#pragma GCC diagnostic pop
} // namespace hx::sound
