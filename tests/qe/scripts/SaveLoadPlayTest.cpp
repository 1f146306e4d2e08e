// One play-through of a level that holds every block kind, played twice side by side: once straight
// through, and once saved and loaded into a newly built level after every step that leaves the
// level idle. Both must take the same clicks, list the same active blocks in the same order, give
// the same hints and hover kinds, and save the same bytes.
#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/HintFinder.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
struct Spot
{
    const char* scene;
    const char* object;
};

// Object i of a scene is the square [100i, 100i + 50] x [0, 50].
const Spot kSpots[] = {
    {"hall", "door"}, {"hall", "well"},    {"hall", "water"},   {"hall", "stairs"},
    {"hall", "lamp"}, {"hall", "chest"},   {"hall", "box"},     {"hall", "rope"},
    {"hall", "dust"}, {"cellar", "crate"}, {"cellar", "board"}, {"cellar", "exit"},
};

std::string Areas(const char* scene)
{
    std::string xml;
    int index = 0;
    for (const Spot& spot : kSpots)
    {
        if (std::string(spot.scene) != scene)
            continue;
        const int x = 100 * index++;
        const std::string l = std::to_string(x);
        const std::string r = std::to_string(x + 50);
        xml += std::string("<area id=\"") + spot.object + "\" guid=\"O" + std::to_string(index) +
               "\"><point offset=\"" + l + " 0\"/><point offset=\"" + r + " 0\"/><point offset=\"" + r +
               " 50\"/><point offset=\"" + l + " 50\"/></area>";
    }
    return xml;
}

// hall: the intro hides the dust and opens the well; knocking (a lasting tree) opens the stairs
// and the box; a bucket on the well shows the water, which can then be drawn; drawing or the lamp
// (lit once the stairs were taken) unlocks the chest's key action through an or block; the key
// frees the rope from its latch, and the chime cycle lets it be rung again and again.
// cellar: arriving fires an event block without a tree, which frees the crate; the crate starts
// the board minigame, and solving it frees the reward on the exit, which is also the way back.
std::string Xml()
{
    return std::string(R"(<Structure><level id="manor">
  <scene id="hall" guid="S1" flags="1"/><scene id="cellar" guid="S2"/>
</level></Structure>
<scene_content guid="S1"><objects>)") +
           Areas("hall") + R"(</objects><scripts>
<action_block id="knock" guid="K1" object="door"><correct_commands><sleep ms="100"/></correct_commands></action_block>
<action_block id="draw" guid="W1" object="water"><condition_inputs><i guid="E1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<action_block id="lamp" guid="L1" object="lamp"><condition_inputs><i guid="P1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<action_block id="chest" guid="C1" object="chest"><condition_inputs><i guid="W1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<action_block id="box" guid="C2" object="box"><condition_inputs><i guid="K1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<action_block id="unlock" guid="U1" object="chest" active_object="key"><condition_inputs><i guid="O1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands><incorrect_commands><sleep ms="0"/></incorrect_commands></action_block>
<action_block id="ring" guid="R1" object="rope"><condition_inputs><i guid="Y1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<environment_block id="well" guid="E1" object="well"><unblock_inputs><i guid="A1"/></unblock_inputs>
  <commands active_object="bucket"><show object="water"/></commands></environment_block>
<auto_action_block id="intro" guid="A1"><commands><hide object="dust"/></commands></auto_action_block>
<scene_block id="down" guid="P1" object="stairs" scene="cellar"><unblock_inputs><i guid="K1"/></unblock_inputs>
  <postopen_commands><sleep ms="0"/></postopen_commands></scene_block>
<group id="latch" guid="G1"><unblock_inputs><i guid="U1"/></unblock_inputs><column><i guid="R1"/></column></group>
<cycle id="chime" guid="Y1"><loop_blocks><i guid="R1"/></loop_blocks><column><i guid="R1"/></column></cycle>
<or_block id="either" guid="O1"><inputs><i guid="L1"/><i guid="W1"/></inputs></or_block>
</scripts></scene_content>
<scene_content guid="S2"><objects>)" +
           Areas("cellar") + R"(</objects><scripts>
<action_block id="crate" guid="X1" object="crate"><condition_inputs><i guid="V1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<action_block id="reward" guid="Z1" object="exit"><condition_inputs><i guid="M1"/></condition_inputs>
  <correct_commands><sleep ms="0"/></correct_commands></action_block>
