/*
 * Checks the script that spans a whole level and joins the scripts of its scenes: links between
 * blocks of different scenes, the count of running command trees and the saved state. A test
 * creates a level from the loaded XML by its id and reaches this script through Quest(). Clicks go
 * to one scene's script and start trees there; those raise and lower the count kept for the level,
 * and m_Owner is asked for a save when it returns to zero.
 */
#include "qe/scripts/QuestScript.h"

#include "qe/scripts/BlockBase.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// castle: the tower's lamp waits for the hall's key; the bell waits for itself. clock: two
// trees that start at the first tick and end 100 ms apart.
const char* const kXml = R"(<Structure>
  <level id="castle"><scene id="hall" guid="S1" flags="1"/><scene id="tower" guid="S2"/></level>
  <level id="clock"><scene id="yard" guid="S3" flags="1"/></level>
</Structure>
<scene_content guid="S1"><objects>
  <area id="key" guid="O1"/><area id="bell" guid="O2"/><area id="m_key" guid="M1"/><area id="m_bell" guid="M2"/>
  <area id="m_mute" guid="M3"/>
</objects><scripts>
<action_block id="key" guid="A1" object="key"><correct_commands><hide object="m_key"/></correct_commands></action_block>
<action_block id="bell" guid="A3" object="bell">
  <condition_inputs><i guid="A3"/></condition_inputs>
  <correct_commands><hide object="m_bell"/></correct_commands>
  <incorrect_commands><hide object="m_mute"/></incorrect_commands></action_block>
</scripts></scene_content>
<scene_content guid="S2"><objects><area id="lamp" guid="O3"/><area id="m_lamp" guid="M4"/><area id="m_dark" guid="M5"/>
</objects><scripts>
<action_block id="lamp" guid="A2" object="lamp">
  <condition_inputs><i guid="A1"/></condition_inputs>
  <correct_commands><hide object="m_lamp"/></correct_commands>
  <incorrect_commands><sleep ms="100"/><hide object="m_dark"/></incorrect_commands></action_block>
</scripts></scene_content>
<scene_content guid="S3"><objects/><scripts>
<auto_action_block id="short" guid="B1"><commands><sleep ms="100"/></commands></auto_action_block>
<auto_action_block id="long" guid="B2"><commands><sleep ms="200"/></commands></auto_action_block>
</scripts></scene_content>
)";

class QuestScriptTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override { Load(kXml); }
    // The index is the block's place in its scene's script, so in the hall 0 is the key and 1 the
    // bell; it must be below the block count.
    static CBlockBase& BlockOf(CLevel& level, const char* scene, std::uint32_t index)
    {
        return *Scene(level, scene).GetBlocks()[index];
    }
};

TEST_F(QuestScriptTest, BlocksAreLinkedAcrossScenesAndToThemselves)
{
    std::unique_ptr<CLevel> level = Create("castle");
    CQuestScript& quest = Quest(*level);
    ASSERT_EQ(quest.GetSceneScriptCount(), 2);
    EXPECT_EQ(&quest.GetSceneScript(1), &Scene(*level, "tower"));
    EXPECT_EQ(quest.FindScene(hx::NameKey("tower")), level->FindScene(hx::NameKey("tower")));
    EXPECT_EQ(quest.FindScene(hx::NameKey("cellar")), nullptr);
    // An output count belongs to the source. The lamp lists A1 as its condition and the bell lists
    // its own A3, so the links show up on the key and the bell, while the lamp, which no block
    // lists, has none.
    EXPECT_EQ(BlockOf(*level, "hall", 0).GetOutputCount(), 1u) << "the key feeds the tower's lamp";
    EXPECT_EQ(BlockOf(*level, "hall", 1).GetOutputCount(), 1u) << "the bell feeds itself";
    EXPECT_EQ(BlockOf(*level, "tower", 0).GetOutputCount(), 0u);

    level->Update();
    ASSERT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/key"), ""));
    ASSERT_TRUE(Scene(*level, "tower").OnClick(Object(*level, "tower/lamp"), ""));
    EXPECT_TRUE(Hidden(*level, "tower/m_lamp")) << "the hall's key met the tower's condition";
    EXPECT_FALSE(Hidden(*level, "tower/m_dark"));

    ASSERT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/bell"), ""));
    EXPECT_TRUE(Hidden(*level, "hall/m_mute"));
    // The bell's correct commands need the bell's own output first, so the test fires it by hand
    // to break the circle.
    BlockOf(*level, "hall", 1).FireOutputs(false);
    ASSERT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/bell"), ""));
    EXPECT_TRUE(Hidden(*level, "hall/m_bell")) << "its own output met its condition";
}

