/*
 * Checks that CStringPool hands out one stable key per text. Every test goes through the same
 * Instance(), so keys interned by one test are still there for the next; the texts therefore
 * differ from test to test. Equal texts are compared by pointer, while size, packing and cached
 * hash are read from the returned FixedString.
 */
#include "engine/misc/StringPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hx
{
namespace
{
TEST(StringPool, SameTextSamePointer)
{
    CStringPool& pool = CStringPool::Instance();
    FixedString* a = pool.Intern(NameKey("pool:same"));
    FixedString* b = pool.Intern(NameKey("pool:same"));
    FixedString* c = pool.Intern(NameKey("pool:other"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->CompareText(1, "pool:same"), 0);
    // A wide-capacity argument with the same text finds the same key.
    EXPECT_EQ(pool.Intern(PackNameKey("pool:same")), a);
}

TEST(StringPool, PooledKeysAreExactSize)
{
    FixedString* key = CStringPool::Instance().Intern(NameKey("pool:exact"));
    EXPECT_EQ(key->Length(), 10);
    // Capacity counts the terminator: 10 characters need 11. The empty key is the exception, with
    // 2 instead of 1.
    EXPECT_EQ(key->Capacity(), 11);
    EXPECT_EQ(key->TextBytes()[10], 0);

    FixedString* empty = CStringPool::Instance().Intern(NameKey(""));
    EXPECT_EQ(empty->Length(), 0);
    EXPECT_EQ(empty->Capacity(), 2);

    // Consecutive misses are packed back to back in the arena: 8 + length + 1 bytes each.
    FixedString* first = CStringPool::Instance().Intern(NameKey("pool:pack-1"));
    FixedString* second = CStringPool::Instance().Intern(NameKey("pool:pack-22"));
    // For the 11 characters of "pool:pack-1" the distance is 20 bytes. Nothing else may be
    // interned between the two calls, or its key would lie in the gap.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) - reinterpret_cast<std::uintptr_t>(first),
              8u + 11u + 1u);
    EXPECT_EQ(second->Length(), 12) << "a key at an odd address reads correctly";
}

TEST(StringPool, HashIsCopiedFromTheArgument)
{
    NameKey hashed("pool:hashed");
    // The hash has to be computed before Intern, because the pool does not compute one itself: the
    // unhashed key below keeps 0.
    const std::uint16_t h = hashed.UpdateHash();
    EXPECT_EQ(CStringPool::Instance().Intern(hashed)->CachedHash(), h);
    EXPECT_EQ(CStringPool::Instance().Intern(NameKey("pool:unhashed"))->CachedHash(), 0);
}

TEST(StringPool, ManyKeysStayValidAcrossBlocks)
{
    // Enough text to fill more than one 64 KiB block; early keys must stay put and unchanged.
    CStringPool& pool = CStringPool::Instance();
    FixedString* firstKey = pool.Intern(NameKey("pool:many-0"));
    for (int i = 1; i < 4000; ++i)
    {
        // A four-digit key has 34 characters and takes 43 bytes, so the loop adds about 170 KB,
        // well over two blocks.
        pool.Intern(NameKey(("pool:many-" + std::to_string(i) + std::string(20, 'p')).c_str()));
    }
    EXPECT_EQ(firstKey->CompareText(1, "pool:many-0"), 0);
    EXPECT_EQ(pool.Intern(NameKey("pool:many-0")), firstKey);
    NameKey probe(("pool:many-3999" + std::string(20, 'p')).c_str());
    EXPECT_TRUE(probe.Equals(*pool.Intern(probe)));
    EXPECT_TRUE(CStringPool::Less(pool.Intern(NameKey("pool:a")), pool.Intern(NameKey("pool:b"))));
}
} // namespace
} // namespace hx
