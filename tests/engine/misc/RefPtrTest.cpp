/*
 * Checks when RefPtr lets an object die, using the count kept inside CRefCountedObj. Each Probe
 * bumps a counter owned by the test as it is destroyed, so a death can still be seen once the
 * object is gone. Scopes, moves, reassignments and a saturated count drive it.
 */
#include "engine/misc/RefPtr.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hx
{
namespace
{
struct Probe : misc::CRefCountedObj
{
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};

TEST(RefPtr, LastHolderFreesTheObject)
{
    int deaths = 0;
    auto* raw = new Probe(&deaths);
    EXPECT_EQ(raw->RefCount(), 0);
    {
        RefPtr<Probe> a(raw);
        EXPECT_EQ(raw->RefCount(), 1);
        {
            RefPtr<Probe> b = a;
            // Converting to the base type shares the count stored in the object, so a, b and base
            // add up to 3.
            RefPtr<misc::CRefCountedObj> base = b;
            EXPECT_EQ(raw->RefCount(), 3);
        }
        EXPECT_EQ(raw->RefCount(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, MoveResetAndReassign)
{
    int deaths = 0;
    RefPtr<Probe> a(new Probe(&deaths));
    RefPtr<Probe> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->RefCount(), 1);
    RefPtr<Probe>& same = b;
    b = same; // self-assignment keeps the object
    EXPECT_EQ(deaths, 0);
    b = new Probe(&deaths);
    EXPECT_EQ(deaths, 1);
    b.Reset();
    EXPECT_EQ(deaths, 2);
    b.Reset();
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, SaturatedCountNeverFreesEarly)
{
    int deaths = 0;
    auto* raw = new Probe(&deaths);
    std::vector<RefPtr<Probe>> holders;
    for (int i = 0; i < 300; ++i)
    {
        holders.emplace_back(raw);
    }
    EXPECT_EQ(raw->RefCount(), 255);
    // This drops 290 holders, more than the 255 that were counted, and the stuck count must still
    // not reach zero.
    holders.resize(10);
    EXPECT_EQ(deaths, 0) << "with more holders than the count can hold, the object must survive";
    holders.clear();
    EXPECT_EQ(deaths, 0);
    delete raw; // stuck objects are leaked by design; free this one by hand
}
} // namespace
} // namespace hx
