/*
 * Builds small levels from inline XML and checks how a cycle block blocks, frees, resets and
 * restarts its members. The tests fire action blocks to feed the cycle's input sets, call Refresh
 * for a tick and UpdateAll for a frame. Results are read from counters on plain action blocks,
 * from the host's log of command probes and from its count of pending trees. A cycle's outputs
 * reach the blocks that list its guid as an input, so an "after" block wired that way counts the
 * fires. Where a test builds twice, Renew comes first, so that the second world starts from fresh
 * counters.
 */
#include "qe/scripts/CycleBlock.h"

#include "tests/engine/graphics/LogCapture.h"
#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
// The cycle has no unblock inputs here, so it starts with its members free. Its loop set needs
// both R1 and R2, while B1 alone is enough to block it. The members are one plain counter and one
// auto action whose tree lasts 5 frames, so a restart of the latter would show up in the host's
// log.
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
    // Counts the inputs that arrived at "after", whose one condition input is the cycle, so the
    // number equals how often the cycle has fired its outputs. It depends on the script giving the
    // cycle guid C1 and on "after" listing it.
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
    // lap1 alone changed nothing; lap2 completes the set of two, which resets m1 and fires for the
    // second time.
    W().Fire("lap2");
    EXPECT_EQ(W().Counter("m1").resets, 1) << "members reset and outputs fired in the same call";
    EXPECT_EQ(Fired(), 2);
    // The set was emptied by the loop, so this lap2 is only half of the next one. The lap1 that
    // follows completes it, which also shows that the two may arrive in either order.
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
    // The tick and the completed loop set are the two things that made the open cycle fire in the
    // test before. With the members blocked the loop still resets m1 once, but neither of them
    // reaches the outputs.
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
    // A tick must not fire while the cycle still waits for its unblock input, unlike the cycle
    // without such inputs, which fires at its first tick.
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 0);
    W().Fire("go");
    EXPECT_EQ(Cycle().GetState(), CCycleBlock::kOutputsFired);
    EXPECT_EQ(W().Counter("m1").unblocks, 1);
    EXPECT_EQ(Fired(), 1);

    // The saved state is that of a cycle that has fired once. The silent fire after it changes the
    // inputs without running anything, so the load has a later state to replace.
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
    // Each member is first brought to its finished state: the auto action by a tick, the scene
    // event block by its event and the or block by its input. Both probes last 0 frames, so their
    // trees end at once and the log reads "auto", "event" before the loop.
    W().Get("e1").Refresh();
    W().Get<CSceneEventBlock>("v1").OnSceneEvent(true);
    W().Fire("src");
    EXPECT_EQ(W().Get<COrBlock>("o1").GetState(), COrBlock::kDone | COrBlock::kArrived);
    // The single loop input makes the cycle reset all three members. The auto action runs again on
    // the spot, which adds the third log entry, while the scene event block only returns to state
    // 0 and needs the next event for the fourth.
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
    // The first tick fires (1), the echo answers and the loop fires again (2), and the echo
    // answers a second time. That answer is held back as a deferred loop; running it at once would
    // recurse without end.
    Cycle().Refresh();
    EXPECT_EQ(Fired(), 2) << "the first tick and one loop, then the next loop is held back";
    EXPECT_TRUE(Cycle().IsLoopDeferred());
    // Each update runs the one loop that was held back, and the echo's answer to it is deferred in
    // turn, so three frames take the count from 2 to 5.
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
    // Resetting a resets b, and b has a as a member again. The reset of a that is already under
    // way must not start over, or the two would call each other for ever. So m1 is reset once by
    // each cycle.
    Cycle("a").Reset();
    EXPECT_EQ(W().Counter("m1").resets, 2) << "by a, and by b within a's reset";
    // Starting from the other side adds two more, which shows that whatever stops the recursion is
    // lifted once a reset is over.
    Cycle("b").Reset();
    EXPECT_EQ(W().Counter("m1").resets, 4);
}
TEST_F(CycleBlockTest, AMemberStaysBlockedWhileAnotherHolderStillBlocksIt)
{
    // Both release orders are tried, because the member must stay blocked until the last holder
    // lets go, whichever of the two that is.
    const struct
    {
        const char* first;
        const char* second;
    } orders[] = {{"open_latch", "start_cycle"}, {"start_cycle", "open_latch"}};
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order.first);
        Renew();
        Build(R"(
<action_block id="open_latch" guid="U1" object="-"/>
<action_block id="start_cycle" guid="U2" object="-"/>
<action_block id="m1" guid="M1" object="-"/>
<group id="latch" guid="G1"><unblock_inputs><i guid="U1"/></unblock_inputs><column><i guid="M1"/></column></group>
<cycle id="cycle" guid="C1"><unblock_inputs><i guid="U2"/></unblock_inputs><column><i guid="M1"/></column></cycle>
)");
        // The group and the cycle both have unblock inputs, so each blocks m1 while the level is
        // built. The two blocks need two releases, yet m1 sees a single unblock.
        EXPECT_EQ(W().Counter("m1").blocks, 2);
        W().Fire(order.first);
        EXPECT_EQ(W().Counter("m1").unblocks, 0) << "the other holder still blocks it";
        W().Fire(order.second);
        EXPECT_EQ(W().Counter("m1").unblocks, 1) << "free once neither blocks it";
    }
}

