/*
 * Checks when a CAutoActionBlock starts its tree by itself and when it must not. The tests use the
 * shared block world: Refresh starts a block that is ready, Update advances its tree, and
 * completion fires into the counter block "after". The host's log shows which trees were made and
 * in what order.
 */
#include "qe/scripts/AutoActionBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
// The action blocks become counters in this world: "u1" and "u2" are only fired as sources, and
// "after" listens to all four automatic blocks. "wait" alone has unblock inputs.
const char* const kScripts = R"(
<action_block id="u1" guid="U1" object="-"/>
<action_block id="u2" guid="U2" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="A1"/><i guid="A2"/><i guid="A3"/><i guid="A4"/></condition_inputs></action_block>
<auto_action_block id="intro" guid="A1"><commands><probe frames="2" tag="intro"/></commands></auto_action_block>
<auto_action_block id="wait" guid="A2">
  <commands><probe frames="0" tag="wait"/></commands>
  <unblock_inputs><i guid="U1"/><i guid="U2"/></unblock_inputs>
</auto_action_block>
<auto_action_block id="bare" guid="A3"/>
<auto_action_block id="broken" guid="A4"><commands><unknown/></commands></auto_action_block>
)";

class AutoActionBlockTest : public test::BlockWorldTest
{
protected:
    void SetUp() override { Build(kScripts); }
    CAutoActionBlock& Block(const char* id) { return W().Get<CAutoActionBlock>(id); }
    // Counts only inputs that were not silent; those fired by a load are counted apart.
    int Fired() { return W().Counter("after").inputs; }
};

TEST_F(AutoActionBlockTest, RunsAtTheFirstTickWithoutUnblockInputs)
{
    for (const char* id : {"intro", "wait", "bare", "broken"})
        Block(id).Refresh();
    EXPECT_EQ(W().host.log, (std::vector<std::string>{"intro"}));
    EXPECT_EQ(W().host.pending, 1);
    EXPECT_EQ(Block("bare").GetState(), CAutoActionBlock::kDone) << "no tree: finished at once";
    EXPECT_EQ(Fired(), 1);
    EXPECT_EQ(Block("broken").GetState(), 0) << "a tree that cannot be made leaves it waiting";
    EXPECT_TRUE(Block("broken").IsReady());
    EXPECT_EQ(Block("wait").GetState(), 0);

    // A refresh while the tree runs must not start it again: the two-frame probe is still pending
    // after the first update and ends on the second.
    Block("intro").Refresh();
    Block("intro").Update();
    EXPECT_EQ(W().host.pending, 1);
    Block("intro").Update();
    EXPECT_EQ(W().host.pending, 0);
    EXPECT_EQ(Block("intro").GetState(), CAutoActionBlock::kDone);
    EXPECT_EQ(Fired(), 2);
    Block("intro").Refresh();
    Block("intro").Execute();
    EXPECT_EQ(W().host.log.size(), 1u) << "done blocks never run again";
}

TEST_F(AutoActionBlockTest, RunsWhenItsUnblockInputsAndItsGroupLetIt)
{
    W().Fire("u1");
    EXPECT_TRUE(W().host.log.empty());
    Block("wait").Block();
    W().Fire("u2");
    EXPECT_TRUE(W().host.log.empty()) << "blocked";
    Block("wait").Unblock();
    EXPECT_EQ(W().host.log, (std::vector<std::string>{"wait"}));
    EXPECT_EQ(Block("wait").GetState(), CAutoActionBlock::kDone);
    EXPECT_EQ(W().host.pending, 0);

    Block("wait").Reset();
    EXPECT_EQ(W().host.log.size(), 1u) << "the reset emptied its unblock inputs";
    // The reset emptied the set, so both sources are needed again. Silent inputs complete it
    // without starting anything, and the tree waits for the next Refresh.
    W().Fire("u1", true);
    W().Fire("u2", true);
    EXPECT_EQ(W().host.log.size(), 1u) << "silent inputs only fill the set";
    Block("wait").Refresh();
    EXPECT_EQ(W().host.log.size(), 2u);

    // The log already holds two "wait" entries, so this start is the third; the reset adds none
    // and the tree stays pending.
    Block("intro").Refresh();
    Block("intro").Reset();
    EXPECT_EQ(W().host.log.size(), 3u) << "reset while running leaves the tree alone";
    EXPECT_EQ(W().host.pending, 1);
}

TEST_F(AutoActionBlockTest, DoneAfterALoadFiresSilentlyAndDoesNotRunAgain)
{
    Block("bare").Refresh();
    Block("wait").Block();
    const std::vector<std::uint8_t> saved = W().Save();
    // Loading goes into a new world built from the same scripts, so the counters start at 0 and
    // show only what the load fired.
    Renew();
    Build(kScripts);
    W().Load(saved);
    EXPECT_EQ(W().Counter("after").silentInputs, 1);
    EXPECT_EQ(W().Counter("after").inputs, 0);
    Block("bare").Refresh();
    EXPECT_EQ(W().Counter("after").inputs, 0);
    EXPECT_EQ(Block("wait").GetState(), CAutoActionBlock::kBlocked);
}
} // namespace
} // namespace qe::scripts
