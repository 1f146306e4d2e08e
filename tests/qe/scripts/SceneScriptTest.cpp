/*
 * Checks how a scene's script turns a click, an object and a held item into the work of one block,
 * and how its state is saved and loaded. Most effects show as hidden marker areas, and passages
 * show as scene names that a probe command records in a global list; Effects joins the two into
 * one list to compare. A click whose commands take time makes the whole quest busy, so the scripts
 * of the other scenes decline clicks too. The save test works on the raw bytes, where a block
 * count is followed by one fixed-size record for each block.
 */
#include "qe/scripts/SceneScript.h"

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRegistry.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// hall: a door with an item action, a bare action, an environment list and a passage on it; a
// chest locked behind the door's key; a box and a vase where two passes compete; a well with an
// item list; a gate with a list and a passage; a bell that starts a long tree; and scene-event
// blocks. tower: a lamp whose action counts as a click on another scene.
const char* const kXml = R"(<Structure><level id="castle">
  <scene id="hall" guid="S1" flags="1"/><scene id="tower" guid="S2"/><scene id="empty" guid="S3"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <area id="door" guid="O1"/><area id="chest" guid="O2"/><area id="well" guid="O3"/><area id="gate" guid="O4"/>
  <area id="bell" guid="O5"/><area id="m_unlock" guid="M1"/><area id="m_knock" guid="M2"/>
  <area id="m_coin" guid="M3"/><area id="m_chest" guid="M4"/><area id="m_locked" guid="M5"/>
  <area id="m_bucket" guid="M6"/><area id="box" guid="O7"/><area id="vase" guid="O8"/>
  <area id="m_early" guid="N1"/><area id="m_boxcoin" guid="N2"/><area id="m_vase" guid="N3"/>
  <area id="m_vase_list" guid="N4"/><area id="m_env" guid="N5"/><area id="m_gatekey" guid="N6"/><area id="m_arrive" guid="M7"/><area id="m_leave" guid="M8"/>
</objects><scripts>
<action_block id="unlock" guid="A1" object="door" active_object="key">
  <correct_commands><hide object="m_unlock"/></correct_commands></action_block>
<action_block id="knock" guid="A2" object="door">
  <correct_commands><hide object="m_knock"/></correct_commands>
  <commands active_object="coin"><hide object="m_coin"/></commands></action_block>
<action_block id="chest" guid="A3" object="chest">
  <condition_inputs><i guid="A1"/></condition_inputs>
  <correct_commands><hide object="m_chest"/></correct_commands>
  <incorrect_commands><hide object="m_locked"/></incorrect_commands></action_block>
<action_block id="bell" guid="A4" object="bell"><correct_commands><sleep ms="300"/></correct_commands></action_block>
<action_block id="box" guid="A6" object="box"><commands active_object="coin"><hide object="m_boxcoin"/></commands></action_block>
<action_block id="early" guid="A7" object="box" active_object="coin">
  <condition_inputs><i guid="A1"/></condition_inputs>
  <incorrect_commands><hide object="m_early"/></incorrect_commands></action_block>
<action_block id="vase" guid="A8" object="vase"><commands active_object="coin"><hide object="m_vase_list"/></commands></action_block>
<action_block id="vase_coin" guid="A9" object="vase" active_object="coin">
  <correct_commands><hide object="m_vase"/></correct_commands></action_block>
<environment_block id="door_env" guid="E2" object="door">
  <commands active_object="coin"><hide object="m_env"/></commands></environment_block>
<environment_block id="gate_env" guid="E3" object="gate">
  <commands active_object="key"><hide object="m_gatekey"/></commands></environment_block>
<environment_block id="well" guid="E1" object="well">
  <commands active_object="bucket"><hide object="m_bucket"/></commands></environment_block>
<scene_block id="through_door" guid="P1" object="door" scene="tower"/>
<scene_block id="through_gate" guid="P2" object="gate" scene="tower"/>
<scene_event_block id="arrive" guid="V1" event="open"><commands><hide object="m_arrive"/></commands></scene_event_block>
<scene_event_block id="leave" guid="V2" event="close"><commands><hide object="m_leave"/></commands></scene_event_block>
</scripts></scene_content>
<scene_content guid="S2"><objects><area id="lamp" guid="O6"/><area id="m_lamp" guid="M9"/></objects><scripts>
<action_block id="lamp" guid="A5" object="lamp"><correct_commands><hide object="m_lamp"/></correct_commands></action_block>
</scripts></scene_content>
<scene_content guid="S3"><objects/><scripts/></scene_content>
)";

