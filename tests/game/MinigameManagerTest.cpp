// The minigame manager on real levels built from quest XML: the registry's minigames are taken as
// the level's blocks make them, activated by the scene of the top view, offered input in order,
// swept when their block is done, and saved in the order a load makes them again.

#include "game/MinigameManager.h"

#include "game/Minigame.h"
#include "game/interface/MinigamePanel.h"
#include "qe/MinigameRegistry.h"
#include "qe/SceneView.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx::game
{
namespace
{
// Drives a minigame manager with probe minigames that write each notable call, prefixed with their
// tag, to one shared event list, so a test can compare the exact order of calls across probes. A
// test builds the level with Start, runs Tick so the ready blocks make their minigames, and moves
// between scenes with Show. What happens in between depends on the two halves of a tick: the
// level's script runs first, then the manager's update. Tests that need the state between those
// halves call Frame alone. The list outlives a test, so it is emptied in SetUp and again before a
// step whose events matter.
std::vector<std::string> g_Events;

// Takes clicks inside its box, completes on a click at its box's centre, and saves its tag.
class CProbe : public CMinigame
{
public:
    void Init() override
    {
        // The tag comes from the block's arguments and stays 0 until Init has run; other argument
        // names are ignored.
        for (std::uint32_t i = 0; i < GetArgumentCount(); ++i)
        {
            const qe::CommandPair& pair = GetArguments()[i];
            if (pair.name.View() == "tag")
                tag = std::stoi(std::string(pair.value.View()));
        }
    }
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override {}
    void Activate(qe::CSceneView* shown) override
    {
        view = shown;
        Log("activate");
    }
    void Deactivate() override { Log("deactivate"); }
    // Counted rather than logged, so a tick between two steps leaves the expected event lists
    // unchanged.
    void Update() override { ++updates; }
    void Render(CRenderer&) override { Log("render"); }
    bool OnLButtonDown(std::int32_t x, std::int32_t) override
    {
        // Logged before the position is judged, so a click that is declined still shows that it
        // was offered.
        Log("down");
        // A click at x 500 both completes the probe and is taken, since 500 is below 1000; one at
        // x 2000 is declined.
        if (x == 500)
            Complete();
        return x < 1000;
    }
    bool OnMouseMove(std::int32_t, std::int32_t) override { return false; }
    void OnActivated() override { Log("activated"); }
    void SaveState(qe::CStateWriter& writer) override { writer.WriteInt(tag); }
    // Succeeds only when the record read is this probe's own tag, which turns a wrong record order
    // into a failed load.
    bool LoadState(qe::CStateReader& reader) override { return reader.ReadInt() == tag; }

    void Log(const char* what) { g_Events.push_back(std::to_string(tag) + " " + what); }

    int tag = 0;
    int updates = 0;
    qe::CSceneView* view = nullptr;
};

std::unique_ptr<qe::CMinigameBase> MakeProbe(const NameKey&)
{
    return std::make_unique<CProbe>();
}

// Corners run from (x, 0) to (x + 10, 10), so the lever made with x 0 contains the tests' click at
// (5, 5).
std::string Square(const char* id, const char* guid, int x)
{
    const std::string l = std::to_string(x), r = std::to_string(x + 10);
    return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\"><point offset=\"" + l +
           " 0\"/><point offset=\"" + r + " 0\"/><point offset=\"" + r + " 10\"/><point offset=\"" + l +
           " 10\"/></area>";
}

// The inner XML goes in ahead of the arguments; the level uses it to make a block wait for another
// one.
std::string Probe(const char* id, const char* guid, int tag, const std::string& inner = "")
{
    return std::string("<minigame_block id=\"") + id + "\" guid=\"" + guid + "\" minigame=\"mm_probe\">" +
           inner + "<arguments><a key=\"tag\" value=\"" + std::to_string(tag) +
           "\"/></arguments></minigame_block>";
}

// hall: a lever whose click lets "late" be made; attic: two minigames ready at once; cellar: none.
std::string TownXml(const std::string& atticExtra = "")
{
    // Scene contents are tied to their scenes by guid. The extra blocks follow "early" and
    // "second", so those two keep places 0 and 1 among the held minigames however many are added.
    return "<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\"/><scene id=\"attic\" "
           "guid=\"S2\"/>"
           "<scene id=\"cellar\" guid=\"S3\"/></level></Structure>\n"
           "<scene_content guid=\"S1\"><objects>" +
           Square("lever", "O1", 0) +
           "</objects><scripts><action_block id=\"lever\" guid=\"A1\" "
           "object=\"lever\"><correct_commands><hide object=\"lever\"/></correct_commands></action_block>" +
           Probe("late", "M3", 3, "<unblock_inputs><i guid=\"A1\"/></unblock_inputs>") +
           "</scripts></scene_content>\n<scene_content guid=\"S2\"><objects/><scripts>" +
           Probe("early", "M1", 1) + Probe("second", "M2", 2) + atticExtra +
           "</scripts></scene_content>\n<scene_content guid=\"S3\"><objects/><scripts/></scene_content>\n";
}

class MinigameManager : public qe::scripts::test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        qe::CMinigameRegistry::Instance().Register(NameKey("mm_probe"), MakeProbe);
        g_Events.clear();
    }
    void TearDown() override
    {
        // The view points at a scene the level owns, so it lets go first. Left to the members'
        // destructors, the level would go before the manager and the view, as it is declared last.
        m_View.SetScene(nullptr);
        m_Manager.reset();
        m_Level.reset();
        ScriptLevelTest::TearDown();
    }
    // The manager exists before the level, ready for the minigames its blocks make. No tick is run
    // here, so nothing is held until the test calls Tick.
    void Start(const std::string& xml = TownXml())
    {
        Load(xml);
        m_Manager = std::make_unique<CMinigameManager>(m_Panel, m_Captures);
        m_Level = Create("town");
        Show("hall");
    }
    void Show(const char* scene)
    {
        // The view gets its scene before the manager is told, because the manager is handed only
        // the view.
        m_View.SetScene(m_Level->FindScene(NameKey(scene)));
        m_Manager->OnSceneChanged(&m_View);
    }
    void Tick()
    {
        Frame(*m_Level, 16);
        m_Manager->Update();
    }
    // The cast is unchecked; it holds because every block in these levels names mm_probe.
    CProbe* Held(std::uint32_t i) const { return static_cast<CProbe*>(m_Manager->GetHeld(i)); }
    std::vector<int> HeldTags() const
    {
        std::vector<int> tags;
        for (std::uint32_t i = 0; i < m_Manager->GetHeldCount(); ++i)
            tags.push_back(Held(i)->tag);
        return tags;
    }
    std::vector<std::uint8_t> Save() const
    {
        qe::CStateWriter writer;
        writer.Allocate(m_Manager->GetStateSize());
        m_Manager->SaveState(writer);
        // Copies up to the write position, so the size shows what was really written and not what
        // was allocated.
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }

    CMinigamePanel m_Panel;
    qe::scripts::test::CSaveRequests m_Captures;
    qe::CSceneView m_View;
    std::unique_ptr<CMinigameManager> m_Manager;
    std::unique_ptr<qe::CLevel> m_Level;
};

