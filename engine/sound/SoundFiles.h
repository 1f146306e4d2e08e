#pragma once

#include <cstddef>
#include <cstdint>

namespace hx::sound
{
// The three file services the sound system needs, through the pack file system (packs first,
// then loose files). Main thread only, like the file system itself.
class CSoundFiles
{
public:
    static const uint8_t* Map(const char* path, size_t& size);
    static void Unmap(const uint8_t* data);
    static bool Exists(const char* path);
};
} // namespace hx::sound