// The script creates the probe commands itself and a test has no handle on them, so they report
// through this global. It outlives a level and has to be cleared before each fresh run.
std::vector<std::string> g_Opened;

// Opening a scene is the game's command; here it records its target and ends at once.
class COpenSceneProbe : public CCommandBase
{
public:
    // All the work is done in the constructor, and Finish is called there as well, so a passage
    // never leaves the quest busy after the click.
    COpenSceneProbe(const NamedCommandRecord& record, CScene* scene, void* context)
        : CCommandBase(scene, context)
    {
        // A passage is expected to pass its target scene as the one attribute. With another count
        // of attributes the entry becomes "?", which shows up as "open:?" in the compared effects
        // instead of passing unnoticed.
        g_Opened.push_back(record.pairCount == 1 ? record.Pair(0).value.c_str() : "?");
        Finish();
    }
    void Update() override {}
};

// The registry takes a plain function that makes the command, so the probe's constructor is
// wrapped in one with the matching signature.
std::unique_ptr<CCommandBase> MakeOpenScene(const NamedCommandRecord& record, CScene* scene, void* context)
{
    return std::make_unique<COpenSceneProbe>(record, scene, context);
}

// The order here is the order in which Effects reports, whatever order the commands ran in, so
// expected lists must follow it. The arrive and leave markers are left out; their test looks at
// them directly.
const char* const kMarkers[] = {"m_unlock", "m_knock",   "m_coin", "m_chest",     "m_locked", "m_bucket",
                                "m_early",  "m_boxcoin", "m_vase", "m_vase_list", "m_env",    "m_gatekey"};

class SceneScriptTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        // Registered before a test creates its level, so that a passage taking a click finds the
        // probe under the command name open_scene.
        CCommandRegistry::Instance().Register("open_scene", &MakeOpenScene);
        g_Opened.clear();
        Load(kXml);
    }
    // The hall's markers the click hid, and the scenes it opened.
    static std::vector<std::string> Effects(CLevel& level)
    {
        std::vector<std::string> effects;
        for (const char* marker : kMarkers)
            if (Hidden(level, (std::string("hall/") + marker).c_str()))
                effects.push_back(marker);
        // Opened scenes come after the markers and carry a prefix, so a passage that ran in
        // addition to another block would make the list longer and fail the comparison.
        for (const std::string& scene : g_Opened)
            effects.push_back("open:" + scene);
        return effects;
    }
};

// A click is offered in passes over the blocks, and the first block to take it ends the search.
// The door with a coin shows this: the knock action's list, the environment block's list and the
// passage could all take it, yet the one effect is m_coin. The box and the vase show that the pass
// counts for more than the order of the blocks in the file, since in both the block with the coin
// list is declared first and still loses.
TEST_F(SceneScriptTest, TheFirstPassWithATakerWinsTheClick)
{
    struct Case
    {
        const char* object;
        const char* item;
        bool taken;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {"door", "key", true, {"m_unlock"}}, // the item's action beats the bare one and the passage
        {"door", "", true, {"m_knock"}},     // nothing held: only the action without an item
        {"door",
         "coin",
         true,
         {"m_coin"}}, // another item on an action block's object, before the environment
        {"box", "coin", true, {"m_early"}},     // use before the conditions beats another item's list
        {"vase", "coin", true, {"m_vase"}},     // correct use beats an earlier block's list for the item
        {"door", "rag", true, {"open:tower"}},  // no action of any kind: the passage
        {"chest", "", true, {"m_locked"}},      // used before its condition is met
        {"well", "bucket", true, {"m_bucket"}}, // environment
        {"well", "", false, {}},                // an environment block without a list for ""
        {"gate", "key", true, {"m_gatekey"}},   // the environment before the passage
        {"gate", "rag", true, {"open:tower"}},  // passages never look at the item
        {"nothing", "", false, {}},             // no block for the object
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.object) + " with '" + c.item + "'");
        // Each case gets a new level but shares the global list, so scenes opened by an earlier
        // case have to be dropped here.
        g_Opened.clear();
        std::unique_ptr<CLevel> level = Create("castle");
        ASSERT_NE(level, nullptr);
        level->Update();
        // Looked up directly and not through the fixture's Object, which reports a failure on
        // null: the "nothing" case needs the null pointer to reach OnClick, which must decline it.
        const CSceneObject* object =
            level->FindObjectByPath(hx::NameKey((std::string("hall/") + c.object).c_str()));
        EXPECT_EQ(Scene(*level, "hall").OnClick(object, c.item), c.taken);
        EXPECT_EQ(Effects(*level), c.effects);
        EXPECT_FALSE(Quest(*level).IsBusy()) << "every tree here ends at creation";
    }
}