TEST_F(MinigameManager, MinigamesAreActiveOnlyWhileTheirSceneIsOnTop)
{
    Start();
    Tick();
    EXPECT_EQ(HeldTags(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_Manager->GetActiveCount(), 0u) << "the attic is not shown";
    EXPECT_TRUE(g_Events.empty());

    Show("attic");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"1 activate", "1 activated", "2 activate", "2 activated"}));
    EXPECT_EQ(Held(0)->view, &m_View);
    EXPECT_TRUE(m_Manager->IsOwnedByMinigame(m_Level->FindScene(NameKey("attic"))));
    EXPECT_FALSE(m_Manager->IsOwnedByMinigame(m_Level->FindScene(NameKey("hall"))));
    Tick();
    // One update after two ticks: the first tick ran while the attic was not shown, and a held but
    // inactive minigame is not updated.
    EXPECT_EQ(Held(0)->updates, 1);

    g_Events.clear();
    Show("cellar");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"1 deactivate", "2 deactivate"}));
    EXPECT_EQ(m_Manager->GetActiveCount(), 0u);
    Show("attic");
    EXPECT_EQ(m_Manager->GetActiveCount(), 2u) << "active again each time the scene returns";
}

TEST_F(MinigameManager, AMinigameMadeWhileItsSceneIsShownIsActivatedAtOnce)
{
    Start();
    Tick();
    // The click does the lever's action block, which is the input "late" waits for, so the next
    // tick makes probe 3.
    ASSERT_TRUE(m_Level->FindScene(NameKey("hall"))->Click(5, 5, ""));
    Tick();
    EXPECT_EQ(HeldTags(), (std::vector<int>{1, 2, 3}));
    // Three are held, but the hall is on top and only probe 3 belongs to it.
    ASSERT_EQ(m_Manager->GetActiveCount(), 1u);
    EXPECT_EQ(m_Manager->GetActive(0), Held(2));
    EXPECT_EQ(m_Panel.GetMinigame(), Held(2));
}

