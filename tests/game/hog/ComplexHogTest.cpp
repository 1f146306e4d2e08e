// The collect-and-use scene through the manager: items flown from the scene into its own bar,
// picked from the bar and used on their places, the three rule items, the introduction once per
// program run, the bar closing up after a use, and completion on the frame after the last use.

#include "game/hog/ComplexHog.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/CollectUseSolver.h"
#include "tests/game/hog/HogWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The index k stands for one item throughout. CollectScene writes the groups in this order and the
// records keep it, so until the first use k is also the index of the record and its cell. Tests
// name items by number: 0 needs the introduction, 1 and 2 decide about "ccc", 3 shows its own
// result.
const std::vector<std::string> kItems = {"hog_lupa", "hog_gofra", "hog_shlang", "hog_box"};
constexpr HogPoint kIntro{1100.0f, 150.0f};

// Items stand at x 200, 420, 640 and 860. Their areas reach 40 to either side (160 to 240, 380 to
// 460 and so on), so none overlap and a click on a centre means one item.
HogPoint StartOf(std::size_t k)
{
    return {200.0f + 220.0f * float(k), 300.0f};
}
HogPoint EndOf(std::size_t k)
{
    return {200.0f + 220.0f * float(k), 550.0f};
}

std::string Clip(const std::string& id, float x, float y, int flags = 0)
{
    static int guid = 0;
    return "<clip id=\"" + id + "\" guid=\"HCC" + std::to_string(++guid) +
           "\" clip_id=\"none\" color=\"-1\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"40 40\"" +
           (flags != 0 ? " object_flags=\"" + std::to_string(flags) + "\"" : std::string()) + "/>";
}

std::string Square(const char* id, HogPoint p, float half = 40)
{
    return HogArea(id, p.x - half, p.y - half, p.x + half, p.y + half);
}

// An item group: its picture at the start, its result at the end, the bar's pictures; the last
// item shows an extra result object instead of its "end".
std::string ItemGroup(std::size_t k, bool withTen = true)
{
    const HogPoint s = StartOf(k);
    const HogPoint e = EndOf(k);
    std::string children = HogImage("start", s.x, s.y, 60, 60) + HogImage("end", e.x, e.y, 60, 60) +
                           Square("area_start", s) + Square("area_end", e) +
                           HogImage("ico", 0, 0, 60, 60, "", 0, "blue") +
                           (withTen ? HogImage("ten", 0, 0, 60, 60) : std::string());
    if (kItems[k] == "hog_box")
        children += HogImage("obj_add_end", e.x, e.y + 100, 30, 30);
    return HogGroup(kItems[k], children);
}

std::string Wind()
{
    std::string children;
    for (const char* id : {"ckey", "ckeye", "cluch", "cbum", "cstv"})
        children += Clip(id, 640, 100);
    children += HogImage("tlist", 640, 100) + HogArea("agame", 0, 0, 10, 10);
    for (int i = 0; i <= 4; ++i)
        children += HogImage("tf" + std::to_string(i), 640, 100);
    for (int i = 1; i <= 9; ++i)
        children += HogImage("t" + std::to_string(i), 640, 100);
    return HogGroup("wind", children);
}

// Item groups come first, in kItems order, because the records follow the draw order. "cf" covers
// the whole 1280 by 800 screen in white, the known background that the drawing test compares with.
std::string CollectScene(bool withTen = true)
{
    std::string xml;
    for (std::size_t k = 0; k < kItems.size(); ++k)
        xml += ItemGroup(k, withTen);
    return xml + Wind() + Square("ars", kIntro) + Clip("crs", kIntro.x, kIntro.y) + Clip("ccc", 640, 200) +
           HogImage("cf", 640, 400, 1280, 800, "", 0, "white");
}

std::vector<CollectUseItem> Items()
{
    std::vector<CollectUseItem> items;
    for (std::size_t k = 0; k < kItems.size(); ++k)
        items.push_back({StartOf(k), EndOf(k)});
    return items;
}

