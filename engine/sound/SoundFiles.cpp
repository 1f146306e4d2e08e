#include "engine/sound/SoundFiles.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace hx::sound
{
namespace
{
std::mutex g_mutex;
std::map<const uint8_t*, std::vector<uint8_t>> g_views;
} // namespace

const uint8_t* SoundFiles::Map(const char* path, size_t& size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    size = bytes.size();
    std::lock_guard lock(g_mutex);
    const uint8_t* data = bytes.data();
    g_views.emplace(data, std::move(bytes));
    return data;
}

void SoundFiles::Unmap(const uint8_t* data)
{
    std::lock_guard lock(g_mutex);
    g_views.erase(data);
}

bool SoundFiles::Exists(const char* path)
{
    return std::ifstream(path).good();
}
} // namespace hx::sound
