// The three boxes played through the manager: the in-place pictures in their fixed order, a box
// counted once, presses never taken, and the finish that leaves the HUD's modes alone.

#include "game/minigames/MG_Yshik11.h"

#include "tests/game/minigames/BoxesSolver.h"
#include "tests/game/minigames/MinigameWorld.h"

namespace hx::game::test
{
namespace
{
using namespace boxes;

// Builds a scene of three boxes, their click areas and their three places, then clicks through it
// and checks which pictures show, how many boxes count as taken and what happens to the HUD's
// modes. A click swaps the pictures at once, while the finish is judged only in the manager's next
// update. The fixture's helpers read the running puzzle, so a scene has to be started before they
// are used.
std::string BoxesScene()
{
    std::string xml = ImageXml("", "white", 640, 780, 8, 8);
    // The third box's id begins with "u" while its area's id does not; the checks below look it up
    // by this same spelling.
    const char* boxes[3] = {"yashik_a", "yashik_b", "uashik_c"};
    const char* areas[3] = {"area_yashik_a", "area_yashik_b", "area_yashik_c"};
    // Listed in the order they fill: the first box taken shows c, the second b, the third a.
    const char* places[3] = {"na_meste_c", "na_meste_b", "na_meste_a"};
    // A box and its area share one rectangle, so a click at kBox[i] lands in the area of box i.
    for (int i = 0; i < 3; ++i)
        xml += ImageXml(boxes[i], "block", kBox[i].x, kBox[i].y, kBoxSize, kBoxSize) +
               AreaXml(areas[i], kBox[i].x, kBox[i].y, kBoxSize, kBoxSize) +
               ImageXml(places[i], "tile", kPlace[i].x, kPlace[i].y, kBoxSize, kBoxSize, true);
    return xml;
}

class Boxes : public MinigameWorld
{
public:
    CMG_Yshik11& Puzzle()
    {
        auto* puzzle = Get<CMG_Yshik11>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const char* id) { return !Hidden(*m_Level, (std::string("puzzle/") + id).c_str()); }
};

TEST_F(Boxes, PlacesFillInTheirOwnOrderWhicheverBoxIsClickedAndEachBoxCountsOnce)
{
    Start("MG_Yshik11", BoxesScene());
    EXPECT_TRUE(m_Hud.modes.empty()) << "no HUD of its own";
    // A click returns false even when it works, so the pictures and the taken count are what prove
    // its effect.
    EXPECT_FALSE(Click(kBox[0].x, kBox[0].y)) << "never taken: the manager plays no click";
    EXPECT_FALSE(Shown("yashik_a"));
    EXPECT_TRUE(Shown("na_meste_c")) << "box a first still fills place c first";
    EXPECT_FALSE(Shown("na_meste_a"));
    // The box is hidden by now, but its spot can still be clicked; a second count here would also
    // fill place b too early.
    EXPECT_FALSE(Click(kBox[0].x, kBox[0].y));
    EXPECT_EQ(Puzzle().GetTakenCount(), 1) << "the same box again";
    EXPECT_FALSE(Shown("na_meste_b"));
    EXPECT_FALSE(Click(640, 420)) << "between the boxes";
    EXPECT_EQ(Puzzle().GetTakenCount(), 1);
    EXPECT_FALSE(Click(kBox[2].x, kBox[2].y));
    EXPECT_FALSE(Shown("uashik_c"));
    // Box c is the second one taken, so it fills the second place, b, and box b stays where it
    // was.
    EXPECT_TRUE(Shown("na_meste_b"));
    EXPECT_TRUE(Shown("yashik_b"));
    Step();
    EXPECT_FALSE(Puzzle().IsSolved());
}

TEST_F(Boxes, TheThirdBoxFinishesInTheNextUpdateWithoutTakingAnotherHudMode)
{
    Start("MG_Yshik11", BoxesScene());
    m_Hud.modes = {7}; // another's mode, which the finish must leave
    CMG_Yshik11& puzzle = Puzzle();
    ASSERT_NE(puzzle.GetHintObject(""), nullptr);
    for (const Point& box : kBox)
        EXPECT_FALSE(Click(box.x, box.y));
    EXPECT_TRUE(Shown("na_meste_a"));
    EXPECT_FALSE(puzzle.IsSolved()) << "not before the update";
    // A bare update, without a full step, shows that this call alone turns three taken boxes into
    // a finished puzzle.
    m_Manager->Update();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetState(), CMG_Yshik11::State::kFinished);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    Step();
    EXPECT_TRUE(PrizeShown());
    // This puzzle put no mode on the HUD, so giving one back would remove the 7 that belongs to
    // something else.
    EXPECT_EQ(m_Hud.pops, 0);
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{7}));
}

TEST_F(Boxes, TheSolverPutsAllThreeAwayAndASecondLevelStartsAfresh)
{
    Start("MG_Yshik11", BoxesScene());
    ASSERT_TRUE(PlayBoxes(*this));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    NewLevel();
    // The count and the pictures must come from the new level's puzzle, with nothing carried over
    // from the solved one.
    EXPECT_EQ(Puzzle().GetTakenCount(), 0);
    EXPECT_TRUE(Shown("yashik_a"));
    EXPECT_FALSE(Shown("na_meste_c"));
}

TEST_F(Boxes, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Yshik11", BoxesScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
