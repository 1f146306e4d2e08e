/*
 * Checks that a group finds its members by guid across the scenes of a level and passes blocks and
 * unblocks on to them. A group with unblock inputs blocks its members at the build; a full set of
 * unblock or block inputs then switches them, and the set is emptied so that it has to fill again.
 * The effects are read from the members' own counters and from the scene block's state bits. The
 * last tests cover a save and load, and several blocks that share one guid.
 */
#include "qe/scripts/GroupBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
// Members are written out of level order, one twice, one naming no block, one in the other scene.
const char* const kHall = R"(
<action_block id="free" guid="U1" object="-"/>
<action_block id="stop1" guid="B1" object="-"/>
<action_block id="stop2" guid="B2" object="-"/>
<action_block id="m1" guid="M1" object="-"/>
<action_block id="m2" guid="M2" object="-"/>
<group id="group" guid="G1">
  <unblock_inputs><i guid="U1"/></unblock_inputs>
  <block_inputs><i guid="B1"/><i guid="B2"/></block_inputs>
  <column><i guid="P1"/><i guid="M2"/></column>
  <column><i guid="M1"/><i guid="NONE"/><i guid="M1"/></column>
</group>
<group id="open" guid="G2"><column><i guid="M2"/></column></group>
)";
// This scene holds just the member P1, so the group in the other scene has to search the whole
// level to find it.
const char* const kGarden = R"(
<scene_block id="path" guid="P1" object="path" scene="hall"/>
)";

class GroupBlockTest : public test::BlockWorldTest
{
protected:
    void SetUp() override { ASSERT_TRUE(W().Build({{"S1", kHall}, {"S2", kGarden}})); }
    CGroupBlock& Group() { return W().Get<CGroupBlock>("group"); }
    int Blocks(const char* id) { return W().Counter(id).blocks; }
    int Unblocks(const char* id) { return W().Counter(id).unblocks; }
};

TEST_F(GroupBlockTest, MembersAreFoundInLevelOrderAcrossScenes)
{
    CGroupBlock& group = Group();
    ASSERT_EQ(group.GetMemberCount(), 4u) << "the guid naming no block is left out";
    const std::vector<std::string> ids = {group.GetMember(0)->GetId(), group.GetMember(1)->GetId(),
                                          group.GetMember(2)->GetId(), group.GetMember(3)->GetId()};
    // The columns name P1, M2, M1, NONE, M1. NONE is dropped and the other four are sorted by
    // their place in the level, with the repeated M1 kept as two entries.
    EXPECT_EQ(ids, (std::vector<std::string>{"m1", "m1", "m2", "path"}));
    EXPECT_EQ(group.GetState(), CGroupBlock::kMembersBlocked) << "unblock inputs: members start blocked";
    EXPECT_EQ(Blocks("m1"), 2) << "a member listed twice is blocked twice";
    EXPECT_EQ(Blocks("m2"), 1);
    EXPECT_EQ(W().Get<CSceneBlock>("path").GetState() & CSceneBlock::kBlocked, CSceneBlock::kBlocked);
    EXPECT_EQ(W().Get<CGroupBlock>("open").GetState(), 0) << "no unblock inputs: members start free";
}

TEST_F(GroupBlockTest, UnblockInputFreesMembersAndMustFireAgainAfterABlock)
{
    W().Fire("free");
    EXPECT_EQ(Group().GetState(), 0);
    // Unblocking goes entry by entry like blocking did, so m1, listed twice, gets two calls to
    // match its two blocks.
    EXPECT_EQ(Unblocks("m1"), 2);
    EXPECT_EQ(Unblocks("m2"), 1);
    EXPECT_EQ(W().Get<CSceneBlock>("path").GetState() & CSceneBlock::kBlocked, 0);

    W().Fire("stop1");
    EXPECT_EQ(Blocks("m2"), 1) << "one of two block inputs";
    W().Fire("stop2");
    // One block came from the build and this second one from the full set of stop1 and stop2. The
    // "open" group also lists m2 but adds nothing, as it has no unblock inputs.
    EXPECT_EQ(Blocks("m2"), 2);
    EXPECT_EQ(Group().GetState(), CGroupBlock::kMembersBlocked);
    W().Fire("stop1");
    W().Fire("stop2");
    EXPECT_EQ(Blocks("m2"), 3) << "the block inputs were emptied and filled again";
    W().Fire("free");
    EXPECT_EQ(Group().GetState(), 0);
    EXPECT_EQ(Unblocks("m2"), 2);

    // Groups are never blocked, done or reset themselves.
    Group().Block();
    Group().Reset();
    Group().Refresh();
    EXPECT_EQ(Group().GetState(), 0);
}

TEST_F(GroupBlockTest, LoadRestoresTheGroupBitWithoutTouchingMembers)
{
    W().Fire("free");
    // Both block inputs arrive silently. Sounded normally, they would complete the set and block
    // the members again.
    W().Fire("stop1", true);
    W().Fire("stop2", true);
    EXPECT_EQ(Group().GetState(), 0) << "silent inputs only fill the sets";
    const std::vector<std::uint8_t> saved = W().Save();

    Renew();
    ASSERT_TRUE(W().Build({{"S1", kHall}, {"S2", kGarden}}));
    // Taken before the load, so that any unblock the group passed on while loading would show up
    // as a difference.
    const int unblocksBefore = Unblocks("m2");
    W().Load(saved);
    EXPECT_EQ(Group().GetState(), 0);
    EXPECT_EQ(Unblocks("m2"), unblocksBefore);
    EXPECT_EQ(Blocks("m2"), 1) << "the member's own saved byte";
    EXPECT_EQ(W().Get<CSceneBlock>("path").GetState() & CSceneBlock::kBlocked, 0)
        << "the scene block's own saved bit";
}

TEST_F(GroupBlockTest, BlocksSharingAGuidNeverOverrunTheMemberRoom)
{
    // The level from SetUp is thrown away first, since this test needs blocks that share the guid
    // M1.
    Renew();
    ASSERT_TRUE(W().Build({{"S1", R"(
<action_block id="copy1" guid="M1" object="-"/>
<action_block id="copy2" guid="M1" object="-"/>
<action_block id="copy3" guid="M1" object="-"/>
<group id="group" guid="G1"><unblock_inputs><i guid="U1"/></unblock_inputs><column><i guid="M1"/></column></group>
)"}}));
    // The column has one entry, so there is room for one member although three blocks match it.
    // The first in level order takes the place, and the other copies are never blocked.
    ASSERT_EQ(Group().GetMemberCount(), 1u);
    EXPECT_EQ(std::string(Group().GetMember(0)->GetId()), "copy1");
    EXPECT_EQ(Blocks("copy1"), 1);
    EXPECT_EQ(Blocks("copy2"), 0);
}
} // namespace
} // namespace qe::scripts
