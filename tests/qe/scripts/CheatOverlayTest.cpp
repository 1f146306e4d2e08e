#include "qe/scripts/CheatOverlay.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/Scene.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/SceneScript.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/qe/GpuFrames.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// hall: a door (centred on 32, 32) carrying a bare action, an action that waits for the key and
// a passage; a gate (centred on 200, 200) whose action is done once run. The m_ areas off to the
// side are what the blocks hide. The bare cellar has no script.
const char* const kXml = R"(<Structure><level id="castle">
  <scene id="hall" guid="S1" flags="1"/><scene id="tower" guid="S2"/><scene id="lab" guid="S3" flags="2"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <area id="door" guid="O1"><point offset="20 20"/><point offset="44 20"/><point offset="44 44"/><point offset="20 44"/></area>
  <area id="gate" guid="O2"><point offset="190 190"/><point offset="210 190"/><point offset="210 210"/><point offset="190 210"/></area>
  <area id="m_knock" guid="O3"><point offset="900 0"/><point offset="901 0"/><point offset="901 1"/></area>
  <area id="m_lock" guid="O4"><point offset="910 0"/><point offset="911 0"/><point offset="911 1"/></area>
</objects><scripts>
<action_block id="knock" guid="A1" object="door"><correct_commands><hide object="m_knock"/></correct_commands></action_block>
<action_block id="lock" guid="A2" object="door">
  <condition_inputs><i guid="A1"/></condition_inputs>
  <correct_commands><hide object="m_lock"/></correct_commands></action_block>
<action_block id="push" guid="A3" object="gate"><correct_commands/></action_block>
<scene_block id="pass" guid="P1" object="door" scene="tower"/>
</scripts></scene_content>
<scene_content guid="S2"><objects>
  <area id="stairs" guid="O5"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/><point offset="0 10"/></area>
</objects><scripts>
<action_block id="haunt" guid="A9" object="ghost"><correct_commands/></action_block>
</scripts></scene_content>
<scene_content guid="S3"><objects>
  <area id="dial" guid="O6"><point offset="100 100"/><point offset="120 100"/><point offset="120 120"/><point offset="100 120"/></area>
</objects><scripts>
<minigame_block id="anchored" guid="G1" minigame="cheat_anchored"/>
<minigame_block id="loose" guid="G2" minigame="cheat_loose"/>
</scripts></scene_content>
)";

// The lab's boards: one says where it sits (the dial), one does not; both count their skips.
CSceneObject* g_Dial = nullptr;

class CBoard : public CMinigameBase
{
public:
    explicit CBoard(bool anchored) : m_Anchored(anchored) {}
    void Init() override {}
    CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override { ++skips; }
    // Reads g_Dial at the time of the call, not at construction, so the board follows whatever the
    // fixture has set by then. A null result means the minigame gets no marker.
    CSceneObject* GetAnchorObject() override { return m_Anchored ? g_Dial : nullptr; }
    int skips = 0;

private:
    bool m_Anchored;
};

// Creation callback that moves a new board out of the caller's pointer into the vector passed as
// userData. The caller's pointer is null afterwards, and the board lives until the fixture clears
// the vector.
void KeepBoard(const hx::NameKey&, std::unique_ptr<CMinigameBase>& minigame, void* userData)
{
    static_cast<std::vector<std::unique_ptr<CMinigameBase>>*>(userData)->push_back(std::move(minigame));
}

// Expected state of one marker. x and y are the top left corner of its box, not its centre.
struct MarkerAt
{
    const char* block;
    bool ready;
    std::int32_t x, y;
};

