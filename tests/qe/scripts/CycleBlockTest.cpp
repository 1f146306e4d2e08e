#include "qe/scripts/CycleBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
const char* const kScripts = R"(
<action_block id="stop" guid="B1" object="-"/>
<action_block id="go" guid="U1" object="-"/>
<action_block id="lap1" guid="R1" object="-"/>
<action_block id="lap2" guid="R2" object="-"/>
<action_block id="m1" guid="M1" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="C1"/></condition_inputs></action_block>
<cycle id="cycle" guid="C1">
  <block_inputs><i guid="B1"/></block_inputs>
  <loop_blocks><i guid="R1"/><i guid="R2"/></loop_blocks>
  <column><i guid="M1"/><i guid="E1"/></column>
</cycle>
<auto_action_block id="e1" guid="E1"><commands><probe frames="5" tag="e1"/></commands></auto_action_block>
)";

class CycleBlockTest : public test::BlockWorldTest
{
protected:
    CCycleBlock& Cycle(const char* id = "cycle") { return W().Get<CCycleBlock>(id); }
    int Fired() { return W().Counter("after").inputs; }
};

TEST_F(CycleBlockTest, WithoutUnblockInputsItFiresAtTheFirstTickAndAgainOnEveryLoop)
{
    Build(kScripts);
    EXPECT_EQ(Cycle().GetState(), 0);
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 1);
    W().Fire("lap1");
    EXPECT_EQ(W().Counter("m1").resets, 0);
    W().Fire("lap2");
    EXPECT_EQ(W().Counter("m1").resets, 1) << "members reset and outputs fired in the same call";
    EXPECT_EQ(Fired(), 2);
    W().Fire("lap2");
    EXPECT_EQ(Fired(), 2) << "the loop inputs were emptied";
    W().Fire("lap1");
    EXPECT_EQ(Fired(), 3);
}

TEST_F(CycleBlockTest, BlockedCycleResetsMembersWithoutFiring)
{
    Build(kScripts);
    W().Fire("stop");
    EXPECT_EQ(Cycle().GetState(), CCycleBlock::kMembersBlocked);
    EXPECT_EQ(W().Counter("m1").blocks, 1);
    EXPECT_EQ(W().Get<CAutoActionBlock>("e1").GetState(), CAutoActionBlock::kBlocked);
    Cycle().Refresh();
    W().Fire("lap1");
    W().Fire("lap2");
    EXPECT_EQ(W().Counter("m1").resets, 1);
    EXPECT_EQ(Fired(), 0);
    EXPECT_TRUE(W().host.log.empty()) << "the blocked auto-action member stays put after its reset";
}

TEST_F(CycleBlockTest, UnblockInputsFreeTheMembersAndStartTheLoop)
{
    Build(R"(
<action_block id="go" guid="U1" object="-"/>
<action_block id="m1" guid="M1" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="C1"/></condition_inputs></action_block>
<cycle id="cycle" guid="C1"><unblock_inputs><i guid="U1"/></unblock_inputs><column><i guid="M1"/></column></cycle>
)");
    EXPECT_EQ(Cycle().GetState(), CCycleBlock::kMembersBlocked);
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 0);
    W().Fire("go");
    EXPECT_EQ(Cycle().GetState(), CCycleBlock::kOutputsFired);
    EXPECT_EQ(W().Counter("m1").unblocks, 1);
    EXPECT_EQ(Fired(), 1);

    const std::vector<std::uint8_t> saved = W().Save();
    W().Fire("go", true);
    W().Load(saved);
    EXPECT_EQ(Fired(), 1) << "a load fires nothing";
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 2) << "the refresh after a load restarts the loop";
}

TEST_F(CycleBlockTest, ResetMembersOfEveryKindCanRunAgain)
{
    Build(R"(
<action_block id="lap" guid="R1" object="-"/>
<action_block id="src" guid="I1" object="-"/>
<cycle id="cycle" guid="C1"><loop_blocks><i guid="R1"/></loop_blocks>
  <column><i guid="E1"/><i guid="O1"/><i guid="V1"/></column></cycle>
<auto_action_block id="e1" guid="E1"><commands><probe frames="0" tag="auto"/></commands></auto_action_block>
<scene_event_block id="v1" guid="V1" event="open"><commands><probe frames="0" tag="event"/></commands></scene_event_block>
<or_block id="o1" guid="O1"><inputs><i guid="I1"/></inputs></or_block>
)");
    W().Get("e1").Refresh();
    W().Get<CSceneEventBlock>("v1").OnSceneEvent(true);
    W().Fire("src");
    EXPECT_EQ(W().Get<COrBlock>("o1").GetState(), COrBlock::kDone | COrBlock::kArrived);
    W().Fire("lap");
    EXPECT_EQ(W().Get<COrBlock>("o1").GetState(), 0);
    EXPECT_EQ(W().Get<CSceneEventBlock>("v1").GetState(), 0);
    W().Get<CSceneEventBlock>("v1").OnSceneEvent(true);
    EXPECT_EQ(W().host.log, (std::vector<std::string>{"auto", "event", "auto", "event"}))
        << "the auto-action runs again within the reset, the scene event at its next event";
    EXPECT_EQ(W().host.pending, 0);
}

TEST_F(CycleBlockTest, MemberThatLoopsAtOnceWaitsForTheNextFrame)
{
    // The or block answers the cycle's outputs at once and is the cycle's only loop input.
    Build(R"(
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="C1"/></condition_inputs></action_block>
<cycle id="cycle" guid="C1"><loop_blocks><i guid="O1"/></loop_blocks><column><i guid="O1"/></column></cycle>
<or_block id="echo" guid="O1"><inputs><i guid="C1"/></inputs></or_block>
)");
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 2) << "the first tick and one loop, then the next loop is held back";
    EXPECT_TRUE(Cycle().IsLoopDeferred());
    for (int frame = 0; frame < 3; ++frame)
        W().UpdateAll();
    EXPECT_EQ(Fired(), 5) << "one loop per frame";
    EXPECT_EQ(W().Get<COrBlock>("echo").GetState() & COrBlock::kDone, COrBlock::kDone);
}

TEST_F(CycleBlockTest, CyclesThatAreMembersOfEachOtherResetOnce)
{
    Build(R"(
<action_block id="m1" guid="M1" object="-"/>
<cycle id="a" guid="CA"><column><i guid="CB"/><i guid="M1"/></column></cycle>
<cycle id="b" guid="CB"><column><i guid="CA"/><i guid="M1"/></column></cycle>
)");
    Cycle("a").Reset();
    EXPECT_EQ(W().Counter("m1").resets, 2) << "by a, and by b within a's reset";
    Cycle("b").Reset();
    EXPECT_EQ(W().Counter("m1").resets, 4);
}
} // namespace
} // namespace qe::scripts
