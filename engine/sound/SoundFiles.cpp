#include "engine/sound/SoundFiles.h"

#include "engine/core/PackFileSystem.h"

namespace hx::sound
{
// Sound files and the sound table come from the packs first, then loose files, like every data
// file of the game.
const uint8_t* CSoundFiles::Map(const char* path, size_t& size)
{
    return CPackFileSystem::Instance().MapFile(path, size);
}

void CSoundFiles::Unmap(const uint8_t* data)
{
    CPackFileSystem::Instance().UnmapFile(data);
}

bool CSoundFiles::Exists(const char* path)
{
    return CPackFileSystem::Instance().FileExists(path);
}
} // namespace hx::sound
