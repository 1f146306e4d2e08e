/*
 * Drives a block that opens another scene, placed in a small test world whose host records the
 * pending count, the scenes opened, a log and reports of activity. A click runs the pre-open tree,
 * the opening and the post-open tree in that order, and Update carries lasting trees on until the
 * block is idle again. Inputs from other blocks and blocking by a group decide whether a click is
 * taken at all. What the block fires is measured on a separate block that lists it as a condition.
 */
#include "qe/scripts/SceneBlock.h"

#include "tests/qe/scripts/BlockWorld.h"

#include <gtest/gtest.h>

namespace qe::scripts
{
namespace
{
using test::CBlockWorld;
using Reports = std::vector<std::pair<std::string, bool>>;

// The first two blocks are sources that a door can name as unblock and block inputs, fired by hand
// through W().Fire. The third only listens: D1 and D2 are its conditions, so what those blocks
// fire arrives there.
const char* const kSources = R"(
<action_block id="unlock" guid="U1" object="-"/>
<action_block id="lock" guid="B1" object="-"/>
<action_block id="after" guid="L1" object="-"><condition_inputs><i guid="D1"/><i guid="D2"/></condition_inputs></action_block>
)";

class SceneBlockTest : public ::testing::Test
{
protected:
    void Build(const std::string& scripts) { ASSERT_TRUE(W().Build({{"S1", kSources + scripts}})); }
    CSceneBlock& Door() { return W().Get<CSceneBlock>("door"); }
    int Fired() { return W().Counter("after").inputs; }

    CBlockWorld& W() { return *m_World; }
    // Destroys the old world, so a reference taken from Door() before this call must be fetched
    // again after Build.
    void Renew() { m_World = std::make_unique<CBlockWorld>(); }