TEST_F(SceneScriptTest, ConditionsMetByAClickLetTheNextClickUseTheObject)
{
    std::unique_ptr<CLevel> level = Create("castle");
    level->Update();
    CSceneScript& hall = Scene(*level, "hall");
    // The finished unlock action feeds the condition input of the chest, which names its guid A1.
    // The same click on the chest without this step gives m_locked in the table of the test above.
    ASSERT_TRUE(hall.OnClick(Object(*level, "hall/door"), "key"));
    level->Update();
    ASSERT_TRUE(hall.OnClick(Object(*level, "hall/chest"), ""));
    EXPECT_EQ(Effects(*level), (std::vector<std::string>{"m_unlock", "m_chest"}));
    EXPECT_EQ(m_Owner.requests, 2) << "each finished tree asks for a save";
}

// The bell's sleep keeps its tree running after OnClick returns, unlike the hide commands, which
// end at creation. While it runs, the key on the door and the lamp in the other scene, both good
// clicks otherwise, must be declined and leave no effect.
TEST_F(SceneScriptTest, WhileATreeRunsEveryScenesScriptDeclinesClicks)
{
    std::unique_ptr<CLevel> level = Create("castle");
    level->Update();
    ASSERT_TRUE(Scene(*level, "hall").OnClick(Object(*level, "hall/bell"), ""));
    EXPECT_TRUE(Quest(*level).IsBusy());
    EXPECT_TRUE(level->IsScriptBusy());
    EXPECT_FALSE(Scene(*level, "hall").OnClick(Object(*level, "hall/door"), "key"));
    EXPECT_FALSE(Scene(*level, "tower").OnClick(Object(*level, "tower/lamp"), ""));
    EXPECT_FALSE(Hidden(*level, "hall/m_unlock"));
    EXPECT_FALSE(Hidden(*level, "tower/m_lamp"));
    // The save is asked for when the tree ends, not when the click is taken.
    EXPECT_EQ(m_Owner.requests, 0);

    int frames = 0;
    // The limit of 20 frames ends the loop if the tree never finishes, so the test then fails on
    // the count instead of hanging.
    while (Quest(*level).IsBusy() && frames < 20)
    {
        Frame(*level, 50);
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "300 ms of sleep in 50 ms frames";
    EXPECT_EQ(m_Owner.requests, 1);
    // The lamp click that was declined above is now taken, so the refusal came from the busy quest
    // and left nothing behind in the tower's script.
    EXPECT_TRUE(Scene(*level, "tower").OnClick(Object(*level, "tower/lamp"), ""));
    EXPECT_TRUE(Hidden(*level, "tower/m_lamp"));
}

// No frame is run between an event and its check, because a hide command takes effect as soon as
// the event block creates it.
TEST_F(SceneScriptTest, SceneEventsReachTheirBlocksByEvent)
{
    std::unique_ptr<CLevel> level = Create("castle");
    level->Update();
    CSceneScript& hall = Scene(*level, "hall");
    hall.OnSceneEvent(true);
    EXPECT_TRUE(Hidden(*level, "hall/m_arrive"));
    EXPECT_FALSE(Hidden(*level, "hall/m_leave"));
    hall.OnSceneEvent(false);
    EXPECT_TRUE(Hidden(*level, "hall/m_leave"));
}

// The blocks are listed by kind: actions, environments, passages, then scene events, and in file
// order within a kind. The saved records rely on a stable order too, since each one is checked
// against the guid of the block in its place.
TEST_F(SceneScriptTest, TheScriptsAreTheScenesAndOwnTheirBlocksByKind)
{
    std::unique_ptr<CLevel> level = Create("castle");
    CSceneScript& hall = Scene(*level, "hall");
    EXPECT_EQ(hall.GetGuid(), level->FindScene(hx::NameKey("hall"))->GetGuid());
    EXPECT_EQ(hall.GetScene(), level->FindScene(hx::NameKey("hall")));
    std::vector<std::string> ids;
    for (std::uint32_t i = 0; i < hall.GetBlockCount(); ++i)
        ids.push_back(hall.GetBlocks()[i]->GetId());
    EXPECT_EQ(ids, (std::vector<std::string>{"unlock", "knock", "chest", "bell", "box", "early", "vase",
                                             "vase_coin", "door_env", "gate_env", "well", "through_door",
                                             "through_gate", "arrive", "leave"}));
    // The lookup stays within the script's own scene: the lamp exists in the level, but the hall's
    // script must not find it.
    EXPECT_EQ(hall.FindObject(hx::NameKey("door")), Object(*level, "hall/door"));
    EXPECT_EQ(hall.FindObject(hx::NameKey("lamp")), nullptr) << "another scene's object";
}

TEST_F(SceneScriptTest, SavedBlocksComeBackAndAnotherScriptsStateIsRefused)
{
    std::unique_ptr<CLevel> source = Create("castle");
    source->Update();
    CSceneScript& hall = Scene(*source, "hall");
    ASSERT_TRUE(hall.OnClick(Object(*source, "hall/door"), "key"));

    CStateWriter writer;
    // The writer gets its buffer up front from GetStateSize, so that size has to match what
    // SaveState goes on to write.
    writer.Allocate(hall.GetStateSize());
    hall.SaveState(writer);
    // Four bytes of block count and nine bytes for each of the 15 blocks make 139 bytes in all.
    ASSERT_EQ(writer.GetPosition(), 4u + 9u * 15u);
    const std::vector<std::uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetPosition());
    // Offset 12 is the last byte of the first record, which belongs to the unlock action: 4 bytes
    // of count, then 8 bytes before the state. Not being 0 proves that the later comparisons work
    // on a state that differs from a fresh one.
    ASSERT_NE(saved[4 + 8], 0) << "the door's action saved itself done";

    // Saving again is how the test looks inside a loaded script: equal bytes mean equal block
    // states.
    auto saveOf = [](CSceneScript& script)
    {
        CStateWriter out;
        out.Allocate(script.GetStateSize());
        script.SaveState(out);
        return std::vector<std::uint8_t>(out.GetData(), out.GetData() + out.GetPosition());
    };
    // The target level has never been clicked, so the done state found in it can only have come
    // from the loaded bytes.
    std::unique_ptr<CLevel> target = Create("castle");
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_TRUE(Scene(*target, "hall").LoadState(reader));
    EXPECT_EQ(saveOf(Scene(*target, "hall")), saved);

    // The second block's guid altered: the first is restored before the load fails.
    std::vector<std::uint8_t> foreign = saved;
    // Offset 13 is the first byte of the second record, where its guid begins. Flipping one bit is
    // enough for the record to belong to no block at that place.
    foreign[4 + 9] ^= 0x01;
    std::unique_ptr<CLevel> partial = Create("castle");
    CStateReader foreignReader(foreign.data(), std::uint32_t(foreign.size()));
    EXPECT_FALSE(Scene(*partial, "hall").LoadState(foreignReader));
    // A failed load is not rolled back: the blocks before the mismatch keep what they were given.
    // A caller that gets false must not treat the script as untouched.
    EXPECT_EQ(saveOf(Scene(*partial, "hall"))[4 + 8], saved[4 + 8]);

    // The cuts fall before the count, inside its four bytes and one byte short of the end, at 138
    // of 139, so both the count and the last record are tested for missing data.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), saved.size() - 1})
    {
        CStateReader shortReader(saved.data(), std::uint32_t(cut));
        // The temporary level lives until the end of the full expression, so the script reference
        // taken from it is valid throughout LoadState.
        EXPECT_FALSE(Scene(*Create("castle"), "hall").LoadState(shortReader)) << cut << " bytes";
    }
    std::vector<std::uint8_t> recount = saved;
    // The low byte of the count goes from 15 to 14 while the records stay complete, so the refusal
    // is due to the count and not to missing bytes.
    recount[0] = 14;
    CStateReader recountReader(recount.data(), std::uint32_t(recount.size()));
    EXPECT_FALSE(Scene(*Create("castle"), "hall").LoadState(recountReader)) << "another block count";

    CSceneScript& empty = Scene(*target, "empty");
    // A script without blocks still writes its count, so its state is four zero bytes and not an
    // empty buffer, and it has to load back.
    EXPECT_EQ(empty.GetStateSize(), 4u);
    const std::vector<std::uint8_t> none = saveOf(empty);
    EXPECT_EQ(none, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    CStateReader noneReader(none.data(), 4);
    EXPECT_TRUE(empty.LoadState(noneReader));
}
} // namespace
} // namespace qe::scripts
