// The curio cellar of the second level through the game window: the tower hall's door leads down
// to it, its picture opens the wagon, where the solver collects every tool into the room's bar and
// uses each on its place by real clicks; the wagon closes once done and the cellar marks it solved.
// Its other pictures open rooms played the same way by their solvers.
#include "game/hog/ComplexHog.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "tests/game/hog/CollectUseSolver.h"
#include "tests/game/hog/PesheraSolver.h"
#include "tests/game/hog/PlotUtkaSolver.h"
#include "tests/game/hog/TakeFlySolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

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

// The cave: the leaves cleared by the room's script, then each thing in order to its niche.
PesheraLayout CaveLayout()
{
    PesheraLayout at;
    at.leaves = {{650, 450}};
    at.take = {
        {{250, 300}, {380, 440}, {700, 600}, {900, 330}, {1100, 450}, {300, 580}, {620, 290}, {940, 600}}};
    for (std::size_t i = 0; i < at.put.size(); ++i)
        at.put[i] = {200.0f + 120.0f * float(i), 205.0f};
    at.firstSlot = {198, 90};
    return at;
}
const std::vector<HogPoint> kFountainGems = {{230, 470},  {390, 470},  {550, 470}, {710, 470},  {870, 470},
                                             {1030, 450}, {260, 590},  {420, 590}, {580, 590},  {740, 590},
                                             {900, 590},  {800, 340}, {240, 360}, {1040, 360}, {1080, 200}};
const std::vector<HogPoint> kCoins = {{180, 220},  {420, 180}, {700, 240}, {960, 200},
                                      {1150, 300}, {300, 420}, {560, 380}, {820, 430},
                                      {1080, 440}, {380, 605}, {900, 605}};
// The pond: seven ducks to the row, then each tile to its spot on the picture.
PlotUtkaLayout PondLayout()
{
    PlotUtkaLayout at;
    for (std::size_t i = 0; i < 7; ++i)
        at.pick[i] = {250.0f + 130.0f * float(i), 430.0f};
    for (std::size_t k = 0; k < 13; ++k)
        at.pick[7 + k] = {k < 7 ? 200.0f + 130.0f * float(k) : 260.0f + 130.0f * float(k - 7),
                          k < 7 ? 520.0f : 610.0f};
    // The row's ends stand clear of the side panel and of the hint character.
    at.pick[7].x += 40.0f;
    at.pick[13].x -= 20.0f;
    const std::vector<HogPoint> spots = {{240, 200}, {370, 200}, {450, 200}, {580, 200}, {790, 200},
                                         {870, 200}, {300, 320}, {510, 320}, {590, 320}, {720, 320},
                                         {800, 320}, {660, 200}, {380, 320}};
    for (std::size_t k = 0; k < spots.size(); ++k)
        at.put[7 + k] = spots[k];
    return at;
}

struct CurioRoom
{
    const char* picture;
    const char* scene;
    const char* solved;
    std::function<void(PuzzleInput&)> play;
};
const std::vector<CurioRoom> kRooms = {
    {"pic_peshera", "MG_HogPeshera", "solved_peshera",
     [](PuzzleInput& in) { SolvePeshera(in, CaveLayout()); }},
    {"pic_fontan", "MG_HogFontan", "solved_fontan", [](PuzzleInput& in) { SolveTakeFly(in, kFountainGems); }},
    {"pic_coins", "MG_HogPlot2", "solved_coins", [](PuzzleInput& in) { SolveTakeFly(in, kCoins); }},
    {"pic_utka", "MG_HogPlot1", "solved_utka", [](PuzzleInput& in) { SolvePlotUtka(in, PondLayout()); }},
};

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
}

TEST_F(CurioCellar, EachOfItsHiddenObjectRoomsIsPlayedToTheEnd)
{
    PlayLevel(2);
    for (const CurioRoom& room : kRooms)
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
    for (const CurioRoom& room : kRooms)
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
    PlayLevel(2);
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
