/*
 * Checks what a scene's hint finder reports for the item the player holds: the kind of thing under
 * the pointer, the object a hint should point at, and the neighbour scene that leads to one by the
 * shortest chain. The fixture loads one level of four scenes, with two minigame boards in the lab,
 * and ticks it once so that the finder's active lists are filled. The first tests ask the finder
 * and the scene script directly; later ones go through the quest script, which measures chains,
 * and through the scene, which forwards to its script. Boards are made by registered factories and
 * kept by the fixture.
 */
#include "qe/scripts/HintFinder.h"

#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/Scene.h"

#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneScript.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// hall: a door and a gate that each carry a bare action and a key action, declared in opposite
// orders, the door also a passage; a statue whose gem action the hint ignores; passages to the
// tower, to the lab (a minigame scene) and to a scene that does not exist. tower: an oil lamp
// and a passage to the attic, which has a rope hook and a passage back to the hall.
const char* const kXml = R"(<Structure><level id="castle">
  <scene id="hall" guid="S1" flags="1"/><scene id="tower" guid="S2"/><scene id="lab" guid="S3" flags="2"/>
  <scene id="attic" guid="S4"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <area id="door" guid="O1"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
  <area id="gate" guid="O2"><point offset="200 0"/><point offset="300 0"/><point offset="300 100"/><point offset="200 100"/></area>
  <area id="statue" guid="O3"><point offset="400 0"/><point offset="500 0"/><point offset="500 100"/><point offset="400 100"/></area>
  <area id="to_tower" guid="O4"><point offset="600 0"/><point offset="700 0"/><point offset="700 100"/><point offset="600 100"/></area>
  <area id="to_lab" guid="O5"><point offset="800 0"/><point offset="900 0"/><point offset="900 100"/><point offset="800 100"/></area>
  <area id="to_void" guid="O6"><point offset="1000 0"/><point offset="1100 0"/><point offset="1100 100"/><point offset="1000 100"/></area>
</objects><scripts>
<action_block id="knock" guid="A1" object="door"><correct_commands/></action_block>
<action_block id="unlock" guid="A2" object="door" active_object="key"><correct_commands/></action_block>
<action_block id="gate_key" guid="A3" object="gate" active_object="key"><correct_commands/></action_block>
<action_block id="gate_push" guid="A4" object="gate"><correct_commands/></action_block>
<action_block id="statue" guid="A5" object="statue" active_object="gem" ignored_by_hint="true"><correct_commands/></action_block>
<scene_block id="door_pass" guid="P1" object="door" scene="tower"/>
<scene_block id="tower" guid="P2" object="to_tower" scene="tower"/>
<scene_block id="lab" guid="P3" object="to_lab" scene="lab"/>
<scene_block id="void" guid="P4" object="to_void" scene="nowhere"/>
</scripts></scene_content>
<scene_content guid="S2"><objects>
  <area id="lamp" guid="O7"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/><point offset="0 10"/></area>
  <area id="stairs" guid="O8"><point offset="20 0"/><point offset="30 0"/><point offset="30 10"/><point offset="20 10"/></area>
</objects><scripts>
<action_block id="lamp" guid="A6" object="lamp" active_object="oil"><correct_commands/></action_block>
<scene_block id="up" guid="P5" object="stairs" scene="attic"/>
</scripts></scene_content>
<scene_content guid="S3"><objects>
  <area id="dial" guid="OB"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/><point offset="0 10"/></area>
</objects><scripts>
<minigame_block id="puzzle" guid="G1" minigame="hint_lens"/>
<minigame_block id="gears" guid="G2" minigame="hint_gear" ignored_by_hint="true"/>
</scripts></scene_content>
<scene_content guid="S4"><objects>
  <area id="hook" guid="O9"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/><point offset="0 10"/></area>
  <area id="hatch" guid="OA"><point offset="20 0"/><point offset="30 0"/><point offset="30 10"/><point offset="20 10"/></area>
</objects><scripts>
<action_block id="hook" guid="A7" object="hook" active_object="rope"><correct_commands/></action_block>
<scene_block id="down" guid="P6" object="hatch" scene="hall"/>
</scripts></scene_content>
)";

