#pragma once

#include <cstddef>
#include <cstdint>

namespace hx::sound
{
// The three file services the sound system needs, in one place.
class CSoundFiles
{
public:
    static const uint8_t* Map(const char* path, size_t& size);
    static void Unmap(const uint8_t* data);
    static bool Exists(const char* path);
};
} // namespace hx::sound