// Blocks without a guid share guid 0: the cycle's unblock list then names itself and the auto
// action, and its outputs lead back to its own unblock inputs.
TEST_F(CycleBlockTest, OutputsThatLeadBackToItsUnblockInputsFireOncePerUpdate)
{
    Build(R"(
<action_block id="after" guid="L1" object="-"><condition_inputs><i/></condition_inputs></action_block>
<auto_action_block id="start"></auto_action_block>
<cycle id="loop"><unblock_inputs><i/></unblock_inputs></cycle>
<cycle id="echo"><unblock_inputs><i/></unblock_inputs></cycle>
)");
    W().Get("start").Refresh();
    W().Get("loop").Refresh();
    W().Get("echo").Refresh();
    // The refreshes themselves already fire a number of times, so the count is taken as a baseline
    // and only the growth per update is compared. The second update has to add as much as the
    // first: more would mean that fires pile up, less that the loop dies out.
    const int settled = W().Counter("after").inputs;
    EXPECT_GT(settled, 0);
    W().UpdateAll();
    const int perUpdate = W().Counter("after").inputs - settled;
    EXPECT_GT(perUpdate, 0) << "the fire that would have recursed comes at the next update";
    W().UpdateAll();
    EXPECT_EQ(W().Counter("after").inputs - settled, 2 * perUpdate);
    EXPECT_EQ(W().host.pending, 0);
}

TEST_F(CycleBlockTest, ALoopThatRestartsALastingTreeIsReportedOnceAndLetsTheLevelRest)
{
    // The capture is set up before the level is built and ticked, so that it holds the report made
    // while the loop runs.
    const hx::test::CLogCapture log("cycle-busy.hxlog");
    Build(R"(
<cycle id="chime" guid="C1"><loop_blocks><i guid="E1"/></loop_blocks><column><i guid="E1"/></column></cycle>
<auto_action_block id="bell" guid="E1"><commands><probe frames="2" tag="bell"/></commands>
  <unblock_inputs><i guid="C1"/></unblock_inputs></auto_action_block>
)");
    W().Get("bell").Refresh();
    Cycle("chime").Refresh();
    // The bell's tree lasts 2 frames. It starts at the refresh, again inside its finish at frame
    // 2, and then at frames 5 and 8, because the passes ending at frames 4 and 7 wait one frame.
    // That gives the zeros at the fourth and seventh entries and four rings in the log.
    std::vector<int> pending;
    for (int frame = 0; frame < 9; ++frame)
    {
        W().UpdateAll();
        pending.push_back(W().host.pending);
    }
    // The first pass restarts inside the finish of the one before; later passes wait a frame.
    EXPECT_EQ(pending, (std::vector<int>{1, 1, 1, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(W().host.log.size(), 4u) << "the bell rings on";
    const std::string text = log.Text();
    // The search goes on just past the first match, so a second report from one of the later
    // passes would be found.
    const std::size_t first = text.find("cycle chime: its loop restarts a command tree");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("cycle chime: its loop restarts", first + 1), std::string::npos) << "once";
}

TEST_F(CycleBlockTest, APassWaitingForTheNextUpdateSurvivesASave)
{
    const char* const scripts = R"(
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="C1"/></condition_inputs></action_block>
<cycle id="cycle" guid="C1"><loop_blocks><i guid="O1"/></loop_blocks><column><i guid="O1"/></column></cycle>
<or_block id="echo" guid="O1"><inputs><i guid="C1"/></inputs></or_block>
)";
    Build(scripts);
    Cycle().Refresh();
    ASSERT_TRUE(Cycle().IsLoopDeferred());
    const std::vector<std::uint8_t> saved = W().Save();
    // A new world drops the deferred pass along with everything else, so the deferral seen after
    // the load can only come from the saved bytes.
    Renew();
    Build(scripts);
    W().Load(saved);
    EXPECT_TRUE(Cycle().IsLoopDeferred());
    // Read after the load, so the check counts just the pass that the update runs, whatever the
    // build and load left in the counter.
    const int before = Fired();
    W().UpdateAll();
    EXPECT_EQ(Fired(), before + 1) << "the loaded game runs the pass the saved one was waiting to run";
}
} // namespace
} // namespace qe::scripts