// The lab's boards: each has a hint, on the lab's dial, for one item only.
CSceneObject* g_Dial = nullptr;

// A board that answers for a single item and leaves the rest of the minigame interface empty. It
// lets the hint search be tested without a real game behind it.
class CBoard : public CMinigameBase
{
public:
    explicit CBoard(const char* item) : m_Item(item) {}
    void Init() override {}
    // Gives the shared dial for the board's own item and null for any other name, including the
    // empty one. g_Dial is read at the time of the call, so boards may be made before the level is
    // searched for the dial.
    CSceneObject* GetHintObject(const char* name) override { return m_Item == name ? g_Dial : nullptr; }
    void Skip() override {}

private:
    std::string m_Item;
};

std::unique_ptr<CMinigameBase> MakeLensBoard(const hx::NameKey&)
{
    return std::make_unique<CBoard>("lens");
}
std::unique_ptr<CMinigameBase> MakeGearBoard(const hx::NameKey&)
{
    return std::make_unique<CBoard>("gear");
}

// The game's minigame manager: keeps every minigame it is handed.
void KeepBoard(const hx::NameKey&, std::unique_ptr<CMinigameBase>& minigame, void* userData)
{
    // userData is the fixture's m_Boards, as registered in SetUp. Moving the pointer makes the
    // vector the owner, so a board lives until TearDown clears it.
    static_cast<std::vector<std::unique_ptr<CMinigameBase>>*>(userData)->push_back(std::move(minigame));
}

// Owns the level and the boards made for it, and offers lookups that turn pointers into ids for
// short comparisons.
class HintFinderTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        // The factories and the callback are registered before the level is created, since
        // creating and ticking it is what leads to the boards being made.
        CMinigameRegistry& registry = CMinigameRegistry::Instance();
        registry.Register(hx::NameKey("hint_lens"), MakeLensBoard);
        registry.Register(hx::NameKey("hint_gear"), MakeGearBoard);
        registry.SetCreateCallback(&KeepBoard, &m_Boards);
        Load(kXml);
        m_Level = Create("castle");
        ASSERT_NE(m_Level, nullptr);
        // The path names the scene and then the object. The dial belongs to the level, so the
        // pointer is good only as long as m_Level is.
        g_Dial = m_Level->FindObjectByPath(hx::NameKey("lab/dial"));
        ASSERT_NE(g_Dial, nullptr);
        // The first tick fills the lists of active blocks; without it the hover and hint queries
        // would have nothing to search.
        m_Level->Update();
    }
    void TearDown() override
    {
        // The level goes before the boards, so that the boards outlive the minigame blocks that
        // were created with them.
        m_Level.reset();
        m_Boards.clear();
        // The registry is shared by the whole process and holds the address of m_Boards, which
        // dies with this fixture. Clearing the callback keeps a later test from writing through
        // it.
        CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
        g_Dial = nullptr;
        test::ScriptLevelTest::TearDown();
    }
    // A null pointer becomes "-", so the tables can write "no object" as plain text and a failed
    // comparison prints something readable.
    static std::string IdOf(const CSceneObject* object) { return object ? object->GetId().c_str() : "-"; }
    static std::string IdOf(const CScene* scene) { return scene ? scene->GetId().c_str() : "-"; }
    const CActionBlock& Action(const char* sceneId, std::uint32_t index)
    {
        // The index counts the scene's blocks in the order they are declared, starting at 0, so
        // index 1 of the hall is "unlock". The cast to a reference throws if the block there is of
        // another kind, so a changed script fails at once.
        return dynamic_cast<const CActionBlock&>(*Scene(*m_Level, sceneId).GetBlocks()[index]);
    }

    std::vector<std::unique_ptr<CMinigameBase>> m_Boards;
    std::unique_ptr<CLevel> m_Level;
};