class CollectUse : public HogWorld
{
public:
    // The flags for the introduction and the hose belong to the class, not to a scene, so they
    // outlive a level. Clearing them here and again in TearDown makes each test start like a fresh
    // program run, whatever order the tests run in.
    void SetUp() override
    {
        HogWorld::SetUp();
        CComplexHog::ResetRunFlags();
    }
    void TearDown() override
    {
        CComplexHog::ResetRunFlags();
        HogWorld::TearDown();
    }
    CComplexHog* Scene() { return Get<CComplexHog>(); }
    // In the item's own group.
    qe::CSceneObject* Child(const std::string& group, const char* id)
    {
        auto* found = static_cast<qe::CGroupObject*>(Object(group.c_str()));
        return found != nullptr ? found->FindChild(NameKey(id)) : nullptr;
    }
    // A missing child fails the test here and then counts as not shown, so an EXPECT_FALSE on the
    // result can't pass because of a misspelt id.
    bool ShownChild(std::size_t k, const char* id)
    {
        qe::CSceneObject* child = Child(kItems[k], id);
        EXPECT_NE(child, nullptr) << id;
        return child != nullptr && !kit::IsHidden(child);
    }
    bool WindShown(const char* id)
    {
        qe::CSceneObject* child = Child("wind", id);
        EXPECT_NE(child, nullptr) << id;
        return child != nullptr && !kit::IsHidden(child);
    }
    // The longest way, from (200, 300) to the cell centre at (395, 755), is about 495 pixels, some
    // 620 ms at 0.8 pixel per ms. The wait therefore lets the item land before the next click,
    // which matters because nothing can be picked from the bar during a flight.
    void Collect(std::size_t k)
    {
        Click(StartOf(k).x, StartOf(k).y);
        Wait(2000);
    }
    // Records close up after a use, so an item is found by its group's id: with the tube (k 1)
    // used, the hose (k 2) moves from record 2 to record 1. An item already used has no record,
    // which fails the test and gives 0.
    std::int32_t RecordOf(std::size_t k)
    {
        for (std::int32_t i = 0; i < Scene()->GetRecordCount(); ++i)
            if (kItems[k] == Scene()->GetRecord(i).group->GetId().c_str())
                return i;
        ADD_FAILURE() << kItems[k];
        return 0;
    }
    // Item k picked from its cell and used at its own end.
    bool Use(std::size_t k)
    {
        // The centre is read from the record at this moment because it changes as the bar closes
        // up: the hose's goes from 585 to 490 once the tube is gone. Item k must already be in the
        // bar.
        Click(Scene()->GetRecord(RecordOf(k)).cellCentreX, kFirstCell.y);
        const bool taken = Click(EndOf(k).x, EndOf(k).y);
        Wait(400);
        return taken;
    }
};

TEST_F(CollectUse, ItBindsEveryItemGroupInDrawOrderAndTakesTheHudQuietly)
{
    Start("HOG_Vagon", CollectScene());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(Scene()->GetRecordCount(), std::int32_t(kItems.size()));
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageWaiting);
    for (std::int32_t i = 0; i < Scene()->GetRecordCount(); ++i)
    {
        const CComplexHog::Record& record = Scene()->GetRecord(i);
        EXPECT_EQ(record.state, CComplexHog::kInScene);
        EXPECT_EQ(record.cellX, 360.0f + 95.0f * float(i));
        EXPECT_EQ(record.inventory, record.ico) << "without an inventory picture the icon serves";
    }
    // The records keep the scene's draw order.
    for (std::size_t k = 0; k < kItems.size(); ++k)
        EXPECT_STREQ(Scene()->GetRecord(std::int32_t(k)).group->GetId().c_str(), kItems[k].c_str());
    EXPECT_FALSE(WindShown("ckey"));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/ccc"));
    EXPECT_EQ(Scene()->GetHintObject(""), Object("cf"));
}

TEST_F(CollectUse, ACollectedItemFliesAtPointEightPixelsPerMsIntoItsCell)
{
    Start("HOG_Vagon", CollectScene());
    const std::size_t k = 0;
    EXPECT_TRUE(Click(StartOf(k).x, StartOf(k).y));
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageCollecting);
    // The click sets the collecting stage and the next frame starts the flight, so the start point
    // is read after this step.
    Step();
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageFlying);
    const float sx = Scene()->GetRecord(0).startX;
    const float sy = Scene()->GetRecord(0).startY;
    for (int i = 0; i < 10; ++i)
        Step();
    const float travelled = std::hypot(Scene()->GetMovingX() - sx, Scene()->GetMovingY() - sy);
    // Ten frames of 16 ms are 160 ms, and 160 * 0.8 gives 128 pixels.
    EXPECT_NEAR(travelled, 0.8f * 160.0f, 0.5f);
    // Heading for the first cell's centre.
    const float cross = (Scene()->GetMovingX() - sx) * (kFirstCell.y - sy) -
                        (Scene()->GetMovingY() - sy) * (kFirstCell.x - sx);
    EXPECT_NEAR(cross, 0.0f, 1.0f);
    EXPECT_FALSE(Click(kFirstCell.x, kFirstCell.y)) << "nothing to pick while it flies";
    EXPECT_TRUE(StepUntil([&] { return Scene()->GetStage() == CComplexHog::kStageWaiting; }, 200));
    EXPECT_EQ(Scene()->GetRecord(0).state, CComplexHog::kInInventory);
    EXPECT_FALSE(Click(StartOf(k).x, StartOf(k).y)) << "an item is collected once";
}