TEST_F(MinigameManager, ThePanelSkipTimeStartsAgainOnlyForAnotherMinigame)
{
    Start();
    Tick();
    Show("attic");
    EXPECT_EQ(m_Panel.GetMinigame(), Held(1)) << "the last one activated";
    m_Panel.SetSkipElapsed(4000);
    Show("cellar");
    // Activated directly, because showing the attic again would activate probe 1 before probe 2,
    // and that change of minigame would itself restart the time.
    m_Manager->Activate(Held(1), &m_View);
    EXPECT_EQ(m_Panel.GetSkipElapsed(), 4000);
    m_Manager->Activate(Held(0), &m_View);
    EXPECT_EQ(m_Panel.GetSkipElapsed(), 0);
}

TEST_F(MinigameManager, TheFirstTakerEndsEachRoute)
{
    Start();
    Tick();
    Show("attic");
    g_Events.clear();
    EXPECT_TRUE(m_Manager->OnClick(10, 10));
    EXPECT_EQ(g_Events, (std::vector<std::string>{"1 down"}));
    g_Events.clear();
    EXPECT_FALSE(m_Manager->OnClick(2000, 10));
    EXPECT_EQ(g_Events, (std::vector<std::string>{"1 down", "2 down"}));
    EXPECT_FALSE(m_Manager->OnMouseMove(1, 1));
    EXPECT_FALSE(m_Manager->OnLButtonUp(1, 1)) << "the base declines a release";
    EXPECT_TRUE(m_Manager->OnRButtonDown(1, 1)) << "and takes a right press";
}

TEST_F(MinigameManager, ADoneMinigameIsSweptAndACaptureIsAskedFor)
{
    Start();
    Tick();
    Show("attic");
    EXPECT_TRUE(m_Manager->OnClick(500, 0));
    EXPECT_EQ(m_Manager->GetHeldCount(), 2u) << "the block turns done in the level's tick";
    // Taken after the click, so the rise checked below comes from the tick that sweeps the
    // minigame.
    const int before = m_Captures.requests;
    Tick();
    EXPECT_EQ(HeldTags(), (std::vector<int>{2}));
    ASSERT_EQ(m_Manager->GetActiveCount(), 1u);
    EXPECT_EQ(Held(0), m_Manager->GetActive(0)) << "the active list closes up";
    EXPECT_GE(m_Captures.requests, before + 1);
}