<scene_block id="up" guid="P2" object="exit" scene="hall"/>
<minigame_block id="puzzle" guid="M1" minigame="play_board"><unblock_inputs><i guid="X1"/></unblock_inputs></minigame_block>
<scene_event_block id="arrive" guid="V1" event="open"/>
</scripts></scene_content>
)";
}

// The game's "open_scene": opens the named scene of the level at once.
class COpenScene : public CCommandBase
{
public:
    COpenScene(const NamedCommandRecord& record, CScene* scene, void* context) : CCommandBase(scene, context)
    {
        if (scene != nullptr && scene->GetLevel() != nullptr)
            if (CScene* target = scene->GetLevel()->FindScene(record.Pair(0).value))
                target->Open();
        Finish();
    }
    void Update() override {}
};

std::unique_ptr<CCommandBase> MakeOpenScene(const NamedCommandRecord& record, CScene* scene, void* context)
{
    return std::make_unique<COpenScene>(record, scene, context);
}

// Solved when the test says so; its hint for "gear" is the board.
class CBoard : public CMinigameBase
{
public:
    void Init() override {}
    CSceneObject* GetHintObject(const char* name) override
    {
        return std::string(name) == "gear" && GetScene() ? GetScene()->FindObject(hx::NameKey("board"))
                                                         : nullptr;
    }
    void Skip() override {}
};

std::unique_ptr<CMinigameBase> MakeBoard(const hx::NameKey&)
{
    return std::make_unique<CBoard>();
}

void Keep(const hx::NameKey&, std::unique_ptr<CMinigameBase>& minigame, void* games)
{
    static_cast<std::vector<std::unique_ptr<CMinigameBase>>*>(games)->push_back(std::move(minigame));
}

struct Step
{
    const char* name;
    const char* scene; // null: frames only
    const char* object;
    const char* item;
    int frames; // 16 ms frames after the click
    bool solve = false;
};

class SaveLoadPlayTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        CCommandRegistry::Instance().Register("open_scene", &MakeOpenScene);
        CMinigameRegistry::Instance().Register(hx::NameKey("play_board"), &MakeBoard);
        CMinigameRegistry::Instance().SetCreateCallback(&Keep, &m_Games);
        Load(Xml());
    }
    void TearDown() override
    {
        m_Straight.reset();
        m_Reloaded.reset();
        m_Games.clear();
        CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
        test::ScriptLevelTest::TearDown();
    }

    // The click's answer, then the frames.
    bool Play(CLevel& level, const Step& step)
    {
        bool taken = false;
        if (step.solve)
            for (auto& game : m_Games)
                if (game->GetScene() && game->GetScene()->GetLevel() == &level && !game->IsCompleted())
                    game->Complete();
        if (step.scene != nullptr)
        {
            CScene* scene = level.FindScene(hx::NameKey(step.scene));
            CSceneObject* object = scene ? scene->FindObject(hx::NameKey(step.object)) : nullptr;
            EXPECT_NE(object, nullptr) << step.object;
            taken = Scene(level, step.scene).OnClick(object, step.item);
        }
        for (int i = 0; i < step.frames; ++i)
            Frame(level, 16);
        return taken;
    }

    static std::vector<std::uint8_t> SaveLevel(CLevel& level)
    {
        CStateWriter writer;
        writer.Allocate(level.GetStateSize());
        level.SaveState(writer);
        EXPECT_FALSE(writer.HasOverflowed());
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }

    // A new build of the level with the saved bytes loaded, started as the game starts it.
    std::unique_ptr<CLevel> Reload(std::unique_ptr<CLevel> level)
    {
        const std::vector<std::uint8_t> saved = SaveLevel(*level);
        std::erase_if(m_Games, [&](const auto& game)
                      { return game->GetScene() != nullptr && game->GetScene()->GetLevel() == level.get(); });
        level.reset();
        std::unique_ptr<CLevel> loaded = Create("manor");
        EXPECT_TRUE(loaded->LoadState(saved.data(), std::uint32_t(saved.size())));
        loaded->StartScript();
        return loaded;
    }

    // What a player can tell about the level: the active blocks as the hint finder lists them, the
    // hint for each item, and the hover kind over each object with each item.
    static std::string Snapshot(CLevel& level)
    {
        static const char* const kItems[] = {"", "bucket", "key", "gear"};
        std::ostringstream out;
        for (const char* id : {"hall", "cellar"})
        {
            CSceneScript& script = Scene(level, id);
            const CHintFinder& finder = script.GetHintFinder();
            out << id << ": actions";
            for (const CActionBlock* block : finder.GetActiveActions())
                out << ' ' << block->GetId();
            out << "; passages";
            for (const CSceneBlock* block : finder.GetActiveSceneBlocks())
                out << ' ' << block->GetId();
            out << "; minigames";
            for (const CMinigameBlock* block : finder.GetActiveMinigames())
                out << ' ' << block->GetId();
            for (const char* item : kItems)
            {
                const CSceneObject* hint = script.FindHintObject(item, true);
                out << "; hint '" << item << "' " << (hint ? hint->GetId().c_str() : "-");
            }
            out << "; hover";
            int index = 0;
            for (const Spot& spot : kSpots)
            {
                if (std::string(spot.scene) != id)
                    continue;
                for (const char* item : kItems)
                {
                    script.UpdateHover(100 * index + 25, 25, item);
                    out << ' ' << finder.GetHoverKind();
                }
                ++index;
            }
            out << '\n';
        }
        return out.str();
    }

    std::vector<std::unique_ptr<CMinigameBase>> m_Games;
    std::unique_ptr<CLevel> m_Straight;
    std::unique_ptr<CLevel> m_Reloaded;
};

