#include "qe/Scene.h"

#include "qe/scripts/SceneScript.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// hall: a cover in front of the left half of a door, with a blocked action of its own; the door
// takes any click and a coin use; a hidden hatch still has a block; scene-event blocks mark the
// opening and closing. The markers are off-screen areas the blocks hide.
const char* const kXml = R"(<Structure><level id="castle">
  <scene id="hall" guid="S1" flags="1"/><scene id="cellar" guid="S2"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <area id="cover" guid="O1"><point offset="0 0"/><point offset="50 0"/><point offset="50 100"/><point offset="0 100"/></area>
  <area id="door" guid="O2"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
  <area id="hatch" guid="O3" object_flags="2"><point offset="200 0"/><point offset="300 0"/><point offset="300 100"/><point offset="200 100"/></area>
  <area id="m_cover" guid="M1"/><area id="m_door" guid="M2"/><area id="m_coin" guid="M3"/>
  <area id="m_hatch" guid="M4"/><area id="m_open" guid="M5"/><area id="m_close" guid="M6"/>
</objects><scripts>
<action_block id="cover" guid="A1" object="cover">
  <condition_inputs><i guid="A9"/></condition_inputs>
  <correct_commands><hide object="m_cover"/></correct_commands></action_block>
<action_block id="door" guid="A2" object="door">
  <correct_commands><hide object="m_door"/></correct_commands>
  <commands active_object="coin"><hide object="m_coin"/></commands></action_block>
<action_block id="hatch" guid="A3" object="hatch"><correct_commands><hide object="m_hatch"/></correct_commands></action_block>
<scene_event_block id="arrive" guid="V1" event="open"><commands><hide object="m_open"/></commands></scene_event_block>
<scene_event_block id="leave" guid="V2" event="close"><commands><hide object="m_close"/></commands></scene_event_block>
</scripts></scene_content>
<scene_content guid="S2"><objects>
  <area id="lever" guid="O9"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/><point offset="0 10"/></area>
</objects><scripts>
<action_block id="lever" guid="A9" object="lever"><correct_commands/></action_block>
</scripts></scene_content>
)";

const char* const kMarkers[] = {"m_cover", "m_door", "m_coin", "m_hatch", "m_open", "m_close"};

class SceneClickTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override { Load(kXml); }
    static std::vector<std::string> Effects(CLevel& level)
    {
        std::vector<std::string> effects;
        for (const char* marker : kMarkers)
            if (Hidden(level, (std::string("hall/") + marker).c_str()))
                effects.push_back(marker);
        return effects;
    }
};

TEST_F(SceneClickTest, ClicksReachTheScriptObjectByObjectFrontToBack)
{
    struct Case
    {
        int x, y;
        const char* item;
        bool taken;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        // The cover's block waits for the cellar, so the door behind it takes the click.
        {25, 50, "", true, {"m_door"}},
        {75, 50, "", true, {"m_door"}},
        {75, 50, "coin", true, {"m_coin"}},
        // A hidden object is still hit and its block still runs.
        {250, 50, "", true, {"m_hatch"}},
        {150, 50, "", false, {}},
        {250, 50, "rope", false, {}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CLevel> level = Create("castle");
        level->Update();
        CScene* hall = level->FindScene(hx::NameKey("hall"));
        ASSERT_NE(hall, nullptr);
        EXPECT_EQ(hall->Click(c.x, c.y, c.item), c.taken) << c.x << "," << c.y << " " << c.item;
        Frame(*level, 16);
        EXPECT_EQ(Effects(*level), c.effects) << c.x << "," << c.y << " " << c.item;
    }
}

TEST_F(SceneClickTest, OpeningAndClosingFireTheEventBlocks)
{
    std::unique_ptr<CLevel> level = Create("castle");
    level->Update();
    CScene* hall = level->FindScene(hx::NameKey("hall"));
    ASSERT_NE(hall, nullptr);
    hall->Open();
    Frame(*level, 16);
    EXPECT_EQ(Effects(*level), std::vector<std::string>{"m_open"});
    hall->Close(true);
    Frame(*level, 16);
    EXPECT_EQ(Effects(*level), (std::vector<std::string>{"m_open", "m_close"}));
    EXPECT_EQ(hall->GetOpenCount(), 1);
}

TEST_F(SceneClickTest, ASceneWhoseScriptIsGoneDeclinesEveryClick)
{
    std::unique_ptr<CLevel> level = Create("castle");
    CScene* hall = level->FindScene(hx::NameKey("hall"));
    ASSERT_NE(hall, nullptr);
    {
        // A script made over the scene replaces the level's, and detaches itself when it goes.
        CSceneScript other(
            *FirstSceneScript(*FirstScriptLevel(GetScriptData().GetData(), GetScriptData().GetSize())),
            nullptr, hall, nullptr);
        EXPECT_FALSE(hall->Click(75, 50, "")) << "a script of no quest takes no click";
    }
    EXPECT_EQ(hall->GetScript(), nullptr);
    EXPECT_FALSE(hall->Click(75, 50, ""));
    hall->Open();
    hall->Close(true);
    Frame(*level, 16);
    EXPECT_TRUE(Effects(*level).empty());
}
} // namespace
} // namespace qe::scripts
