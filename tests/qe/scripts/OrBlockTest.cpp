/*
 * Checks that COrBlock fires its output at the first input to arrive and then stays quiet until it
 * is reset. Three action blocks feed it, and "after" lists it as a condition input, so that
 * block's counters show what was passed on. Inputs are fired loudly or silently, with the block
 * open or blocked, and a save is loaded into a rebuilt world.
 */
#include "qe/scripts/OrBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
const char* const kScripts = R"(
<action_block id="a" guid="I1" object="-"/>
<action_block id="b" guid="I2" object="-"/>
<action_block id="c" guid="I3" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="O1"/></condition_inputs></action_block>
<or_block id="any" guid="O1"><inputs><i guid="I1"/><i guid="I2"/><i guid="I3"/></inputs></or_block>
)";

class OrBlockTest : public test::BlockWorldTest
{
protected:
    void SetUp() override { Build(kScripts); }
    COrBlock& Any() { return W().Get<COrBlock>("any"); }
    // Counts loud inputs; silent ones have a counter of their own, silentInputs.
    int Fired() { return W().Counter("after").inputs; }
};

TEST_F(OrBlockTest, FiresOnceAtTheFirstInput)
{
    EXPECT_TRUE(Any().IsInputFrom(W().Get("c")));
    EXPECT_FALSE(Any().IsInputFrom(W().Get("after")));
    W().Fire("b");
    EXPECT_EQ(Fired(), 1);
    EXPECT_EQ(Any().GetState(), COrBlock::kDone | COrBlock::kArrived);
    W().Fire("a");
    W().Fire("c");
    Any().Refresh();
    EXPECT_EQ(Fired(), 1);
    Any().Reset();
    EXPECT_EQ(Any().GetState(), 0);
    W().Fire("c");
    EXPECT_EQ(Fired(), 2) << "a reset makes it wait again";
}

// An input that cannot be passed on at once is remembered as kArrived, and the next Refresh or
// Unblock that finds the block open fires it exactly once.
TEST_F(OrBlockTest, InputWhileBlockedOrSilentFiresLater)
{
    struct Case
    {
        const char* name;
        bool block;
        bool silent;
    };
    const Case cases[] = {{"blocked, then unblocked", true, false}, {"silent, then refreshed", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renew();
        Build(kScripts);
        if (c.block)
            Any().Block();
        W().Fire("a", c.silent);
        EXPECT_EQ(Fired(), 0);
        EXPECT_EQ(Any().GetState() & COrBlock::kArrived, COrBlock::kArrived);
        if (c.block)
        {
            Any().Refresh();
            EXPECT_EQ(Fired(), 0) << "still blocked";
            Any().Unblock();
        }
        else
            Any().Refresh();
        EXPECT_EQ(Fired(), 1);
        Any().Unblock();
        Any().Refresh();
        EXPECT_EQ(Fired(), 1);
    }
}

// Reset clears progress but not kBlocked. Loading a done block repeats its firing silently, so
// "after" counts one silent input and no loud one.
TEST_F(OrBlockTest, BlockedResetKeepsTheBlockAndLoadFiresDoneSilently)
{
    Any().Block();
    Any().Reset();
    EXPECT_EQ(Any().GetState(), COrBlock::kBlocked);
    Any().Unblock();
    W().Fire("a");
    const std::vector<std::uint8_t> saved = W().Save();
    Renew();
    Build(kScripts);
    W().Load(saved);
    EXPECT_EQ(Any().GetState(), COrBlock::kDone | COrBlock::kArrived);
    EXPECT_EQ(W().Counter("after").silentInputs, 1);
    EXPECT_EQ(Fired(), 0);
}
} // namespace
} // namespace qe::scripts
