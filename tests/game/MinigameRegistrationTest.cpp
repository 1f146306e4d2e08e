// The game's minigame names on a real level: each makes its own minigame through the registry, and
// names are exact.

#include "game/MinigameRegistration.h"

#include "game/Minigame.h"
#include "game/MinigameManager.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "game/interface/MinigamePanel.h"
#include "qe/SceneView.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace hx::game
{
namespace
{
// Checks the game's real name table by building one-scene levels from minigame blocks and looking
// at what the manager then holds. Start makes the manager before the level and runs one tick, so
// blocks with nothing to wait for have made their minigames when it returns. Held minigames follow
// the order of the blocks, which lets the tests address them by index. The table tests need no
// level and read the rows directly.
class MinigameRegistration : public qe::scripts::test::ScriptLevelTest
{
protected:
    void SetUp() override { RegisterMinigames(); }
    void TearDown() override
    {
        m_View.SetScene(nullptr);
        m_Manager.reset();
        m_Level.reset();
        ScriptLevelTest::TearDown();
    }
    void Start(const std::string& blocks)
    {
        Load(
            "<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts>" +
            blocks + "</scripts></scene_content>\n");
        m_Manager = std::make_unique<CMinigameManager>(m_Panel, m_Captures);
        m_Level = Create("town");
        m_View.SetScene(m_Level->FindScene(NameKey("hall")));
        m_Manager->OnSceneChanged(&m_View);
        Tick();
    }
    void Tick()
    {
        Frame(*m_Level, 16);
        m_Manager->Update();
    }
    std::string HeldName(std::uint32_t i) const
    {
        const qe::scripts::CMinigameBlock* block = m_Manager->GetHeld(i)->GetOwningBlock();
        // A minigame without a block gives "?", which fails a name comparison instead of reading
        // through a null pointer.
        return block != nullptr ? std::string(block->GetMinigameName().View()) : "?";
    }

    CMinigamePanel m_Panel;
    qe::scripts::test::CSaveRequests m_Captures;
    qe::CSceneView m_View;
    std::unique_ptr<CMinigameManager> m_Manager;
    std::unique_ptr<qe::CLevel> m_Level;
};

TEST_F(MinigameRegistration, NamesAreExactAndEachMakesItsMinigame)
{
    Start(R"(<minigame_block id="a" guid="M1" minigame="MG_HogPeshera"/>
             <minigame_block id="b" guid="M2" minigame="mg_hog_romashka3"/>
             <minigame_block id="c" guid="M3" minigame="mg_hogpeshera"/>
             <minigame_block id="d" guid="M4" minigame="MG_Hog_Shkaf"/>)");
    ASSERT_EQ(m_Manager->GetHeldCount(), 3u) << "a name in other letter case finds nothing";
    // Block "c" differs from "a" only in letter case and makes nothing, so the three held are "a",
    // "b" and "d", and index 2 is "d".
    EXPECT_NE(dynamic_cast<CMG_Hog_Peshera*>(m_Manager->GetHeld(0)), nullptr);
    EXPECT_EQ(HeldName(1), "mg_hog_romashka3");
    EXPECT_EQ(HeldName(2), "MG_Hog_Shkaf");
}

TEST_F(MinigameRegistration, TheTableNamesEveryMinigameOnce)
{
    std::set<std::string> names;
    int hiddenObject = 0;
    for (const MinigameRow& row : GetMinigameTable())
    {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // The comparison adds 1 or 0. The total below is fixed, so adding or removing a
        // hidden-object row means changing it too.
        hiddenObject += row.kind == MinigameKind::kHiddenObject;
    }
    EXPECT_EQ(hiddenObject, 17);
    for (const char* name :
         {"hog", "MG_Sunduk", "MG_Sunduk6", "MG_Japan", "MG_Japan2", "MIzalivka", "MG_HOG_Ulica"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(MinigameRegistration, EveryMinigameCanBeMadeAndDroppedBeforeItsInit)
{
    // A block torn down before its first frame drops a minigame that never ran Init.
    for (const MinigameRow& row : GetMinigameTable())
    {
        // Asserted, not expected, because the next line calls through the pointer.
        ASSERT_NE(row.factory, nullptr) << row.name;
        // Owned by the loop body, so each minigame is destroyed before the next row's is made,
        // with no block, manager or Init involved.
        std::unique_ptr<qe::CMinigameBase> made = row.factory(NameKey(row.name));
        EXPECT_NE(dynamic_cast<CMinigame*>(made.get()), nullptr) << row.name;
    }
}
} // namespace
} // namespace hx::game