// Both failures end in the waiting stage with the item still in the bar. A put on another item's
// place says nothing, while the right place before the introduction says kRefusedTextId, so the
// said list tells them apart.
TEST_F(CollectUse, AMissOrARefusalPutsTheItemBackInTheBarSilently)
{
    Start("HOG_Vagon", CollectScene());
    Collect(0); // the magnifier, refused until the introduction ran
    const std::int32_t lupa = 0;
    ASSERT_EQ(Scene()->GetRecord(lupa).state, CComplexHog::kInInventory);
    // Its cell is the last one filled; a miss on another item's place.
    const float cell = Scene()->GetRecord(lupa).cellCentreX;
    EXPECT_TRUE(Click(cell, kFirstCell.y));
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageHolding);
    Move(700, 650);
    EXPECT_EQ(Scene()->GetMovingX(), 700.0f);
    EXPECT_FALSE(Click(EndOf(1).x, EndOf(1).y));
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageWaiting);
    EXPECT_TRUE(m_Hud.said.empty());
    EXPECT_TRUE(Click(cell, kFirstCell.y));
    EXPECT_FALSE(Click(EndOf(0).x, EndOf(0).y));
    EXPECT_EQ(m_Hud.said, std::vector<std::int32_t>{CComplexHog::kRefusedTextId});
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageWaiting);
    EXPECT_EQ(Scene()->GetRecord(lupa).state, CComplexHog::kInInventory);
    EXPECT_FALSE(ShownChild(0, "end"));
}

TEST_F(CollectUse, TheIntroductionRunsOncePerProgramRunAndUnlocksTheMagnifier)
{
    Start("HOG_Vagon", CollectScene());
    EXPECT_TRUE(Click(kIntro.x, kIntro.y));
    EXPECT_EQ(m_Hud.said, std::vector<std::int32_t>{CComplexHog::kIntroTextId});
    EXPECT_TRUE(CComplexHog::IntroDone());
    Wait(100);
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageWaiting);
    EXPECT_FALSE(Click(kIntro.x, kIntro.y));

    // A new game in the same run: the introduction stays done.
    NewLevel();
    m_Hud.said.clear();
    EXPECT_FALSE(Click(kIntro.x, kIntro.y));
    EXPECT_TRUE(m_Hud.said.empty());
    Collect(0);
    const std::int32_t lupa = 0;
    Click(Scene()->GetRecord(lupa).cellCentreX, kFirstCell.y);
    Click(EndOf(0).x, EndOf(0).y);
    Wait(100);
    EXPECT_TRUE(m_Hud.said.empty());
    EXPECT_TRUE(ShownChild(0, "end")) << "the magnifier's result";
    EXPECT_EQ(Scene()->GetRecordCount(), std::int32_t(kItems.size()) - 1);
}

// With {1} the tube shows "ccc" and it stays. With {1, 2} the tube comes first, but the clip is
// hidden by the time the hose has been used. With {2, 1} the hose is already used, and the tube
// leaves the clip hidden.
TEST_F(CollectUse, TheTubeStartsTheClipUnlessTheHoseWasUsedFirst)
{
    struct Case
    {
        std::vector<std::size_t> order;
        bool cccShown;
    };
    // 1 the tube, 2 the hose.
    for (const Case& c : {Case{{1}, true}, Case{{1, 2}, false}, Case{{2, 1}, false}})
    {
        // HoseUsed outlasts a new Start, so {1, 2} would otherwise hand its used hose on to the
        // next case.
        CComplexHog::ResetRunFlags();
        Start("HOG_Vagon", CollectScene());
        for (std::size_t k : c.order)
            Collect(k);
        for (std::size_t k : c.order)
            Use(k);
        EXPECT_EQ(!Hidden(*m_Level, "puzzle/ccc"), c.cccShown) << c.order.size() << " " << c.order[0];
        EXPECT_EQ(CComplexHog::HoseUsed(), c.order.size() > 1);
    }
}