    std::unique_ptr<CBlockWorld> m_World = std::make_unique<CBlockWorld>();
};

struct PhaseCase
{
    const char* name;
    const char* trees;
    int frames;                        // updates after the click
    std::vector<std::string> pendings; // pending count after the click, then after each update
    std::vector<std::string> log;
    int fired;
};

// Puts the count and the opening in one text, so a case shows their order: 1 followed by 0 open
// means the scene opened in the step that ended the pre-open tree, while 1 open means the
// post-open tree was still running.
std::string PendingText(int pending, std::size_t opened)
{
    return std::to_string(pending) + (opened != 0 ? " open" : "");
}

TEST_F(SceneBlockTest, PhasesRunInOrderCountingOnlyThePreAndPostOpenTrees)
{
    // Outputs depend on the post-open tree: they fire once in the two cases that have one and not
    // where the scene merely opens. With a pre-open probe of 3 frames, the click and two updates
    // leave the count at 1, and the third update both ends the tree and opens the scene.
    const PhaseCase cases[] = {
        {"no trees", "", 0, {"0 open"}, {"open:garden"}, 0},
        {"instant trees",
         "<preopen_commands><probe frames=\"0\" tag=\"pre\"/></preopen_commands>"
         "<postopen_commands><probe frames=\"0\" tag=\"post\"/></postopen_commands>",
         0,
         {"0 open"},
         {"pre", "open:garden", "post"},
         1},
        {"lasting pre-open opens in the frame it ends",
         "<preopen_commands><probe frames=\"3\" tag=\"pre\"/></preopen_commands>",
         3,
         {"1", "1", "1", "0 open"},
         {"pre", "open:garden"},
         0},
        {"lasting post-open fires when it ends",
         "<postopen_commands><probe frames=\"2\" tag=\"post\"/></postopen_commands>",
         2,
         {"1 open", "1 open", "0 open"},
         {"open:garden", "post"},
         1},
    };
    for (const PhaseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renew();
        Build(std::string("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">") +
              c.trees + "</scene_block>");
        CSceneBlock& door = Door();
        ASSERT_TRUE(door.Click(W().Object("door")));
        std::vector<std::string> pendings{PendingText(W().host.pending, W().host.opened.size())};
        for (int i = 0; i < c.frames; ++i)
        {
            EXPECT_TRUE(door.IsRunning());
            door.Update();
            pendings.push_back(PendingText(W().host.pending, W().host.opened.size()));
        }
        EXPECT_EQ(pendings, c.pendings);
        EXPECT_EQ(W().host.log, c.log);
        EXPECT_EQ(door.GetState(), CSceneBlock::kIdle | (c.fired != 0 ? CSceneBlock::kOutputsFired : 0))
            << "a load fires what was fired again";
        EXPECT_FALSE(door.IsRunning());
        EXPECT_EQ(Fired(), c.fired);
        // Reported inactive at the click, and active again once back at idle, with or without a
        // post-open tree: otherwise the passage would drop out of the hint finder.
        EXPECT_EQ(W().host.reports, (Reports{{"door", false}, {"door", true}}));
        // This stays last in the loop, because the click starts the phases again and changes the
        // log and reports checked above.
        EXPECT_TRUE(door.Click(W().Object("door"))) << "usable again from idle";
    }
}

TEST_F(SceneBlockTest, ClickNeedsItsObjectAndNoRunningTree)
{
    Build("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
          "<preopen_commands><probe frames=\"2\" tag=\"pre\"/></preopen_commands></scene_block>"
          "<scene_block id=\"hole\" guid=\"D2\" scene=\"cellar\"/>");
    EXPECT_FALSE(Door().Click(W().Object("window")));
    EXPECT_FALSE(Door().Click(nullptr));
    EXPECT_TRUE(W().Get<CSceneBlock>("hole").Click(nullptr)) << "no object matches an object without id";
    EXPECT_EQ(W().host.opened, (std::vector<std::string>{"cellar"}));

    ASSERT_TRUE(Door().Click(W().Object("door")));
    EXPECT_EQ(Door().GetState(), CSceneBlock::kPreOpen);
    EXPECT_FALSE(Door().AcceptsClick(W().Object("door")));
    EXPECT_FALSE(Door().Click(W().Object("door")));
    // Execute is called directly to get past the click test; the running tree must still stop a
    // second start, or the count would rise to 2.
    Door().Execute();
    EXPECT_EQ(W().host.pending, 1) << "a second start is refused";
    EXPECT_EQ(std::string(Door().GetTargetSceneName()), "garden");
    EXPECT_EQ(Door().GetObject(), W().Object("door"));
}

TEST_F(SceneBlockTest, PhaseWhoseTreeCannotBeMadeReturnsToIdleUncounted)
{
    struct Case
    {
        const char* name;
        const char* trees;
        bool openRegistered;
        std::vector<std::string> log;
    };
    // Each case breaks a different phase. A failed phase ends the run: the post-open probe logs
    // nothing when the opening fails, and a scene already opened stays opened though no outputs
    // fire. Click still returns true.
    const Case cases[] = {
        {"unknown pre-open", "<preopen_commands><unknown/></preopen_commands>", true, {}},
        {"open_scene not registered",
         "<postopen_commands><probe frames=\"0\" tag=\"post\"/></postopen_commands>",
         false,
         {}},
        {"unknown post-open", "<postopen_commands><unknown/></postopen_commands>", true, {"open:garden"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renew();
        // Set after Renew, since the host belongs to the world that was just replaced.
        W().host.openSceneRegistered = c.openRegistered;
        Build(std::string("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">") +
              c.trees + "</scene_block>");
        EXPECT_TRUE(Door().Click(W().Object("door")));
        EXPECT_EQ(W().host.pending, 0);
        EXPECT_EQ(W().host.log, c.log);
        EXPECT_EQ(Door().GetState(), CSceneBlock::kIdle);
        EXPECT_EQ(Fired(), 0);
        EXPECT_EQ(W().host.reports, (Reports{{"door", false}, {"door", true}}));
    }
}

TEST_F(SceneBlockTest, BlockAndUnblockInputsCloseAndReopenIt)
{
    Build("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
          "<unblock_inputs><i guid=\"U1\"/></unblock_inputs><block_inputs><i guid=\"B1\"/></block_inputs>"
          "</scene_block>");
    CSceneBlock& door = Door();
    door.Refresh();
    EXPECT_EQ(door.GetState(), CSceneBlock::kIdle | CSceneBlock::kClosed) << "unblock inputs incomplete";
    EXPECT_FALSE(door.Click(W().Object("door")));
    W().Fire("unlock");
    EXPECT_TRUE(door.IsActive());
    W().Fire("lock");
    EXPECT_FALSE(door.IsActive());
    EXPECT_FALSE(door.Click(W().Object("door")));
    // The door is closed already, so this second lock adds no report; the four reports below come
    // from the refresh, the first unlock, the first lock and the last unlock.
    W().Fire("lock");
    W().Fire("unlock");
    EXPECT_TRUE(door.IsActive()) << "emptied sets act again on the same sources";
    EXPECT_EQ(W().host.reports, (Reports{{"door", false}, {"door", true}, {"door", false}, {"door", true}}));

    W().host.reports.clear();
    door.Reset();
    EXPECT_FALSE(door.IsActive()) << "a reset empties the unblock inputs and closes it again";
    W().Fire("unlock", true);
    EXPECT_FALSE(door.IsActive()) << "a silent input only fills the set";
    door.Refresh();
    EXPECT_FALSE(door.IsActive()) << "the closed bit stays until a loud unblock input";
    EXPECT_EQ(W().host.reports, (Reports{{"door", false}, {"door", false}}));
}

// A source earlier in block order (an auto-action block whose commands end at once) fires inside
// the first-tick refresh, before this block's own refresh: the passage it opens stays open.
TEST_F(SceneBlockTest, UnblockArrivingBeforeTheFirstRefreshKeepsItOpen)
{
    Build("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
          "<unblock_inputs><i guid=\"U1\"/></unblock_inputs></scene_block>");
    CSceneBlock& door = Door();
    W().Fire("unlock");
    door.Refresh();
    EXPECT_TRUE(door.IsActive());
    EXPECT_TRUE(door.Click(W().Object("door")));
    // The early unlock kept the door open through the first refresh; the reset forgets it, so the
    // same call now leaves the door closed.
    door.Reset();
    door.Refresh();
    EXPECT_FALSE(door.IsActive()) << "after a reset it waits for its unblock inputs again";
}

TEST_F(SceneBlockTest, GroupBlockingHoldsItBackAndReportsActivity)
{
    Build("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
          "<postopen_commands><probe frames=\"1\" tag=\"post\"/></postopen_commands></scene_block>");
    CSceneBlock& door = Door();
    door.Block();
    // Blocking is a flag and not a count: the second call reports nothing, and the single Unblock
    // below is enough to free the door.
    door.Block();
    EXPECT_FALSE(door.Click(W().Object("door")));
    door.Unblock();
    ASSERT_TRUE(door.Click(W().Object("door")));
    // The post-open tree lasts one frame, so the block lands while it runs and the next update
    // ends it. kBlocked is still set then, which is why the last report is inactive.
    door.Block();
    door.Update();
    EXPECT_EQ(W().host.pending, 0) << "a blocked block still finishes its tree";
    EXPECT_EQ(Fired(), 1);
    EXPECT_EQ(W().host.reports,
              (Reports{{"door", false}, {"door", true}, {"door", false}, {"door", false}, {"door", false}}))
        << "blocked once, unblocked, clicked, blocked while running, and not reported active at the end";
    EXPECT_EQ(door.GetState(), CSceneBlock::kIdle | CSceneBlock::kBlocked | CSceneBlock::kOutputsFired);
}

TEST_F(SceneBlockTest, SavedByteComesBackWithoutFiring)
{
    Build("<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
          "<unblock_inputs><i guid=\"U1\"/></unblock_inputs></scene_block>");
    Door().Refresh();
    Door().Block();
    // The saved state has the closed and blocked bits but not kOutputsFired, so loading it has
    // nothing to pass on to the listening block.
    const std::vector<std::uint8_t> saved = W().Save();
    CBlockWorld fresh;
    ASSERT_TRUE(
        fresh.Build({{"S1", std::string(kSources) +
                                "<scene_block id=\"door\" guid=\"D1\" object=\"door\" scene=\"garden\">"
                                "<unblock_inputs><i guid=\"U1\"/></unblock_inputs></scene_block>"}}));
    fresh.Load(saved);
    EXPECT_EQ(fresh.Get<CSceneBlock>("door").GetState(),
              CSceneBlock::kIdle | CSceneBlock::kClosed | CSceneBlock::kBlocked);
    EXPECT_TRUE(fresh.host.reports.empty());
    // Both kinds are added up because a load that fired silently would leave inputs at 0 and go
    // unseen.
    EXPECT_EQ(fresh.Counter("after").silentInputs + fresh.Counter("after").inputs, 0);

    CStateReader empty(saved.data(), 0);
    EXPECT_FALSE(fresh.Get<CSceneBlock>("door").LoadState(empty));
}
} // namespace
} // namespace qe::scripts