TEST_F(QuestScriptTest, OverlappingTreesAskForOneSaveWhenTheLastEnds)
{
    std::unique_ptr<CLevel> level = Create("clock");
    CQuestScript& quest = Quest(*level);
    EXPECT_FALSE(quest.IsBusy());
    level->Update();
    EXPECT_EQ(quest.GetPendingCount(), 2) << "both start at the first tick";
    std::vector<int> pending;
    // Four frames of 50 ms reach 50, 100, 150 and 200 ms. The short tree ends at 100, which takes
    // the count from 2 to 1 and asks for nothing; the long one ends at 200, and that step to 0
    // brings the single request.
    for (int i = 0; i < 4; ++i)
    {
        Frame(*level, 50);
        pending.push_back(quest.GetPendingCount());
        EXPECT_EQ(m_Owner.requests, quest.IsBusy() ? 0 : 1);
    }
    EXPECT_EQ(pending, (std::vector<int>{2, 1, 1, 0}));
    Frame(*level, 50);
    EXPECT_EQ(m_Owner.requests, 1) << "an idle level asks for nothing more";
}

TEST_F(QuestScriptTest, TheCountRisesAndFallsAroundEveryTreeAndNeverBelowZero)
{
    std::unique_ptr<CLevel> level = Create("castle");
    CQuestScript& quest = Quest(*level);
    level->Update();
    ASSERT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/key"), ""));
    EXPECT_EQ(m_Owner.requests, 1) << "a tree that ends at creation still asks for a save";
    EXPECT_EQ(quest.GetPendingCount(), 0);

    EXPECT_FALSE(quest.CommandFinished()) << "a finish without a start";
    EXPECT_EQ(quest.GetPendingCount(), 0);
    EXPECT_EQ(m_Owner.requests, 1);
    // Two starts bring the count to 2. The first finish leaves 1 and returns false without asking
    // the owner; the second reaches 0, asks, and passes the owner's answer back.
    quest.CommandStarted();
    EXPECT_TRUE(quest.IsBusy());
    quest.CommandStarted();
    EXPECT_FALSE(quest.CommandFinished());
    EXPECT_TRUE(quest.CommandFinished()) << "the owner's answer";
    EXPECT_EQ(m_Owner.requests, 2);
}