TEST_F(HintFinderTest, HoverKindFollowsTheHeldItemAndTheBlocksUnderThePoint)
{
    struct Case
    {
        // The areas are 100 wide with gaps of 100 between them, and the pointer's y is fixed at
        // 50. So 50 hits the door, 250 the gate and 450 the statue, while 150 falls between two
        // areas.
        int x;
        const char* item;
        std::int32_t kind;
        const char* object;
        const char* scene;
    };
    // The door is also a passage, yet its actions win in each of its rows. The gem action answers
    // the hover although the hint ignores it, and the passage to a scene that does not exist still
    // counts as a passage, only with no scene to report.
    const Case cases[] = {
        {50, "", CHintFinder::kHoverNoItem, "door", "-"},
        {250, "", CHintFinder::kHoverNoItem, "gate", "-"},
        {50, "key", CHintFinder::kHoverHeldItem, "door", "-"},
        {250, "key", CHintFinder::kHoverHeldItem, "gate", "-"},
        // Another item: the key action wins over the bare one whichever was declared first.
        {50, "coin", CHintFinder::kHoverOtherItem, "door", "-"},
        {250, "coin", CHintFinder::kHoverOtherItem, "gate", "-"},
        {450, "", CHintFinder::kHoverOtherItem, "statue", "-"},
        {450, "gem", CHintFinder::kHoverHeldItem, "statue", "-"},
        {650, "", CHintFinder::kHoverPassage, "to_tower", "tower"},
        {650, "key", CHintFinder::kHoverPassage, "to_tower", "tower"},
        {850, "", CHintFinder::kHoverMinigame, "to_lab", "lab"},
        {1050, "", CHintFinder::kHoverPassage, "to_void", "-"},
        {150, "", CHintFinder::kHoverNone, "-", "-"},
    };
    CSceneScript& hall = Scene(*m_Level, "hall");
    for (const Case& c : cases)
    {
        EXPECT_FALSE(hall.UpdateHover(c.x, 50, c.item));
        // The finder keeps the result of the last UpdateHover, so its three getters are read
        // before the next case moves the pointer.
        const CHintFinder& finder = hall.GetHintFinder();
        EXPECT_EQ(finder.GetHoverKind(), c.kind) << c.x << " " << c.item;
        EXPECT_EQ(IdOf(finder.GetHoverObject()), c.object) << c.x << " " << c.item;
        EXPECT_EQ(IdOf(finder.GetHoverScene()), c.scene) << c.x << " " << c.item;
    }
}

TEST_F(HintFinderTest, HintTargetsSkipIgnoredBlocksAndFollowTheActiveList)
{
    struct Case
    {
        const char* item;
        const char* target;
    };
    // Where two actions need the same item the one declared first wins, so both the bare hand and
    // the key give the door. The gem is needed only by the ignored statue action, and the oil
    // belongs to another scene.
    const Case cases[] = {{"", "door"}, {"key", "door"}, {"gem", "-"}, {"oil", "-"}, {"coin", "-"}};
    const CHintFinder& finder = Scene(*m_Level, "hall").GetHintFinder();
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(finder.FindHintTarget(c.item)), c.target) << c.item;

    // The door's key action goes inactive: the gate's is the next of its run.
    CSceneScript& hall = Scene(*m_Level, "hall");
    // The finder reference was taken before this change and still sees it, as the search reads the
    // active list at each call. With "unlock" gone, "gate_key" is the only action left for the
    // key.
    hall.SetActionActive(Action("hall", 1), false);
    EXPECT_EQ(IdOf(finder.FindHintTarget("key")), "gate");
    EXPECT_TRUE(hall.HasHintTarget("key"));
    EXPECT_FALSE(hall.HasHintTarget("gem"));
}

TEST_F(HintFinderTest, MinigamesAnswerForItemsNoActionNeeds)
{
    const CHintFinder& lab = Scene(*m_Level, "lab").GetHintFinder();
    // Being ignored by the hint does not keep a board out of the active list; it is passed over
    // later, during the search.
    ASSERT_EQ(lab.GetActiveMinigames().size(), 2u);
    EXPECT_EQ(IdOf(lab.FindHintTarget("lens")), "dial");
    EXPECT_EQ(IdOf(lab.FindHintTarget("gear")), "-") << "the hint passes over the gear board";
    EXPECT_EQ(IdOf(lab.FindHintTarget("")), "-");
}

