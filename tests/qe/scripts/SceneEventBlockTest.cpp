/*
 * Checks when a scene event block runs: the matching open or close event starts its commands once
 * its unblock inputs are complete and it is not blocked. Fire completes a block so that its output
 * reaches the blocks waiting on it, while the host's log and pending count show what has started
 * and what still runs. The input counters of the two listening blocks show when the event blocks
 * fire their own outputs, aloud in play or silently after a load.
 */
#include "qe/scripts/SceneEventBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
const char* const kScripts = R"(
<action_block id="u1" guid="U1" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="V1"/></condition_inputs></action_block>
<action_block id="bell" guid="L2" object="-"><condition_inputs><i guid="V2"/></condition_inputs></action_block>
<scene_event_block id="arrive" guid="V1" event="open">
  <unblock_inputs><i guid="U1"/></unblock_inputs>
  <commands><probe frames="1" tag="arrive"/></commands>
</scene_event_block>
<scene_event_block id="leave" guid="V2" event="close"/>
)";

class SceneEventBlockTest : public test::BlockWorldTest
{
protected:
    void SetUp() override { Build(kScripts); }
    CSceneEventBlock& Arrive() { return W().Get<CSceneEventBlock>("arrive"); }
    CSceneEventBlock& Leave() { return W().Get<CSceneEventBlock>("leave"); }
};

TEST_F(SceneEventBlockTest, RunsOnceOnItsEventWhenItsInputsAreComplete)
{
    Arrive().OnSceneEvent(true);
    EXPECT_TRUE(W().host.log.empty()) << "unblock inputs incomplete";
    // The open event that came too early is not remembered: completing the input starts nothing,
    // and the block waits for another event.
    W().Fire("u1");
    EXPECT_TRUE(W().host.log.empty()) << "inputs alone never run it";
    Arrive().OnSceneEvent(false);
    EXPECT_TRUE(W().host.log.empty()) << "the other event";
    Arrive().Block();
    Arrive().OnSceneEvent(true);
    EXPECT_TRUE(W().host.log.empty()) << "blocked";
    Arrive().Unblock();
    Arrive().OnSceneEvent(true);
    EXPECT_EQ(W().host.pending, 1);
    // The probe is still running here, so a second open event must not start another; one Update
    // then brings pending from 1 to 0.
    Arrive().OnSceneEvent(true);
    Arrive().Update();
    EXPECT_EQ(W().host.pending, 0);
    EXPECT_EQ(Arrive().GetState(), CSceneEventBlock::kDone);
    EXPECT_EQ(W().Counter("after").inputs, 1);
    Arrive().OnSceneEvent(true);
    EXPECT_EQ(W().host.log, (std::vector<std::string>{"arrive"})) << "once done it stays done";

    Arrive().Reset();
    W().Fire("u1");
    Arrive().OnSceneEvent(true);
    EXPECT_EQ(W().host.log.size(), 2u) << "a reset makes it runnable again";
}

TEST_F(SceneEventBlockTest, WithoutATreeItFiresAtEveryMatchingEvent)
{
    for (int i = 0; i < 3; ++i)
    {
        // Three closings give the bell three inputs, and the openings in between add none.
        Leave().OnSceneEvent(false);
        Leave().OnSceneEvent(true);
    }
    EXPECT_EQ(W().Counter("bell").inputs, 3);
    EXPECT_EQ(W().host.pending, 0);
    EXPECT_EQ(Leave().GetState(), CSceneEventBlock::kOutputsFired) << "never done, but fired for a load";
}

TEST_F(SceneEventBlockTest, DoneAfterALoadFiresSilently)
{
    W().Fire("u1");
    Arrive().OnSceneEvent(true);
    Arrive().Update();
    const std::vector<std::uint8_t> saved = W().Save();
    // The second world is built afresh from the same scripts, so the silent input below comes from
    // the saved state.
    Renew();
    Build(kScripts);
    W().Load(saved);
    EXPECT_EQ(W().Counter("after").silentInputs, 1);
    W().Fire("u1");
    Arrive().OnSceneEvent(true);
    EXPECT_TRUE(W().host.log.empty());
}
} // namespace
} // namespace qe::scripts