TEST_F(QuestScriptTest, TheStateRoundTripsAndRefusesAnotherLevelsScripts)
{
    std::unique_ptr<CLevel> source = Create("castle");
    source->Update();
    ASSERT_TRUE(Scene(*source, "hall").OnClick(Object(*source, "hall/key"), ""));
    CQuestScript& quest = Quest(*source);
    // A 4-byte count of scene scripts, then for each one an 8-byte scene guid, 4 more bytes and 9
    // bytes per block: 4 + 30 for the hall's two blocks + 21 for the tower's one makes 55.
    EXPECT_EQ(quest.GetStateSize(), 4u + (8u + 4u + 9u * 2u) + (8u + 4u + 9u));
    const std::vector<std::uint8_t> saved = Save(quest);
    EXPECT_EQ(saved[0], 2);
    EXPECT_EQ(saved[4], std::uint8_t(Scene(*source, "hall").GetGuid()));

    std::unique_ptr<CLevel> target = Create("castle");
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_TRUE(Quest(*target).LoadState(reader));
    EXPECT_EQ(Save(Quest(*target)), saved);
    // The key is not clicked in this level, so the lamp can take its correct branch only through
    // what was loaded.
    Quest(*target).Start();
    ASSERT_TRUE(Scene(*target, "tower").OnClick(Object(*target, "tower/lamp"), ""));
    EXPECT_TRUE(Hidden(*target, "tower/m_lamp")) << "the loaded key's output counts";

    struct Case
    {
        const char* name;
        std::size_t at;
    };
    // The offsets follow the layout above: the hall's guid comes right after the count, at 4, and
    // the hall's 8 + 4 + 18 = 30 bytes put the tower's guid at 34.
    const Case cases[] = {
        {"scene-script count", 0}, {"first scene guid", 4}, {"second scene guid", 4 + 8 + 22}};
    for (const Case& c : cases)
    {
        // One bit is flipped in a fresh copy, so a refusal comes from that field alone; the count,
        // for example, turns from 2 into 3.
        std::vector<std::uint8_t> foreign = saved;
        foreign[c.at] ^= 0x01;
        CStateReader foreignReader(foreign.data(), std::uint32_t(foreign.size()));
        EXPECT_FALSE(Quest(*Create("castle")).LoadState(foreignReader)) << c.name;
    }
    CStateReader shortReader(saved.data(), std::uint32_t(saved.size() - 1));
    EXPECT_FALSE(Quest(*Create("castle")).LoadState(shortReader));
    CStateReader clockReader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_FALSE(Quest(*Create("clock")).LoadState(clockReader)) << "another level";
}

TEST_F(QuestScriptTest, WithoutTheBuilderLevelsHaveNoQuestScript)
{
    CQuestData::SetQuestScriptBuilder(nullptr);
    std::unique_ptr<CLevel> level = Create("castle");
    EXPECT_EQ(level->GetQuestScript(), nullptr);
    // The builder is static and outlives the level, so it has to be put back for levels created
    // later.
    CQuestScript::Install();
    EXPECT_NE(dynamic_cast<CQuestScript*>(Create("castle")->GetQuestScript()), nullptr);
}
TEST_F(QuestScriptTest, AScriptForNoSceneOfTheLevelIsLeftOut)
{
    // The tower's script record renamed to a guid no scene carries, served from the cache.
    CQuestData& scripts = GetScriptData();
    std::vector<unsigned char> image(scripts.GetData(), scripts.GetData() + scripts.GetSize());
    const ScriptLevelRecord* castle = FirstScriptLevel(image.data(), image.size());
    ASSERT_NE(castle, nullptr);
    const SceneScriptRecord* tower = NextSceneScript(*castle, FirstSceneScript(*castle));
    ASSERT_NE(tower, nullptr);
    const std::size_t at =
        std::size_t(reinterpret_cast<const unsigned char*>(&tower->sceneGuid) - image.data());
    image[at] ^= 0x3f;
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before LoadScripts runs.
    std::ofstream("properties/quest_script.bindump", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    scripts.LoadScripts();
    ASSERT_FALSE(scripts.IsOwned()) << "the cache is used";

    std::unique_ptr<CLevel> level = Create("castle");
    CQuestScript& quest = Quest(*level);
    ASSERT_EQ(quest.GetSceneScriptCount(), 1);
    EXPECT_EQ(level->FindScene(hx::NameKey("tower"))->GetScript(), nullptr);
    // The tower's 21 bytes are gone, so 55 becomes 34.
    EXPECT_EQ(quest.GetStateSize(), 4u + 8u + 4u + 9u * 2u);
    EXPECT_EQ(BlockOf(*level, "hall", 0).GetOutputCount(), 0u) << "the left-out lamp waits for nothing";
    level->Update();
    EXPECT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/key"), ""));
    const std::vector<std::uint8_t> saved = Save(quest);
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_TRUE(Quest(*Create("castle")).LoadState(reader)) << "the saved layout follows the built scripts";
}

} // namespace
} // namespace qe::scripts
