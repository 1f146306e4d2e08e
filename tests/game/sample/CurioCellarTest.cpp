// The curio cellar of the second level through the game window: the tower hall's door leads down
// to it, its picture opens the wagon, where the solver collects every tool into the room's bar and
// uses each on its place by real clicks; the wagon closes once done and the cellar marks it solved.
// Its other pictures open rooms played the same way by their solvers.
#include "game/hog/ComplexHog.h"
#include "tests/game/hog/CollectUseSolver.h"
#include "tests/game/sample/CurioRooms.h"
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
} // namespace
} // namespace hx::game::test
