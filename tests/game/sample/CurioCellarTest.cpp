// The curio cellar of the second level through the game window: the tower hall's door leads down
// to it, its picture opens the wagon, where the solver collects every tool into the room's bar and
// uses each on its place by real clicks; the wagon closes once done and the cellar marks it solved.
// Its other pictures open rooms played the same way by their solvers.
#include "game/hog/ComplexHog.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "tests/game/hog/CollectUseSolver.h"
#include "tests/game/sample/CurioRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
// The wagon's tools in the scene's draw order: where each lies and where it is used.
const std::vector<CollectUseItem> kWagonTools = {
    {{200, 250}, {300, 520}},   // the magnifier, on the tiny map
    {{500, 200}, {570, 520}},   // the tube, on the pipe
    {{800, 260}, {880, 520}},   // the hose, on the tap
    {{1060, 230}, {1080, 460}}, // the oil can, on the wheel
};
constexpr HogPoint kReadMe{1180, 90};

class CurioCellar : public SampleGame
{
protected:
    // The luminance of the frame's pixel at a point of the design.
    static double LuminanceAt(float x, float y)
    {
        s_App->Draw();
        std::vector<std::uint32_t> frame;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(frame, width, height));
        const gui::ViewRect& view = s_App->GetGuiManager().GetViewRect();
        const auto px = std::uint32_t(view.x + x * view.width / 1280.0f);
        const auto py = std::uint32_t(view.y + y * view.height / 800.0f);
        if (px >= width || py >= height)
            return -1.0;
        return Luminance(frame[std::size_t(py) * width + px]);
    }
};

TEST_F(CurioCellar, TheTowerHallDoorLeadsInAndTheWayOutLeadsBack)
{
    PlayLevel(2);
    ASSERT_EQ(TopScene(), "tower_hall");
    ClickObject("door_curio_cellar");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 300));
    SettleScript();
    ClickObject("pic_wagon");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "curio_wagon"; }, 300));
    SettleScript();
    ClickObject("to_curio_cellar");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 300))
        << "the wagon can be left for later";
    SettleScript();
    ClickObject("to_tower_hall");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "tower_hall"; }, 300));
}

TEST_F(CurioCellar, TheWagonIsPlayedToTheEnd)
{
    PlayLevel(2);
    OpenScene("curio_cellar");
    EXPECT_TRUE(Hidden("solved_wagon"));
    ClickObject("pic_wagon");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "curio_wagon"; }, 300));
    ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    ASSERT_NE(Running<CComplexHog>(), nullptr);
    SolveCollectUse(*this, kWagonTools, &kReadMe);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 600))
        << "the wagon closes once solved";
    SettleScript();
    EXPECT_FALSE(Hidden("solved_wagon"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(CurioCellar, EachOfItsHiddenObjectRoomsIsPlayedToTheEnd)
{
    PlayLevel(2);
    for (const CurioRoom& room : kCurioRooms)
    {
        SCOPED_TRACE(room.scene);
        OpenScene("curio_cellar");
        SettleScript();
        EXPECT_TRUE(Hidden(room.solved));
        ClickObject(room.picture);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room.scene; }, 300));
        ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
        Frames(2);
        room.play(*this);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 600))
            << "the room closes once solved";
        SettleScript();
        EXPECT_FALSE(Hidden(room.solved));
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
}

TEST_F(CurioCellar, EachHiddenObjectRoomCanBeLeftForLater)
{
    PlayLevel(2);
    for (const CurioRoom& room : kCurioRooms)
    {
        SCOPED_TRACE(room.scene);
        OpenScene("curio_cellar");
        SettleScript();
        ClickObject(room.picture);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room.scene; }, 300));
        SettleScript();
        ClickObject("to_curio_cellar");
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 300));
    }
}

// The cave's niches show nothing until their thing is put there: a niche that already showed its
// thing gave the player no reason to carry the first one from the strip, and the rest wait for it.
TEST_F(CurioCellar, TheCavesNichesStayEmptyUntilTheirThingIsPut)
{
    // The suite's earlier tests solve the cave in the level they leave running: a fresh start of
    // the level makes it anew.
    ASSERT_TRUE(PlayLevel(2).StartLevelByIndex(2));
    Frames(10);
    SettleScript();
    OpenScene("curio_cellar");
    ClickObject("pic_peshera");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "MG_HogPeshera"; }, 300));
    ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    const PesheraLayout at = CaveLayout();
    Click(at.leaves[0].x, at.leaves[0].y);
    Wait(600);
    // The middle of each niche: its dark ground, or the bright glass of the lantern once put.
    EXPECT_LT(LuminanceAt(at.put[0].x, at.put[0].y), 0.05) << "the lantern's niche is empty";
    EXPECT_LT(LuminanceAt(at.put[4].x, at.put[4].y), 0.05) << "the pearl's niche is empty";
    Click(at.take[0].x, at.take[0].y);
    Wait(at.flightMs);
    EXPECT_LT(LuminanceAt(at.put[0].x, at.put[0].y), 0.05) << "on the strip, not yet in its niche";
    Click(at.firstSlot.x, at.firstSlot.y);
    Wait(32);
    Move(int(at.put[0].x), int(at.put[0].y));
    Wait(32);
    Click(at.put[0].x, at.put[0].y);
    Wait(at.clipMs);
    EXPECT_GT(LuminanceAt(at.put[0].x, at.put[0].y + 2), 0.5) << "the lantern shows in its niche";
    EXPECT_LT(LuminanceAt(at.put[4].x, at.put[4].y), 0.05) << "the pearl's niche is still empty";
    auto* cave = Running<CMG_Hog_Peshera>();
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->GetItemState(1), CMG_Hog_Peshera::kAvailable) << "the jug is next";
    ClickObject("to_curio_cellar");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 300)) << "the cave can be left";
}
} // namespace
} // namespace hx::game::test