class CheatOverlayTest : public test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        // The factories and the callback have to be in place before the level's first update,
        // because that is when the lab's boards are made.
        CMinigameRegistry& registry = CMinigameRegistry::Instance();
        registry.Register(hx::NameKey("cheat_anchored"),
                          [](const hx::NameKey&) -> std::unique_ptr<CMinigameBase>
                          { return std::make_unique<CBoard>(true); });
        registry.Register(hx::NameKey("cheat_loose"),
                          [](const hx::NameKey&) -> std::unique_ptr<CMinigameBase>
                          { return std::make_unique<CBoard>(false); });
        registry.SetCreateCallback(&KeepBoard, &m_Boards);
        Load(kXml);
        m_Level = Create("castle");
        ASSERT_NE(m_Level, nullptr);
        // The dial exists once the level is created, and a board may be asked for its anchor from
        // the first update on, so the pointer is set between the two.
        g_Dial = m_Level->FindObjectByPath(hx::NameKey("lab/dial"));
        m_Level->Update();
        m_Hall = m_Level->FindScene(hx::NameKey("hall"));
        ASSERT_NE(m_Hall, nullptr);
        ASSERT_NE(m_Hall->GetScript(), nullptr);
    }
    void TearDown() override
    {
        // The level goes first, while the boards and the dial pointer it worked with still exist.
        m_Level.reset();
        m_Boards.clear();
        // The registry is a singleton that outlives the fixture, and the callback carries the
        // address of m_Boards, so it must not stay registered past this point.
        CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
        g_Dial = nullptr;
        ScriptLevelTest::TearDown();
    }
    const CCheatOverlay& Overlay() const { return m_Hall->GetScript()->GetOverlay(); }
    // Finds a block of the hall by id. An unknown id fails the test but still returns the first
    // block, as a reference has to name something; the hall must therefore have at least one
    // block.
    const CBlockBase& Block(const char* id) const
    {
        for (std::uint32_t i = 0; i < m_Hall->GetBlockCount(); ++i)
            if (std::string(m_Hall->GetBlocks()[i]->GetId()) == id)
                return *m_Hall->GetBlocks()[i];
        ADD_FAILURE() << id;
        return *m_Hall->GetBlocks()[0];
    }
    // Compares the listed markers one by one, then the total of both lists, so that a marker
    // nobody expected fails too. The ASSERT leaves only this helper; the calling test goes on.
    void ExpectMarkers(const std::vector<MarkerAt>& expected, const char* when) const
    {
        for (const MarkerAt& m : expected)
        {
            const CCheat* marker = Overlay().FindMarker(Block(m.block));
            ASSERT_NE(marker, nullptr) << m.block << " " << when;
            EXPECT_EQ(marker->IsReady(), m.ready) << m.block << " " << when;
            EXPECT_EQ(marker->GetX(), m.x) << m.block << " " << when;
            EXPECT_EQ(marker->GetY(), m.y) << m.block << " " << when;
        }
        EXPECT_EQ(Overlay().GetReady().size() + Overlay().GetNotReady().size(), expected.size()) << when;
    }

    // Before the level, whose first refresh makes the markers.
    hx::test::CLogCapture m_Log;
    // Owns the boards that KeepBoard hands over. Declared before m_Level, so it is destroyed after
    // the level even if TearDown did not empty it.
    std::vector<std::unique_ptr<CMinigameBase>> m_Boards;
    std::unique_ptr<CLevel> m_Level;
    // Belongs to m_Level and dangles once that is reset.
    CScene* m_Hall = nullptr;
};

