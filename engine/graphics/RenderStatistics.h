#pragma once

#include "engine/misc/FixedString.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace hx
{

// Frame-by-frame counts of rasterized pixels and fetched texels, in total and per named source,
// kept for the last 32 frames (entry 0 is the current frame). Main thread only.
class CRenderStatistics
{
public:
    static constexpr size_t kHistory = 32;
    using History = std::array<float, kHistory>;

    // Created on first use, destroyed at process exit.
    static CRenderStatistics& Instance();

    CRenderStatistics();

    void AddRasterizedPixels(const FixedString& name, float value, unsigned count);
    void AddFetchedTexels(const FixedString& name, float value, unsigned count);
    // Every history moves one frame back; the current frame starts at 0.
    void NextFrame();

    const History& GetRasterizedPixels() const { return m_RasterizedPixels; }
    const History& GetFetchedTexels() const { return m_FetchedTexels; }
    // Null for a name never sampled.
    const History* FindRasterizedPixels(const std::string& name) const;
    const History* FindFetchedTexels(const std::string& name) const;

private:
    using NamedHistories = std::map<std::string, History>;
    struct LastEntry
    {
        std::string name;
        History* history = nullptr;
    };
    static History& Lookup(NamedHistories& map, LastEntry& last, const FixedString& name);

    History m_RasterizedPixels{};
    History m_FetchedTexels{};
    NamedHistories m_RasterizedByName;
    NamedHistories m_FetchedByName;
    LastEntry m_LastRasterized;
    LastEntry m_LastFetched;
};

} // namespace hx