// The order of collecting doesn't choose the cell: the box is collected first and still goes to
// the fourth, at 395 + 3 * 95 = 680. Both uses here take away the last record, so records 0 and 1
// keep their numbers; the solver's test is the one that moves items down.
TEST_F(CollectUse, AUsedItemLeavesTheBarAndTheRestMoveDownACell)
{
    Start("HOG_Vagon", CollectScene());
    Collect(3);
    Collect(2);
    ASSERT_EQ(Scene()->GetRecord(3).state, CComplexHog::kInInventory);
    ASSERT_EQ(Scene()->GetRecord(2).state, CComplexHog::kInInventory);
    EXPECT_TRUE(Click(kFirstCell.x + 3 * 95.0f, kFirstCell.y));
    // The click that puts the item down returns false even when the use is accepted, so the stage
    // is what shows that it began.
    EXPECT_FALSE(Click(EndOf(3).x, EndOf(3).y));
    EXPECT_EQ(Scene()->GetStage(), CComplexHog::kStageUsing);
    Wait(100);
    EXPECT_TRUE(ShownChild(3, "obj_add_end")) << "its own result object, not its end picture";
    EXPECT_FALSE(ShownChild(3, "end"));
    EXPECT_EQ(Scene()->GetRecordCount(), 3);
    EXPECT_EQ(Scene()->GetRecord(3).state, CComplexHog::kEmpty);

    // The hose, record 2, is used next; the box's cell would have been the fourth.
    EXPECT_TRUE(Click(kFirstCell.x + 2 * 95.0f, kFirstCell.y));
    EXPECT_FALSE(Click(EndOf(2).x, EndOf(2).y));
    Wait(100);
    EXPECT_TRUE(ShownChild(2, "end"));
    Collect(1);
    // With the hose gone the tube sits where it was, the cells behind it closed up.
    EXPECT_EQ(Scene()->GetRecordCount(), 2);
    EXPECT_STREQ(Scene()->GetRecord(1).group->GetId().c_str(), "hog_gofra");
    EXPECT_EQ(Scene()->GetRecord(2).state, CComplexHog::kEmpty);
    EXPECT_FALSE(Click(kFirstCell.x, kFirstCell.y)) << "the magnifier is still in the scene";
    EXPECT_FALSE(Click(kFirstCell.x + 2 * 95.0f, kFirstCell.y)) << "an empty cell";
    EXPECT_TRUE(Click(kFirstCell.x + 95.0f, kFirstCell.y));
    EXPECT_FALSE(PrizeShown());
}

// The introduction has to be played first, as the magnifier, item 0, is refused without it. The
// solver then picks from the first cell four times, which works only if the bar closes up after
// each use.
TEST_F(CollectUse, TheSolverPlaysItToTheEndAndItCompletesOnce)
{
    Start("HOG_Vagon", CollectScene());
    SolveCollectUse(*this, Items(), &kIntro);
    EXPECT_TRUE(PrizeShown());
    EXPECT_TRUE(WindShown("ckey")) << "the final clip starts";
    EXPECT_FALSE(WindShown("tlist"));
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{}) << "the mode given back once";
    EXPECT_EQ(Scene(), nullptr) << "a completed scene leaves the manager";
    EXPECT_FALSE(Click(StartOf(0).x, StartOf(0).y));
    Wait(100);
    EXPECT_TRUE(m_Hud.modes.empty());
}

// The scene holds the mode while its room is shown: the hall gives it back, and returning takes it
// again, leaving a single entry.
TEST_F(CollectUse, LeavingUnsolvedGivesTheModeBack)
{
    Start("HOG_Vagon", CollectScene());
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("puzzle");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
}

TEST_F(CollectUse, TheHeldItemIsDrawnAtThePointerAndTheBarAtTheBottom)
{
    Start("HOG_Vagon", CollectScene());
    Collect(2);
    Click(kFirstCell.x + 2 * 95.0f, kFirstCell.y);
    // (640, 640) lies clear of the item pictures, whose rows span y 270 to 330 and 520 to 580, so
    // blue there has to come from the held icon.
    Move(640, 640);
    const std::vector<std::uint32_t> frame = DrawFrame();
    EXPECT_EQ(At(frame, 640, 640), 0xFF0000FFu) << "the blue icon under the pointer";
    EXPECT_EQ(At(frame, 100, 780), 0xFFFFFFFFu) << "left of the 600-wide bar";
    EXPECT_NE(At(frame, 345, 790), 0xFFFFFFFFu) << "the bar";
}

// With "ten" left out of each group, a frame is drawn in three states: the item in the bar, held
// at the pointer, and used with its record removed. The last check makes sure that the use itself
// went through.
TEST_F(CollectUse, GroupsWithoutTheirBarPictureAreDrawnWithoutACrash)
{
    Start("HOG_Vagon", CollectScene(false));
    Collect(2);
    DrawFrame();
    Click(kFirstCell.x + 2 * 95.0f, kFirstCell.y);
    DrawFrame();
    Click(EndOf(2).x, EndOf(2).y);
    Wait(100);
    DrawFrame();
    EXPECT_EQ(Scene()->GetRecordCount(), std::int32_t(kItems.size()) - 1);
}
} // namespace
} // namespace hx::game::test
