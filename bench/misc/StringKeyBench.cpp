// Name lookups the way the engine does them (interned keys, sorted fixed-record tables searched
// with the key hash and compare) against the obvious standard-library alternative on the same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/misc/FixedString.h"
#include "engine/misc/StringPool.h"

namespace
{
std::vector<std::string> MakeNames(int count)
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

// The search of every sorted record table: halve on Compare, stop on Equals, one test at lo.
int FindInTable(std::vector<hx::NameKey>& table, hx::NameKey& key)
{
    int lo = 0;
    int hi = int(table.size()) - 1;
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (table[std::size_t(mid)].Equals(key))
        {
            return mid;
        }
        if (table[std::size_t(mid)].Compare(key) < 0)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid - 1;
        }
    }
    return lo >= 0 && table[std::size_t(lo)].Equals(key) ? lo : -1;
}

void BM_StringPoolIntern(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::vector<hx::NameKey> keys(names.begin(), names.end());
    for (auto& key : keys)
    {
        hx::CStringPool::Instance().Intern(key); // steady state: every text already pooled
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(hx::CStringPool::Instance().Intern(keys[i]));
        i = (i + 1) % keys.size();
    }
}

void BM_UnorderedMapIntern(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::unordered_map<std::string, int> pool;
    for (std::size_t n = 0; n < names.size(); ++n)
    {
        pool.emplace(names[n], int(n));
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        // What an interning caller holds is a text; the map has to hash and compare it each time.
        benchmark::DoNotOptimize(pool.try_emplace(names[i], 0).first);
        i = (i + 1) % names.size();
    }
}

void BM_SortedTableLookup(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::vector<hx::NameKey> table(names.begin(), names.end());
    std::sort(table.begin(), table.end(),
              [](const hx::NameKey& a, const hx::NameKey& b) { return a.Compare(b) < 0; });
    for (auto& record : table)
    {
        record.UpdateHash(); // stored tables carry their hashes
    }
    std::vector<hx::NameKey> probes(names.begin(), names.end());
    for (auto& probe : probes)
    {
        probe.UpdateHash(); // readers hash a lookup key once
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindInTable(table, probes[i]));
        i = (i + 1) % probes.size();
    }
}

void BM_UnorderedMapLookup(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::unordered_map<std::string, int> map;
    for (std::size_t n = 0; n < names.size(); ++n)
    {
        map.emplace(names[n], int(n));
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(names[i]));
        i = (i + 1) % names.size();
    }
}
} // namespace

BENCHMARK(BM_StringPoolIntern)->Arg(256)->Arg(4096);
BENCHMARK(BM_UnorderedMapIntern)->Arg(256)->Arg(4096);
BENCHMARK(BM_SortedTableLookup)->Arg(256)->Arg(4096);
BENCHMARK(BM_UnorderedMapLookup)->Arg(256)->Arg(4096);
