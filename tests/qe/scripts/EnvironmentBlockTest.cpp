/*
 * Checks an environment block, which runs a command list when its object is clicked with a
 * matching item. A click picks the first list for the held item; when its tree ends the block
 * fires its outputs and can be used again. Unblock and block inputs open and close it, and a
 * separate blocked bit set through Block and Unblock also refuses clicks. The fixture builds the
 * same two blocks for each test: "well" for choosing and running lists, "gate" for the inputs and
 * saved state.
 */
#include "qe/scripts/EnvironmentBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
// The order of the well's lists matters. The empty coin list stands before the one tagged "coin
// again" and hides it, and the stone list holds a command that no tree can be made from. The gate
// has both kinds of inputs, so it starts closed.
const char* const kScripts = R"(
<action_block id="unlock" guid="U1" object="-"/>
<action_block id="lock" guid="B1" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="E1"/></condition_inputs></action_block>
<environment_block id="well" guid="E1" object="well">
  <commands active_object="bucket"><probe frames="2" tag="bucket"/></commands>
  <commands active_object="coin"/>
  <commands active_object="coin"><probe frames="0" tag="coin again"/></commands>
  <commands active_object="stone"><unknown/></commands>
  <commands active_object=""><probe frames="0" tag="bare"/></commands>
</environment_block>
<environment_block id="gate" guid="E2" object="gate">
  <unblock_inputs><i guid="U1"/></unblock_inputs>
  <block_inputs><i guid="B1"/></block_inputs>
  <commands active_object="key"><probe frames="0" tag="key"/></commands>
</environment_block>
)";

class EnvironmentBlockTest : public test::BlockWorldTest
{
protected:
    void SetUp() override { Build(kScripts); }
    CEnvironmentBlock& Well() { return W().Get<CEnvironmentBlock>("well"); }
    CEnvironmentBlock& Gate() { return W().Get<CEnvironmentBlock>("gate"); }
    int Fired() { return W().Counter("after").inputs; }
};

TEST_F(EnvironmentBlockTest, FirstMatchingListRunsAtEveryUse)
{
    struct Case
    {
        const char* item;
        bool taken;
        std::vector<std::string> log;
        int fired;
    };
    // A list without commands counts as a tree that finished at once, and is the first for coin.
    const Case cases[] = {
        {"coin", true, {}, 1},
        {"", true, {"bare"}, 1},
        {"stone", true, {"<none>"}, 0},
        {"apple", false, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        W().host.log.clear();
        // The counter keeps growing over the cases, so each one compares the difference.
        const int before = Fired();
        EXPECT_EQ(Well().ClickWithItem(W().Object("well"), c.item), c.taken);
        std::vector<std::string> log = W().host.log;
        // The marker stands for a list that was taken but produced no tree. Such a use logs
        // nothing, like coin, but it also fires nothing, whereas the empty coin list counts as
        // finished and fires once.
        if (c.log == std::vector<std::string>{"<none>"})
            EXPECT_TRUE(log.empty()) << "an unknown command makes no tree";
        else
            EXPECT_EQ(log, c.log);
        EXPECT_EQ(Fired() - before, c.fired);
        EXPECT_EQ(W().host.pending, 0);
        EXPECT_FALSE(Well().IsRunning());
    }
    EXPECT_FALSE(Well().ClickWithItem(W().Object("gate"), "coin")) << "another object";
    EXPECT_TRUE(Well().ClickWithItem(W().Object("well"), nullptr)) << "nothing held matches the empty item";
}

TEST_F(EnvironmentBlockTest, LastingTreeIsCountedAndFiresEachTimeItEnds)
{
    for (int use = 1; use <= 2; ++use)
    {
        ASSERT_TRUE(Well().ClickWithItem(W().Object("well"), "bucket"));
        EXPECT_EQ(W().host.pending, 1);
        EXPECT_FALSE(Well().ClickWithItem(W().Object("well"), "coin")) << "busy with the bucket";
        // The probe lasts 2 frames: after the first update the tree still runs and nothing has
        // fired, and the second one ends it, takes the pending count back to 0 and fires.
        Well().Update();
        EXPECT_EQ(Fired(), use - 1);
        Well().Update();
        EXPECT_EQ(W().host.pending, 0);
        EXPECT_EQ(Fired(), use);
        EXPECT_EQ(Well().GetState(), CEnvironmentBlock::kOutputsFired) << "never done, but fired for a load";
    }
}

TEST_F(EnvironmentBlockTest, ClosedUntilUnblockedAndBlockedByGroups)
{
    EXPECT_EQ(Gate().GetState(), CEnvironmentBlock::kClosed);
    EXPECT_FALSE(Gate().ClickWithItem(W().Object("gate"), "key"));
    W().Fire("unlock");
    EXPECT_EQ(Gate().GetState(), 0);
    // The blocked bit is separate from the closed one: the gate is open at this point and still
    // refuses the key until Unblock.
    Gate().Block();
    EXPECT_FALSE(Gate().ClickWithItem(W().Object("gate"), "key"));
    Gate().Unblock();
    EXPECT_TRUE(Gate().ClickWithItem(W().Object("gate"), "key"));
    // Closing adds kClosed and leaves kOutputsFired, which was set when the key was used just
    // before.
    W().Fire("lock");
    EXPECT_EQ(Gate().GetState(), CEnvironmentBlock::kClosed | CEnvironmentBlock::kOutputsFired);
    W().Fire("unlock");
    EXPECT_EQ(Gate().GetState(), CEnvironmentBlock::kOutputsFired)
        << "emptied sets act again on the same sources";

    // A silent input puts something in the unblock set without opening the gate, so the reset has
    // a set to empty.
    W().Fire("unlock", true);
    Gate().Reset();
    EXPECT_EQ(Gate().GetState(), CEnvironmentBlock::kClosed) << "a reset empties the sets and closes it";
    Well().Reset();
    EXPECT_EQ(Well().GetState(), 0) << "without unblock inputs it stays open";

    Gate().Block();
    // The gate is both closed and blocked when saved, and the rebuilt one starts merely closed, so
    // the blocked bit has to come out of the saved data.
    const std::vector<std::uint8_t> saved = W().Save();
    Renew();
    Build(kScripts);
    W().Load(saved);
    EXPECT_EQ(Gate().GetState(), CEnvironmentBlock::kClosed | CEnvironmentBlock::kBlocked);
    EXPECT_EQ(W().Counter("after").silentInputs, 0);
}
} // namespace
} // namespace qe::scripts
