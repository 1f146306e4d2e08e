#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hx::test
{
// Names for lookup tables that are hard on a hash index: pairs of different texts with the same
// 16-bit key hash and the same length, texts that differ only in their last byte, a one-letter and
// a long name, and ordinary names around them. Unique and in no particular order.
inline std::vector<std::string> HardLookupNames(int plain, int collidingPairs)
{
    std::vector<std::string> names;
    for (int i = 0; i < plain; ++i)
        names.push_back("scene_" + std::to_string(i * 7919 % 100003) + "/layer_" + std::to_string(i % 17));
    std::map<std::uint16_t, std::string> byHash;
    int pairs = 0;
    for (int i = 0; pairs < collidingPairs; ++i)
    {
        const std::string name = "hash_" + std::to_string(100000 + i);
        const std::uint16_t hash = FixedString::ComputeHash(name.data(), name.size());
        auto [at, fresh] = byHash.try_emplace(hash, name);
        if (!fresh && at->second.size() == name.size())
        {
            names.push_back(at->second);
            names.push_back(name);
            byHash.erase(at);
            ++pairs;
        }
    }
    for (char c : std::string("abcxyz"))
        names.push_back(std::string("tail_same_prefix_") + c);
    names.push_back("q");
    names.push_back(std::string(80, 'w'));
    return names;
}

// Texts that are in no table made from names: before, between and behind them, a prefix and an
// extension of one, and texts of the same length and 16-bit hash as a name they are not.
inline std::vector<std::string> MissingLookupNames(const std::vector<std::string>& names)
{
    std::vector<std::string> misses = {"",
                                       "0",
                                       "hash_",
                                       "hash_99999",
                                       "scene_0/layer_",
                                       "scene_0/layer_00",
                                       "tail_same_prefix_d",
                                       "tail_same_prefix_",
                                       "r",
                                       "~",
                                       std::string(81, 'w')};
    std::map<std::uint16_t, std::size_t> lengthByHash;
    for (const std::string& name : names)
        lengthByHash[FixedString::ComputeHash(name.data(), name.size())] = name.size();
    int found = 0;
    for (int i = 0; found < 4 && i < 1000000; ++i)
    {
        const std::string text = "miss_" + std::to_string(100000 + i);
        const auto at = lengthByHash.find(FixedString::ComputeHash(text.data(), text.size()));
        if (at != lengthByHash.end() && at->second == text.size())
        {
            misses.push_back(text);
            ++found;
        }
    }
    return misses;
}
} // namespace hx::test