// A marker's corner lies 12 left of and above the centre of its object: the door's 32 gives 20,
// the gate's 200 gives 188. Further markers on one object move by 27, the second to the left (-7),
// the third to the right (47). The gate's marker is reported before the passage yet does not shift
// it, so the count is kept per object.
TEST_F(CheatOverlayTest, MarkersStackOnTheirObjectAndFollowTheBlocksWhileDisabled)
{
    EXPECT_FALSE(Overlay().IsEnabled());
    // Reported in kind order: the door's actions, then the gate's, then the passage.
    ExpectMarkers({{"knock", true, 20, 20},
                   {"lock", false, 20 - 27, 20},
                   {"push", true, 188, 188},
                   {"pass", true, 20 + 27, 20}},
                  "at the first refresh");
    EXPECT_FALSE(m_Hall->OverlayClick(30, 30)) << "a disabled overlay takes no click";
    // Gives a wrongly accepted click a frame to take effect before the area is checked.
    Frame(*m_Level, 16);
    EXPECT_FALSE(Hidden(*m_Level, "hall/m_knock"));

    // Running knock by an ordinary click makes lock ready: its red marker leaves for a white one,
    // placed anew among the markers still on the door.
    EXPECT_TRUE(m_Hall->Click(30, 30, ""));
    Frame(*m_Level, 16);
    Frame(*m_Level, 16);
    EXPECT_TRUE(Hidden(*m_Level, "hall/m_knock"));
    // Looked up only after the frames, since a block whose readiness changes gets another marker
    // and an earlier pointer would name the one that left.
    const CCheat* knock = Overlay().FindMarker(Block("knock"));
    const CCheat* lock = Overlay().FindMarker(Block("lock"));
    ASSERT_NE(knock, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(knock->IsReady()) << "a done action stays red";
    EXPECT_TRUE(lock->IsReady());
}

// knock is never run here, so lock's input stays unmet and a hidden m_lock can only come from the
// marker click.
TEST_F(CheatOverlayTest, AClickOnAMarkerRunsItsBlockWhateverItsInputs)
{
    m_Level->SetOverlayEnabled(true);
    EXPECT_TRUE(Overlay().IsEnabled());
    struct Case
    {
        std::int32_t x, y;
        bool taken;
    };
    // lock's box is -7..17 by 20..44: its left and top edges are inside, right and bottom outside.
    const Case cases[] = {{-8, 20, false}, {5, 45, false}, {300, 300, false}, {17, 44, true}};
    // The accepted point comes last, because the area it hides stays hidden and would spoil the
    // check of a later miss. From the corner (-7, 20), the point (17, 44) is 24 further on both
    // axes and still hits, while x = -8 and y = 45 are one step out.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m_Hall->OverlayClick(c.x, c.y), c.taken);
        Frame(*m_Level, 16);
        Frame(*m_Level, 16);
        EXPECT_EQ(Hidden(*m_Level, "hall/m_lock"), c.taken) << "lock waits for knock, yet runs";
    }
    EXPECT_FALSE(Hidden(*m_Level, "hall/m_knock")) << "only the marker's own block runs";
    // A second click on the done block's marker does not run it again.
    EXPECT_TRUE(m_Hall->OverlayClick(-7, 20));
    Frame(*m_Level, 16);

    m_Level->SetOverlayEnabled(false);
    // (20, 20) is the corner of knock's marker, so this click would run knock if the overlay were
    // still enabled.
    EXPECT_FALSE(m_Hall->OverlayClick(20, 20));
    Frame(*m_Level, 16);
    EXPECT_FALSE(Hidden(*m_Level, "hall/m_knock"));
}

TEST_F(CheatOverlayTest, WithoutTheCheatFontMarkersTakeNoHoverButStillTakeClicks)
{
    m_Level->SetOverlayEnabled(true);
    EXPECT_FALSE(m_Hall->UpdateHover(30, 30, "")) << "no font, so the hint finder has the point";
    CSceneObject* object = nullptr;
    // The marker covers this point but does not claim the hover, so the search goes on and ends at
    // the door beneath it.
    EXPECT_NE(m_Hall->GetHoverTarget(object), 0);
    EXPECT_EQ(object, Object(*m_Level, "hall/door"));
    EXPECT_TRUE(m_Hall->OverlayClick(30, 30));
    Frame(*m_Level, 16);
    Frame(*m_Level, 16);
    EXPECT_TRUE(Hidden(*m_Level, "hall/m_knock"));
}

