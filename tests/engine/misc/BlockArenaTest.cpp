/*
 * Checks an arena that packs requests unaligned into chained blocks, where 8 bytes of each block
 * are unavailable to callers and a request that can never fit gets null.
 */
#include "engine/misc/BlockArena.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hx
{
namespace
{
TEST(BlockArena, BoundariesOfOneBlock)
{
    CBlockArena arena;
    EXPECT_EQ(arena.Allocate(256, 249), nullptr) << "more than block size - 8 never fits";
    EXPECT_TRUE(arena.Empty());
    void* whole = arena.Allocate(256, 248);
    ASSERT_NE(whole, nullptr);
    std::memset(whole, 0xAB, 248); // the whole data area is usable (ASan checks it)
    void* next = arena.Allocate(256, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, whole);
}

TEST(BlockArena, PacksBackToBackAndReusesEarlierRoom)
{
    CBlockArena arena;
    auto* a = static_cast<unsigned char*>(arena.Allocate(64, 10));
    auto* b = static_cast<unsigned char*>(arena.Allocate(64, 3));
    EXPECT_EQ(b, a + 10) << "no alignment padding";
    auto* big = static_cast<unsigned char*>(arena.Allocate(64, 50)); // only 43 left: new block
    ASSERT_NE(big, nullptr);
    // The first block's data area is 64 - 8 = 56 bytes, so the new block must lie wholly outside
    // it.
    EXPECT_TRUE(big < a || big >= a + 56);
    auto* c = static_cast<unsigned char*>(arena.Allocate(64, 5)); // first block still has room
    EXPECT_EQ(c, a + 13);
    // A zero-byte request returns the current free position, 13 + 5 = 18, not null.
    EXPECT_EQ(arena.Allocate(64, 0), a + 18);
}

TEST(BlockArena, FreeAllEmptiesTheChain)
{
    CBlockArena arena;
    for (int i = 0; i < 10; ++i)
    {
        // Each block holds 24 bytes, so a second 20 never fits and every pass adds a block.
        ASSERT_NE(arena.Allocate(32, 20), nullptr);
    }
    arena.FreeAll();
    EXPECT_TRUE(arena.Empty());
    EXPECT_NE(arena.Allocate(32, 24), nullptr) << "usable again after FreeAll";
}

TEST(BlockArena, ProcessArenaServesPoolSizedRequests)
{
    // 65528 is 65536 - 8, the same 8-byte reserve as above.
    EXPECT_NE(ArenaAlloc(65528), nullptr);
    EXPECT_EQ(ArenaAlloc(65529), nullptr);
}
} // namespace
} // namespace hx