TEST_F(HintFinderTest, ActivityReportsListABlockOnce)
{
    CSceneScript& hall = Scene(*m_Level, "hall");
    const CActionBlock& unlock = Action("hall", 1);
    // Reads the list anew at each call and counts entries that point to this very block, so a
    // double entry gives 2 rather than passing as found.
    const auto listed = [&]
    {
        const auto& actions = hall.GetHintFinder().GetActiveActions();
        return std::count(actions.begin(), actions.end(), &unlock);
    };
    ASSERT_EQ(listed(), 1) << "the first tick listed it";
    // Reporting a block active twice must not list it twice, and the double removal below must do
    // no harm either.
    hall.SetActionActive(unlock, true);
    EXPECT_EQ(listed(), 1);
    hall.SetActionActive(unlock, false);
    hall.SetActionActive(unlock, false);
    EXPECT_EQ(listed(), 0);
    // Listing the block again has to put it back in its sorted place rather than at the end, which
    // the order check below would notice.
    hall.SetActionActive(unlock, true);
    EXPECT_EQ(listed(), 1);
    // Ordered by the needed item, so the bare actions come first.
    const auto& actions = hall.GetHintFinder().GetActiveActions();
    // All five actions of the hall are listed, the ignored statue among them.
    ASSERT_EQ(actions.size(), 5u);
    // Compares each entry with the one before it. Equal items are allowed, as the expected run is
    // two empty ones, then gem, key and key.
    for (std::size_t i = 1; i < actions.size(); ++i)
        EXPECT_LE(std::string(actions[i - 1]->GetActiveObject().c_str()),
                  actions[i]->GetActiveObject().c_str());
}

TEST_F(HintFinderTest, TheNearestHintSceneIsTheFirstPassageOfTheShortestChain)
{
    struct Case
    {
        const char* item;
        const char* scene;
        std::int32_t distance;
    };
    // The answer is the first step and not the scene with the target: the rope hook is in the
    // attic, two passages away, and the result is the tower with distance 2. The gear board is
    // ignored by the hint, so it makes no scene reachable.
    const Case cases[] = {
        {"oil", "tower", 1},
        {"rope", "tower", 2},
        {"lens", "lab", 1},
        {"gear", "-", CHintFinder::kUnreachable},
        // Only the hall itself has a key target, and the attic leads back to it alone.
        {"key", "-", CHintFinder::kUnreachable},
        {"bone", "-", CHintFinder::kUnreachable},
    };
    CSceneScript& hall = Scene(*m_Level, "hall");
    for (const Case& c : cases)
    {
        // Starts at 0, which no row expects, so a call that left the distance unwritten would
        // fail.
        std::int32_t distance = 0;
        EXPECT_EQ(IdOf(hall.FindNearestHintScene(c.item, &distance)), c.scene) << c.item;
        EXPECT_EQ(distance, c.distance) << c.item;
        // The distance is optional: a null pointer must give the same scene.
        EXPECT_EQ(IdOf(hall.FindNearestHintScene(c.item, nullptr)), c.scene) << c.item;
    }
    CQuestScript& quest = Quest(*m_Level);
    // The scene given first is the start and the named one is the first step, which itself counts
    // as 1. The rope is in the attic, so the chain ends there; the key needs one more step to the
    // hall.
    EXPECT_EQ(quest.HintDistance(Scene(*m_Level, "tower"), "attic", "rope"), 1);
    EXPECT_EQ(quest.HintDistance(Scene(*m_Level, "tower"), "attic", "key"), 2) << "back down to the hall";
    EXPECT_EQ(quest.HintDistance(Scene(*m_Level, "tower"), "tower", "oil"), CHintFinder::kUnreachable)
        << "the start is never its own target";
    EXPECT_EQ(quest.HintDistance(Scene(*m_Level, "tower"), "nowhere", "oil"), CHintFinder::kUnreachable);
}