TEST_F(SaveLoadPlayTest, ALoadAfterEveryStepPlaysLikeNoLoadAtAll)
{
    const Step steps[] = {
        {"first tick", nullptr, nullptr, nullptr, 1},
        {"water before the bucket", "hall", "water", "", 0},
        {"lamp before the stairs", "hall", "lamp", "", 0},
        {"key before its conditions", "hall", "chest", "key", 0},
        {"knock starts a lasting tree", "hall", "door", "", 3},
        {"knock ends", nullptr, nullptr, nullptr, 5},
        {"bucket on the well", "hall", "well", "bucket", 0},
        {"bucket again", "hall", "well", "bucket", 0},
        {"draw the water", "hall", "water", "", 0},
        {"the box, active before the chest", "hall", "box", "", 0},
        {"key on the chest", "hall", "chest", "key", 0},
        {"ring", "hall", "rope", "", 1},
        {"ring again", "hall", "rope", "", 1},
        {"down the stairs", "hall", "stairs", "", 1},
        {"light the lamp", "hall", "lamp", "", 0},
        {"open the crate", "cellar", "crate", "", 1},
        {"reward before the board", "cellar", "exit", "gear", 0},
        {"solve the board", nullptr, nullptr, nullptr, 1, true},
        {"take the reward", "cellar", "exit", "", 0},
        {"back up", "cellar", "exit", "", 1},
        {"down again", "hall", "stairs", "", 1},
        {"ring once more", "hall", "rope", "", 1},
    };
    m_Straight = Create("manor");
    m_Reloaded = Create("manor");
    ASSERT_TRUE(m_Straight && m_Reloaded);
    // The game takes the level's first save as it starts it, before its first tick.
    m_Reloaded = Reload(std::move(m_Reloaded));
    int loads = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const bool straight = Play(*m_Straight, step);
        const bool reloaded = Play(*m_Reloaded, step);
        EXPECT_EQ(reloaded, straight) << "the same click is taken";
        ASSERT_EQ(m_Reloaded->IsScriptBusy(), m_Straight->IsScriptBusy());
        // Saves are captured only between trees.
        if (m_Straight->IsScriptBusy())
            continue;
        m_Reloaded = Reload(std::move(m_Reloaded));
        ++loads;
        EXPECT_EQ(Snapshot(*m_Reloaded), Snapshot(*m_Straight));
        EXPECT_EQ(SaveLevel(*m_Reloaded), SaveLevel(*m_Straight));
    }
    EXPECT_EQ(loads, int(std::size(steps)) - 1) << "only the lasting knock left the level busy";
    // The walk reached the end: the reward is done, the rope rang three times.
    EXPECT_EQ(Snapshot(*m_Straight).find("reward"), std::string::npos);
}
} // namespace
} // namespace qe::scripts