TEST_F(MinigameManager, ASolvedMinigameIsNeverDeactivated)
{
    Start();
    Tick();
    Show("attic");
    EXPECT_TRUE(m_Manager->OnClick(500, 0)) << "probe 1 completes";
    g_Events.clear();
    Show("cellar"); // the same frame: its block has not finished the completion off yet
    EXPECT_EQ(g_Events, (std::vector<std::string>{"2 deactivate"}));
    Tick();
    EXPECT_EQ(HeldTags(), (std::vector<int>{2}));

    Show("attic");
    // Probe 1 is already swept, so place 0 is now probe 2, the last one held.
    Held(0)->Complete();
    Frame(*m_Level, 16); // the block is done; the scene changes before the minigames' update
    g_Events.clear();
    Show("cellar");
    EXPECT_TRUE(g_Events.empty());
    // No manager update has run since the completion, so the scene change itself must have swept
    // the done minigame.
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(MinigameManager, AtMostFiveActiveAndThirtyHeld)
{
    std::string extra;
    // With "early" and "second" this makes 32 blocks. Tags start at 10 to stay clear of the
    // level's own 1 to 3.
    for (int i = 0; i < 30; ++i)
    {
        const std::string guid = "N" + std::to_string(i);
        extra += Probe(("more" + std::to_string(i)).c_str(), guid.c_str(), 10 + i);
    }
    Start(TownXml(extra));
    Tick();
    EXPECT_EQ(m_Manager->GetHeldCount(), 30u) << "the 31st and 32nd are dropped";
    Show("attic");
    EXPECT_EQ(m_Manager->GetActiveCount(), 5u);
    EXPECT_EQ(m_Manager->GetActive(4), Held(4));
}

TEST_F(MinigameManager, SavesInTheOrderALoadMakesThemAgain)
{
    Start();
    Tick();
    ASSERT_TRUE(m_Level->FindScene(NameKey("hall"))->Click(5, 5, ""));
    Tick();
    ASSERT_EQ(HeldTags(), (std::vector<int>{1, 2, 3})) << "made in play order";
    const std::vector<std::uint8_t> minigames = Save();
    // Four bytes for the count and four for each of the three tags: 4 + 3 * 4 = 16.
    EXPECT_EQ(minigames.size(), 16u);
    // Qualified because the fixture's own Save hides the base class's one, which takes a script.
    const std::vector<std::uint8_t> level =
        qe::scripts::test::ScriptLevelTest::Save(*m_Level->GetQuestScript());

    // A new game window's manager, and the level state restored before the script's first tick.
    m_View.SetScene(nullptr);
    m_Manager = std::make_unique<CMinigameManager>(m_Panel, m_Captures);
    m_Level = Create("town");
    qe::CStateReader levelReader(level.data(), std::uint32_t(level.size()));
    // With the lever's block restored as done, "late" is ready on the first tick and is made with
    // its scene, ahead of the attic's two.
    ASSERT_TRUE(m_Level->GetQuestScript()->LoadState(levelReader));
    Show("hall");
    Tick();
    EXPECT_EQ(HeldTags(), (std::vector<int>{3, 1, 2})) << "the scenes' scripts in record order";
    qe::CStateReader reader(minigames.data(), std::uint32_t(minigames.size()));
    // Passes only if the records were written as 3, 1, 2, although the saving manager held 1, 2,
    // 3.
    EXPECT_TRUE(m_Manager->LoadState(reader));
}

TEST_F(MinigameManager, ALoadWithAnotherCountFails)
{
    Start();
    Tick();
    std::vector<std::uint8_t> bytes = Save();
    // The count comes first in the record; two minigames are held, so 3 no longer matches.
    bytes[0] = 3;
    qe::CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
    EXPECT_FALSE(m_Manager->LoadState(reader));
    // Two bytes end inside the four-byte count, so not even that can be read.
    qe::CStateReader truncated(bytes.data(), 2);
    EXPECT_FALSE(m_Manager->LoadState(truncated));
}

TEST_F(MinigameManager, AManagerThatIsGoneIsNeverCalledBack)
{
    Start();
    // Dropped before the first frame, so the blocks make their minigames with no manager there.
    // Reaching the end without a crash is the whole check.
    m_Manager.reset();
    Frame(*m_Level, 16);
    SUCCEED() << "the registry deleted the minigames nobody listened for";
}
} // namespace
} // namespace hx::game