TEST_F(HintFinderTest, TheSceneAnswersHoverAndHintsFromItsScript)
{
    CScene* hall = m_Level->FindScene(hx::NameKey("hall"));
    ASSERT_NE(hall, nullptr);
    // Null stands for an empty hand. The call stores the hover, which the getters below read back
    // from the scene.
    EXPECT_FALSE(hall->UpdateHover(850, 50, nullptr));
    CSceneObject* object = nullptr;
    EXPECT_EQ(hall->GetHoverTarget(object), CHintFinder::kHoverMinigame);
    EXPECT_EQ(IdOf(object), "to_lab");
    EXPECT_EQ(IdOf(hall->GetHoverScene()), "lab");
    std::int32_t distance = 0;
    EXPECT_EQ(IdOf(hall->FindNearestHintScene("rope", &distance)), "tower");
    EXPECT_EQ(distance, 2);

    struct Case
    {
        const char* item;
        // False restricts the search to the scene's own targets. True falls back on the passage
        // that leads towards a target elsewhere, which is why oil gives nothing in one row and the
        // door in the next.
        bool neighbours;
        const char* object;
    };
    const Case cases[] = {
        {"key", false, "door"},
        {"oil", false, "-"},
        // Both the door and the tower passage lead straight to the lamp: the first listed wins.
        {"oil", true, "door"},
        {"rope", true, "door"},
        {"lens", true, "to_lab"},
        {"bone", true, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(hall->FindHintObject(c.item, c.neighbours)), c.object)
            << c.item << " " << c.neighbours;

    CQuestScript& quest = Quest(*m_Level);
    // A running command tree is simulated by hand. Each CommandStarted needs its CommandFinished,
    // or the quest would stay busy and hints would stay off.
    quest.CommandStarted();
    EXPECT_EQ(hall->FindHintObject("key", true), nullptr) << "no hint while a tree runs";
    quest.CommandFinished();
    EXPECT_EQ(IdOf(hall->FindHintObject("key", true)), "door");
}

TEST_F(HintFinderTest, LinkedScenesSplitTheFirstPassagesByTheMinigameFlag)
{
    CScene* hall = m_Level->FindScene(hx::NameKey("hall"));
    ASSERT_NE(hall, nullptr);
    struct Case
    {
        // The limit applies to the passages before they are split by kind. With 3 the door, the
        // tower passage and the lab are taken, giving two locations and one minigame. With 4 the
        // passage to the missing scene is included and both lists come back empty.
        std::uint32_t capacity;
        std::vector<std::string> minigames;
        std::vector<std::string> locations;
    };
    // The passages in list order: door and tower passage to the tower, the lab, then nowhere.
    const Case cases[] = {
        {0, {}, {}},
        {1, {}, {"tower"}},
        {3, {"lab"}, {"tower", "tower"}},
        {4, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Larger than the greatest capacity in the table. Both calls write to it from the start,
        // so the ids are copied out before the second call overwrites the first result.
        CScene* out[8] = {};
        std::vector<std::string> minigames;
        for (std::uint32_t i = 0, n = hall->GetLinkedMinigameScenes(out, c.capacity); i < n; ++i)
            minigames.push_back(IdOf(out[i]));
        std::vector<std::string> locations;
        for (std::uint32_t i = 0, n = hall->GetLinkedLocationScenes(out, c.capacity); i < n; ++i)
            locations.push_back(IdOf(out[i]));
        EXPECT_EQ(minigames, c.minigames) << c.capacity;
        EXPECT_EQ(locations, c.locations) << c.capacity;
    }
}

TEST_F(HintFinderTest, AScriptOfNoQuestFindsNoNeighbour)
{
    CScene* lab = m_Level->FindScene(hx::NameKey("lab"));
    ASSERT_NE(lab, nullptr);
    // The first scene record is the hall's, so the script built from it has the passage to the
    // tower, where the real hall finds the oil at distance 1.
    const SceneScriptRecord* record =
        FirstSceneScript(*FirstScriptLevel(GetScriptData().GetData(), GetScriptData().GetSize()));
    // Built by hand with no quest, which is what measures the chains through other scenes. The
    // search has to cope with that null and report no scene.
    CSceneScript hall(*record, nullptr, lab, nullptr);
    hall.RefreshAll();
    // Starts at 0, so the check shows that kUnreachable is written even when the search gives up.
    std::int32_t distance = 0;
    EXPECT_EQ(hall.FindNearestHintScene("oil", &distance), nullptr);
    EXPECT_EQ(distance, CHintFinder::kUnreachable);
}
} // namespace
} // namespace qe::scripts
