/*
 * Adds samples into entry 0 of a total history and of a history per name, and shifts all of them
 * together once per frame. The Add methods find the named history through Lookup, which remembers
 * its last hit separately for pixels and texels. NextFrame has to run between frames, otherwise
 * samples of several frames pile up in entry 0.
 */
#include "engine/graphics/RenderStatistics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hx
{
namespace
{

// Copying from the back keeps the overlapping move from overwriting unread entries: 5, 3, 1
// becomes 0, 5, 3, and the oldest value drops out.
void Age(CRenderStatistics::History& history)
{
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = 0.0f;
}

std::string KeyText(const FixedString& name)
{
    return std::string(reinterpret_cast<const char*>(name.TextBytes()), name.Length());
}

} // namespace

namespace
{
// Set when the process-wide instance goes at exit; a later use is a logic error.
struct InstanceGuard
{
    bool destroyed = false;
};
InstanceGuard g_Guard;
} // namespace

CRenderStatistics& CRenderStatistics::Instance()
{
    if (g_Guard.destroyed)
    {
        std::fputs("Dead Reference Detected\n", stderr);
        std::abort();
    }
    struct Holder
    {
        CRenderStatistics statistics;
        ~Holder() { g_Guard.destroyed = true; }
    };
    static Holder holder;
    return holder.statistics;
}

CRenderStatistics::CRenderStatistics() = default;

// The remembered pointer stays valid because std::map never moves its nodes and nothing here
// erases one. Erasing or clearing a map would also require resetting its LastEntry.
CRenderStatistics::History& CRenderStatistics::Lookup(NamedHistories& map, LastEntry& last,
                                                      const FixedString& name)
{
    // A particle system adds many samples under one name in a row: look it up once.
    if (last.history != nullptr && last.name.size() == name.Length() &&
        std::memcmp(last.name.data(), name.TextBytes(), name.Length()) == 0)
    {
        return *last.history;
    }
    auto [it, inserted] = map.try_emplace(KeyText(name));
    if (inserted)
    {
        it->second.fill(0.0f);
    }
    last.name = it->first;
    last.history = &it->second;
    return it->second;
}

void CRenderStatistics::AddRasterizedPixels(const FixedString& name, float value, unsigned count)
{
    // A value of 12.5 with count 4 adds 50 to both the total and the named history.
    float amount = value * float(count);
    m_RasterizedPixels[0] += amount;
    Lookup(m_RasterizedByName, m_LastRasterized, name)[0] += amount;
}

void CRenderStatistics::AddFetchedTexels(const FixedString& name, float value, unsigned count)
{
    float amount = value * float(count);
    m_FetchedTexels[0] += amount;
    Lookup(m_FetchedByName, m_LastFetched, name)[0] += amount;
}

void CRenderStatistics::NextFrame()
{
    Age(m_RasterizedPixels);
    Age(m_FetchedTexels);
    // Names without samples age too, so an index means the same frame in every history.
    for (auto& [name, history] : m_RasterizedByName)
    {
        Age(history);
    }
    for (auto& [name, history] : m_FetchedByName)
    {
        Age(history);
    }
}

// Unlike Lookup, this does not insert the name it is asked for.
const CRenderStatistics::History* CRenderStatistics::FindRasterizedPixels(const std::string& name) const
{
    auto it = m_RasterizedByName.find(name);
    return it == m_RasterizedByName.end() ? nullptr : &it->second;
}

const CRenderStatistics::History* CRenderStatistics::FindFetchedTexels(const std::string& name) const
{
    auto it = m_FetchedByName.find(name);
    return it == m_FetchedByName.end() ? nullptr : &it->second;
}

} // namespace hx
