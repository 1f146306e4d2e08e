// The growth-stage slots played through the manager: which press turns which slot, the pictures
// drawn only from 500 ms after each activation (read back), presses in a scaled view, and the
// shortest solution completing the block once, also when the scene is left at once.

#include "game/minigames/MG_Taynik.h"

#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace growth;

// Indexed by picture number: grain, sprout, tree, apple. The pixels read back tell which stage is
// drawn in a slot.
constexpr std::uint32_t kStageColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// Plays the four slots in a MinigameWorld; a slot's stage is read as a picture number from 0 to 3.
class GrowthSlots : public MinigameWorld
{
public:
    CMG_Taynik& Puzzle()
    {
        auto* puzzle = Get<CMG_Taynik>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Lists the picture numbers in slot order, so a solved row reads 0, 1, 2, 3 and one comparison
    // covers all four slots.
    std::vector<int> Pictures()
    {
        std::vector<int> pictures;
        for (int slot = 0; slot < 4; ++slot)
            pictures.push_back(Puzzle().GetPicture(slot));
        return pictures;
    }
};

TEST_F(GrowthSlots, APressTurnsTheFirstSlotUnderItToItsNextStage)
{
    Start("MG_Taynik", GrowthSlotsScene());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Pictures(), (std::vector<int>{2, 1, 3, 0})) << "tree, sprout, apple, grain";
    EXPECT_TRUE(Click(SlotX(2), kY));
    EXPECT_EQ(Pictures(), (std::vector<int>{2, 1, 0, 0})) << "the apple wraps to the grain";
    // One pixel inside the far corner of the last slot, so the whole square of kSize around the
    // centre must answer.
    EXPECT_TRUE(Click(SlotX(3) + kSize / 2 - 1, kY + kSize / 2 - 1));
    EXPECT_EQ(Puzzle().GetPicture(3), 1);
    // Five past the edge of slot 1 falls in the gap before slot 2, so no picture may change.
    EXPECT_FALSE(Click(SlotX(1) + kSize / 2 + 5, kY)) << "between the slots: not taken";
    EXPECT_EQ(Pictures(), (std::vector<int>{2, 1, 0, 1}));

    // This variant of the scene has overlapping areas. A quarter of kSize right of the first
    // centre lies in slots 0 and 1 alike, yet only slot 0 goes from 2 to 3.
    Start("MG_Taynik", GrowthSlotsScene(true));
    EXPECT_TRUE(Click(SlotX(0) + kSize / 4, kY));
    EXPECT_EQ(Pictures(), (std::vector<int>{3, 1, 3, 0})) << "where two areas overlap, the lower slot turns";
}

TEST_F(GrowthSlots, ThePicturesShowFrom500MsAfterEachActivationAndPressesCountBefore)
{
    Start("MG_Taynik", GrowthSlotsScene());
    CMG_Taynik& puzzle = Puzzle();
    EXPECT_NE(At(DrawFrame(), SlotX(0), kY), kStageColours[2]);
    EXPECT_TRUE(Click(SlotX(0), kY)) << "taken while nothing is drawn";
    // 480 and then 512 ms lie on either side of the 500 ms limit.
    Wait(480);
    EXPECT_FALSE(puzzle.IsRevealed());
    Wait(32);
    EXPECT_TRUE(puzzle.IsRevealed());
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, SlotX(0), kY), kStageColours[3]);
    // A picture 60 px wide reaches 30 px from its centre, so 29 still has its colour and 31 no
    // longer does.
    EXPECT_EQ(At(frame, SlotX(1) - 29, kY - 29), kStageColours[1]) << "centred, at its own 60 px";
    EXPECT_NE(At(frame, SlotX(1) - 31, kY), kStageColours[1]);
    EXPECT_EQ(At(frame, SlotX(3), kY), kStageColours[0]);

    // Each activation starts the 500 ms again, but the stages the slots have reached are kept.
    Show("hall");
    Show("puzzle");
    EXPECT_FALSE(puzzle.IsRevealed()) << "hidden again on coming back";
    EXPECT_EQ(puzzle.GetPicture(0), 3) << "the slots kept";
    Step();
    EXPECT_NE(At(DrawFrame(), SlotX(0), kY), kStageColours[3]);
}

TEST_F(GrowthSlots, APausedClockKeepsThePicturesHidden)
{
    Start("MG_Taynik", GrowthSlotsScene());
    // Sixty frames of 0 ms each: the pictures wait for elapsed time and not for a number of
    // frames.
    for (int i = 0; i < 60; ++i)
        Step(0);
    EXPECT_FALSE(Puzzle().IsRevealed());
}

TEST_F(GrowthSlots, PressesAndPicturesFollowAScaledView)
{
    Start("MG_Taynik", GrowthSlotsScene());
    // In a view of half size both the press and the pixel read back use half the scene's
    // coordinates.
    m_View.SetViewSize(640, 400);
    Show("hall");
    Show("puzzle");
    EXPECT_TRUE(Click(SlotX(3) / 2, kY / 2));
    EXPECT_EQ(Puzzle().GetPicture(3), 1);
    // The wait counts from the return to the scene, since that activation hid the pictures again.
    Wait(512);
    EXPECT_EQ(At(DrawFrame(), SlotX(3) / 2, kY / 2), kStageColours[1]) << "drawn where the area is shown";
}

TEST_F(GrowthSlots, TheShortestSolutionCompletesTheBlockOnceEvenWhenLeftAtOnce)
{
    Start("MG_Taynik", GrowthSlotsScene());
    CMG_Taynik& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr) << "it has no hint object";
    PlayGrowthSlots(*this);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(Pictures(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_Hud.pops, 1);
    // The scene is left before another update has run. The mode was already popped on solving, so
    // leaving must neither pop it again nor pop an empty list, and the prize must still come with
    // the next step.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(GrowthSlots, TheBlocksDirectExecutionCompletesItAsItStands)
{
    Start("MG_Taynik", GrowthSlotsScene());
    Get<CMG_Taynik>()->Skip();
    EXPECT_TRUE(Get<CMG_Taynik>()->IsSolved());
    // Skipping marks the block solved without turning the slots into the solution; they keep their
    // starting stages.
    EXPECT_EQ(Pictures(), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_TRUE(m_Hud.modes.empty()) << "the mode its activation pushed goes with it";
    Step();
    EXPECT_TRUE(PrizeShown());
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1) << "and only once";
}

TEST_F(GrowthSlots, AMissingAreaIsReportedAndItsSlotNeverTurns)
{
    // Cuts the scene text after its first closing area tag, 7 characters long, so the first slot
    // loses its area and the other three keep theirs.
    Start("MG_Taynik", GrowthSlotsScene().substr(GrowthSlotsScene().find("</area>") + 7));
    EXPECT_FALSE(Boxes().empty());
    // The slot without an area takes no press, while the next one still works, so one missing area
    // does not disable the puzzle.
    EXPECT_FALSE(Click(SlotX(0), kY));
    EXPECT_TRUE(Click(SlotX(1), kY));
}

TEST_F(GrowthSlots, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Taynik", GrowthSlotsScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
