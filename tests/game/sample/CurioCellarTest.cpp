// The curio cellar of the second level through the game window: the tower hall's door leads down
// to it, its picture opens the wagon, where the solver collects every tool into the room's bar and
// uses each on its place by real clicks; the wagon closes once done and the cellar marks it solved.
// Its other pictures open rooms played the same way by their solvers.
#include "game/hog/ComplexHog.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "tests/game/sample/CurioRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/RoomPoints.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace hx::game::test
{
namespace
{
class CurioCellar : public SampleGame
{
protected:
    // The luminance of the frame's pixel at a point of the design.
    static double LuminanceAt(float x, float y) { return Luminance(PixelAt(x, y)); }

    // How far apart two pixels' colours are: the largest difference of a channel, 0..255.
    static int ColourDistance(std::uint32_t a, std::uint32_t b)
    {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
        return most;
    }

    // The frame's pixel at a point of the design, 0 outside the frame.
    static std::uint32_t PixelAt(float x, float y)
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
            return 0;
        return frame[std::size_t(py) * width + px];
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
    EXPECT_EQ(WagonTools().size(), 4u);
    PlayWagon(*this);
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

// The shell and the stone are put on the cracking stone, which gives the pearl and the gem in
// their place; those then fill their niches. Once, both stayed in an empty niche a player had
// nothing to find in.
TEST_F(CurioCellar, TheShellAndTheStoneCrackOpenAndWhatTheyGiveFillsItsNiche)
{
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
    ASSERT_NE(Running<CMG_Hog_Peshera>(), nullptr);
    // The room closes a moment after the last thing is put: its state is asked while it runs.
    const auto state = [&](std::size_t i)
    {
        const auto* cave = Running<CMG_Hog_Peshera>();
        return cave != nullptr ? cave->GetItemState(std::int32_t(i)) : -1;
    };
    const auto play = [&](std::size_t i)
    {
        Click(at.take[i].x, at.take[i].y);
        Wait(at.flightMs);
        Click(at.firstSlot.x, at.firstSlot.y);
        Wait(32);
        Move(int(at.put[i].x), int(at.put[i].y));
        Wait(32);
        Click(at.put[i].x, at.put[i].y);
        Wait(at.clipMs);
    };
    // The shell (3) gives the pearl (4), the stone (6) the gem (7); each find lies where its
    // source was cracked and belongs in the niche at its own put area.
    const std::array<std::array<std::size_t, 2>, 2> cracks = {{{3, 4}, {6, 7}}};
    std::size_t next = 0;
    for (const auto& [source, find] : cracks)
    {
        SCOPED_TRACE(source);
        for (; next < source; ++next)
            play(next);
        const std::uint32_t emptyNiche = PixelAt(at.put[find].x, at.put[find].y);
        EXPECT_TRUE(Hidden(("imgTake" + std::to_string(find)).c_str())) << "nothing to take before the crack";
        const HogPoint lies = RoomPoint("imgTake" + std::to_string(find));
        EXPECT_LT(std::abs(lies.x - at.put[source].x) + std::abs(lies.y - at.put[source].y), 40.0f)
            << "the find lies where the source is put";
        const std::uint32_t bare = PixelAt(lies.x, lies.y);
        play(source);
        EXPECT_EQ(state(source), CMG_Hog_Peshera::kDone) << "the source is put";
        EXPECT_FALSE(Hidden(("imgTake" + std::to_string(find)).c_str())) << "the find lies on the stone";
        EXPECT_GT(ColourDistance(PixelAt(lies.x, lies.y), bare), 60) << "and shows there";
        EXPECT_EQ(state(find), CMG_Hog_Peshera::kAvailable) << "and is next";
        play(find);
        EXPECT_GT(ColourDistance(PixelAt(at.put[find].x, at.put[find].y), emptyNiche), 60)
            << "the find shows in its niche";
        next = find + 1;
    }
}
} // namespace
} // namespace hx::game::test
