#include "engine/misc/IdIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
using hx::CIdIndex;

// The reference: the first record not below id, in a table sorted by id, as the string table has it.
std::uint32_t Search(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    std::size_t lo = 0;
    std::size_t hi = ids.size();
    while (lo < hi)
    {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (ids[mid] < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < ids.size() && ids[lo] == id ? std::uint32_t(lo) : CIdIndex::kNone;
}

CIdIndex IndexOf(const std::vector<std::int32_t>& ids)
{
    CIdIndex index;
    index.Build(
        std::uint32_t(ids.size()), [&ids](std::uint32_t i) { return ids[i]; },
        [&ids](std::int32_t id) { return Search(ids, id); });
    return index;
}

struct IdCase
{
    const char* name;
    std::vector<std::int32_t> ids; // sorted
};

// Each table is probed at every id, its neighbours and the ends of the int range: hits, misses between
// and around the ids, duplicates (the first wins) and ranges that pick the direct array or the hash.
TEST(IdIndex, AnswersAsTheBinarySearch)
{
    std::vector<std::int32_t> scattered;
    for (std::int32_t i = 0; i < 300; ++i)
        scattered.push_back(i * 1000003 - 150000000);
    std::vector<std::int32_t> dense;
    for (std::int32_t i = 0; i < 300; ++i)
        dense.push_back(i * 3 + 100);
    const std::vector<IdCase> cases = {
        {"empty", {}},
        {"one", {7}},
        {"dense with gaps", dense},
        {"dense with duplicates", {1, 2, 2, 2, 3, 5, 5, 9}},
        {"negative", {-40, -3, -2, 0, 4}},
        {"scattered", scattered},
        {"int range ends", {INT_MIN, INT_MIN, -1, 0, INT_MAX - 1, INT_MAX}},
        {"colliding homes", {0, 1 << 27, 2 << 27, 3 << 27, 4 << 27, 5 << 27, 6 << 27, 7 << 27}},
    };
    for (const IdCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CIdIndex index = IndexOf(c.ids);
        std::vector<std::int32_t> probes = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
        for (const std::int32_t id : c.ids)
        {
            probes.push_back(id);
            if (id > INT_MIN)
                probes.push_back(id - 1);
            if (id < INT_MAX)
                probes.push_back(id + 1);
        }
        for (const std::int32_t id : probes)
            EXPECT_EQ(index.Find(id), Search(c.ids, id)) << id;
    }
}

// Records the reference cannot reach (a table out of order) stay unreachable through the index.
TEST(IdIndex, KeepsWhatTheSearchMissesMissing)
{
    const std::vector<std::int32_t> unsorted = {10, 30, 20, 40, 50};
    const CIdIndex index = IndexOf(unsorted);
    for (const std::int32_t id : unsorted)
        EXPECT_EQ(index.Find(id), Search(unsorted, id)) << id;
    ASSERT_EQ(Search(unsorted, 20), CIdIndex::kNone); // the fixture does hide one
    EXPECT_EQ(index.Find(20), CIdIndex::kNone);
}

TEST(IdIndex, ClearedIndexFindsNothing)
{
    CIdIndex index = IndexOf({1, 2, 3});
    ASSERT_EQ(index.Find(2), 1u);
    index.Clear();
    EXPECT_EQ(index.Find(2), CIdIndex::kNone);
}
} // namespace
