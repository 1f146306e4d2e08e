#pragma once

// The names every name-lookup benchmark asks for, and the standard-library side they are measured
// against: std::unordered_map keyed by std::string, filled with the same names and asked for the
// same ones in the same order. Every probe is a hit on both sides.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace hx::bench
{
// Paths of the shape content uses, 28 to 33 bytes.
inline std::vector<std::string> MakeLookupNames(int count)
{
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        names.push_back("textures/scene_" + std::to_string(i * 7919 % 100003) + "/layer_" +
                        std::to_string(i % 17) + ".png");
    }
    return names;
}

// The same names in the order they are probed: shuffled, so the work is not one cache line over
// and over, and the same for every table.
inline std::vector<std::string> LookupProbeOrder(const std::vector<std::string>& names)
{
    std::vector<std::string> order = names;
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    return order;
}

// The peer of a table named label: strings built once, hashed by the map on every probe.
inline void RunLookupPeer(benchmark::State& state, const char* label)
{
    const auto names = MakeLookupNames(int(state.range(0)));
    std::unordered_map<std::string, int> map;
    for (std::size_t n = 0; n < names.size(); ++n)
        map.emplace(names[n], int(n));
    const auto probes = LookupProbeOrder(names);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel(std::string(label) + "/peer");
}
} // namespace hx::bench