TEST_F(CheatOverlayTest, AnActiveMinigameIsMarkedRedOnItsAnchorAndItsMarkerSkipsIt)
{
    CScene* lab = m_Level->FindScene(hx::NameKey("lab"));
    ASSERT_NE(lab, nullptr);
    ASSERT_NE(lab->GetScript(), nullptr);
    const CCheatOverlay& overlay = lab->GetScript()->GetOverlay();
    ASSERT_EQ(m_Boards.size(), 2u) << "both boards are made at the first update";
    // The refresh that follows a load reports the blocks again, now with their boards made.
    m_Level->StartScript();
    ASSERT_TRUE(overlay.GetReady().empty());
    ASSERT_EQ(overlay.GetNotReady().size(), 1u) << "a minigame with no anchor has no marker";
    const CCheat& marker = *overlay.GetNotReady()[0];
    EXPECT_STREQ(marker.GetBlock().GetId(), "anchored");
    // The dial's centre is 110 on both axes, less 12.
    EXPECT_EQ(marker.GetX(), 98);
    EXPECT_EQ(marker.GetY(), 98);

    m_Level->SetOverlayEnabled(true);
    EXPECT_TRUE(lab->OverlayClick(100, 100));
    Frame(*m_Level, 16);
    // Summing makes the check independent of the order in which the boards were made, and a total
    // of 1 rules out both a double skip and a skip of the unmarked board as well. The casts hold
    // because both factories make a CBoard.
    const int skips = static_cast<CBoard&>(*m_Boards[0]).skips + static_cast<CBoard&>(*m_Boards[1]).skips;
    EXPECT_EQ(skips, 1);
    EXPECT_TRUE(overlay.GetNotReady().empty()) << "a finished minigame loses its marker";
    EXPECT_FALSE(lab->OverlayClick(100, 100));
}

// The block names an object that the quest does not contain. Its marker starts exactly at (0, 0),
// without the usual 12 taken off, so the box reaches to 24 and a click at x = 25 misses.
TEST_F(CheatOverlayTest, ABlockWithoutItsObjectIsToldAndMarkedAtTheOrigin)
{
    CScene* tower = m_Level->FindScene(hx::NameKey("tower"));
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->GetBlockCount(), 1u);
    const CCheat* marker = tower->GetScript()->GetOverlay().FindMarker(*tower->GetBlocks()[0]);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetObject(), nullptr);
    EXPECT_EQ(marker->GetX(), 0);
    EXPECT_EQ(marker->GetY(), 0);
    // These messages come from SetUp, and are caught because m_Log is constructed with the
    // fixture, before SetUp runs.
    EXPECT_TRUE(m_Log.Contains("CCheat ctr"));
    EXPECT_TRUE(m_Log.Contains("Can't find scene object in block 'haunt'!"));
    tower->SetOverlayEnabled(true);
    EXPECT_TRUE(tower->OverlayClick(24, 24));
    EXPECT_FALSE(tower->OverlayClick(25, 0));
}

TEST_F(CheatOverlayTest, ScenesHandOutTheirScriptsBlocksAndASceneWithoutOneDeclines)
{
    const CSceneScript& script = *m_Hall->GetScript();
    EXPECT_EQ(m_Hall->GetBlocks(), script.GetBlocks());
    // Three action blocks and the passage.
    EXPECT_EQ(m_Hall->GetBlockCount(), 4u);

    CScene bare;
    EXPECT_EQ(bare.GetBlocks(), nullptr);
    EXPECT_EQ(bare.GetBlockCount(), 0u);
    bare.SetOverlayEnabled(true);
    EXPECT_FALSE(bare.OverlayClick(0, 0));
}

