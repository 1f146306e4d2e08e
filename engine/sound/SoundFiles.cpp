#include "engine/sound/SoundFiles.h"

#include <map>
#include <mutex>

#include "engine/platform/system/FileMapping.h"

namespace hx::sound
{
namespace
{
std::mutex g_mutex;
std::map<const uint8_t*, platform::FileView> g_views;
} // namespace

const uint8_t* SoundFiles::Map(const char* path, size_t& size)
{
    const platform::FileView view = platform::MapFileReadOnly(path);
    if (!view)
        return nullptr;
    size = view.size;
    std::lock_guard lock(g_mutex);
    g_views.emplace(view.data, view);
    return view.data;
}

void SoundFiles::Unmap(const uint8_t* data)
{
    platform::FileView view;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_views.find(data);
        if (it == g_views.end())
            return;
        view = it->second;
        g_views.erase(it);
    }
    platform::UnmapFileView(view);
}

bool SoundFiles::Exists(const char* path)
{
    const platform::FileView view = platform::MapFileReadOnly(path);
    platform::UnmapFileView(view);
    return static_cast<bool>(view);
}
} // namespace hx::sound