TEST_F(CheatOverlayTest, AHoveredMarkerPutsItsTooltipAboveAndLeftOfTheCursorWithinTheScene)
{
    const std::vector<std::uint8_t> table = hx::test::BlockFontImage();
    hx::graphics::CFont font;
    font.UseTable(reinterpret_cast<const hx::graphics::FontImageHeader*>(table.data()));
    hx::graphics::TextSize size;
    hx::graphics::CTextRender render;
    ASSERT_TRUE(render.MeasureText(font, u"pass", {0, 0, 1000, 1000}, hx::graphics::kTextMeasure, 0, size));
    // The first case puts the cursor at x = size.w and expects a hit, so the text has to be wide
    // enough to reach into the box, which begins at 20.
    ASSERT_GT(size.w, 20);
    ASSERT_GT(size.h, 0);

    CSceneObject* door = m_Level->FindObjectByPath(hx::NameKey("hall/door"));
    ASSERT_NE(door, nullptr);
    // Three markers already on the door: this one goes 27 up, to 20..45 by -7..18.
    CCheat marker(const_cast<CBlockBase&>(Block("pass")), door, true, 3);
    ASSERT_EQ(marker.GetX(), 20);
    ASSERT_EQ(marker.GetY(), -7);
    struct Case
    {
        std::int32_t x, y;
        bool hovered;
        std::int32_t tipX, tipY;
    };
    const Case cases[] = {
        // Near the left and top edges each axis keeps the cursor's coordinate.
        {size.w, 0, true, size.w, 0},
        {size.w + 1, size.h + 1, true, 1, 1},
        {44, 17, true, 44 - size.w, 17 - size.h},
        {45, 17, false, 44 - size.w, 17 - size.h},
    };
    // On each axis the tooltip steps back by its own size only when the cursor is further than
    // that from the edge: size.w stays as it is, size.w + 1 becomes 1. The rows depend on their
    // order, since the miss at x = 45 expects the tooltip left by the hit at 44.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(marker.Hover(c.x, c.y, &font), c.hovered);
        EXPECT_EQ(marker.IsHovered(), c.hovered);
        EXPECT_EQ(marker.GetTooltipX(), c.tipX);
        EXPECT_EQ(marker.GetTooltipY(), c.tipY);
    }
    ASSERT_TRUE(marker.Hover(30, 0, &font));
    EXPECT_FALSE(marker.Hover(0, 0, nullptr)) << "no font, no hover";
    EXPECT_TRUE(marker.IsHovered()) << "and the hovered state stays";
}

// The overlay drawn by the scene after its objects, read back from a real OpenGL frame.
class CheatOverlayDrawTest : public CheatOverlayTest, protected qe::test::GpuFrames
{
protected:
    static void SetUpTestSuite() { OpenFrames(); }
    static void TearDownTestSuite() { CloseFrames(); }
    void SetUp() override
    {
        // Skipping returns before the level is made. TearDown runs all the same, and resetting the
        // null m_Level does nothing.
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        CheatOverlayTest::SetUp();
    }
    // Draws the hall alone into a frame and returns its pixels. Inside this class the name hides
    // the Frame that advances a level.
    std::vector<std::uint32_t> Frame() const
    {
        return FrameOf([&](hx::CRenderer& renderer) { m_Hall->Draw(renderer); });
    }
};

TEST_F(CheatOverlayDrawTest, ReadyMarkersAreWhiteOthersRedAllOutlinedAndOnlyWhileEnabled)
{
    constexpr std::uint32_t kBlack = 0xFF000000u;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    constexpr std::uint32_t kRed = 0xFFC80000u;
    const std::vector<std::uint32_t> off = Frame();
    EXPECT_EQ(At(off, 32, 32), kBlack) << "nothing while disabled";

    m_Level->SetOverlayEnabled(true);
    const std::vector<std::uint32_t> on = Frame();
    // The boxes span x from 20 to 44 for knock, -7 to 17 for lock and 47 to 71 for the passage, so
    // 32, 8 and 59 each fall inside a different one. (32, 20) and (20, 32) lie on knock's top and
    // left edges.
    EXPECT_EQ(At(on, 32, 32), kWhite) << "knock can run";
    EXPECT_EQ(At(on, 8, 32), kRed) << "lock waits for knock";
    EXPECT_EQ(At(on, 59, 32), kWhite) << "the passage can run";
    EXPECT_EQ(At(on, 32, 20), kBlack) << "the outline";
    EXPECT_EQ(At(on, 20, 32), kBlack) << "the outline";
}
} // namespace
} // namespace qe::scripts
