// The owls played through the manager with real sparkle rings: selecting and cancelling halves,
// the curved flight of a swap, owls made whole (two by one swap, each with its burst), whole owls
// out of reach of the halves' modes, the whole owls' swaps, and the finale that completes the
// block only after its second ring has died out.

#include "game/minigames/MG_Sovi.h"

#include "game/minigames/kit/ObjectOps.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"
#include "tests/game/minigames/AtticScenes.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
using namespace owls;

// Plays the owl halves on a scene whose default layout puts each left half one place further on:
// owl 0's on place 1, owl 4's on place 5, owl 5's on place 0. Right halves lie on their own owl's
// place. An owl becomes whole when a swap lands its left half on the place of its right half.
class OwlHalves : public MinigameWorld
{
public:
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        // The tests ask the rings and bursts whether they are alive, so the particles need real
        // definitions. They are loaded once for the suite, after the base class has set itself up.
        hx::test::LoadParticleXml(
            R"(<particle id="sova_merge_a" life_time_max="200" emission="10" max_life_particles="20"
                flags="4096"/><particle id="sovi_particle_a" life_time_max="300" emission="30"
                max_life_particles="30" flags="2048"/>)");
    }
    CMG_Sovi& Puzzle()
    {
        auto* puzzle = Get<CMG_Sovi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Returns what the click reported, read before the step, so a press that selects (true) can be
    // told from one that cancels or misses (false). The step lets the puzzle run once between two
    // presses.
    bool Press(float x, float y)
    {
        const bool taken = Click(x, y);
        Step();
        return taken;
    }
    static FloatPoint Centre(const FloatRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // Owl 5's left half (on place k) swapped with owl k's (on place k + 1).
    void SwapFiveWith(int k)
    {
        // The calls must go upward from k = 0 on the default layout: the swap with owl 0 leaves
        // owl 5's left half on place 1, which is where the call with k = 1 looks for it.
        ASSERT_TRUE(Press(LeftX(k), PlaceY(k)));
        ASSERT_TRUE(Press(LeftX(k + 1), PlaceY(k + 1)));
        // A flight takes 1000 ms, so after 1024 ms both halves have landed and presses are taken
        // again.
        Wait(1024);
    }
};

TEST_F(OwlHalves, ASecondPressOnTheSameHalfOrAnotherKindCancelsTheSelection)
{
    Start("MG_Sovi", OwlScene());
    EXPECT_TRUE(Boxes().empty());
    CMG_Sovi& puzzle = Puzzle();
    EXPECT_TRUE(kit::IsHidden(Object("left0")));
    EXPECT_TRUE(Press(LeftX(1), PlaceY(1)));
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kLeftSelected);
    EXPECT_EQ(puzzle.GetFirst(), 0) << "owl 0's left half lies on place 1";
    // A press that cancels reports false although it hit a half, and it clears both the mode and
    // the first selection.
    EXPECT_FALSE(Press(LeftX(1), PlaceY(1)));
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kNothingSelected);
    EXPECT_EQ(puzzle.GetFirst(), -1);

    EXPECT_TRUE(Press(RightX(2), PlaceY(2)));
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kRightSelected);
    // A half of the other kind does not replace the selection; it drops it, so the next press
    // starts from nothing.
    EXPECT_FALSE(Press(LeftX(3), PlaceY(3))) << "a left half while a right one is selected";
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kNothingSelected);
    EXPECT_FALSE(Press(640, 700));
}

TEST_F(OwlHalves, SwappedHalvesFlyPastEachOtherOnCurvesAndEndInEachOthersPlace)
{
    Start("MG_Sovi", OwlScene());
    CMG_Sovi& puzzle = Puzzle();
    // Both centres are read before the clicks, because the rectangles move with the halves once
    // the flight starts.
    const FloatPoint a = Centre(puzzle.GetLeftRect(1)); // on place 2
    const FloatPoint b = Centre(puzzle.GetLeftRect(2)); // on place 3, the row below
    // Plain clicks without a step keep the flight's clock at zero, so that the waits below add up
    // to exactly 500 ms.
    Click(a.x, a.y);
    Click(b.x, b.y);
    EXPECT_EQ(puzzle.GetState(), CMG_Sovi::State::kFlying);
    EXPECT_TRUE(puzzle.GetRing().IsFirstAlive());
    Wait(496);
    Step(4); // 500 ms: halfway
    const float dx = b.x - a.x, dy = b.y - a.y, d = std::sqrt(dx * dx + dy * dy);
    // The way covered follows a sine, not the plain share of time: at 500 of 1000 ms the angle is
    // a quarter of pi, which gives about 0.707 of the distance.
    const float along = std::sin(3.141593f / 4) * d;
    const FloatPoint mid = Centre(puzzle.GetLeftRect(1));
    // (dy/d, -dx/d) is the unit vector at right angles to the path, and halfway through the bow
    // measures 50 px along it. On a path straight down, with dx = 0 and dy = d, the half would be
    // 50 px right of the line.
    EXPECT_NEAR(mid.x, a.x + along * dx / d + 50 * dy / d, 0.05f);
    EXPECT_NEAR(mid.y, a.y + along * dy / d - 50 * dx / d, 0.05f);
    const FloatPoint other = Centre(puzzle.GetLeftRect(2));
    EXPECT_NEAR(other.x, b.x - along * dx / d - 50 * dy / d, 0.05f) << "bowed the other way";
    EXPECT_FALSE(Click(a.x, a.y)) << "no presses in flight";
    // 500 + 512 = 1012 ms, just past the end of the flight.
    Wait(512);
    EXPECT_EQ(puzzle.GetState(), CMG_Sovi::State::kPlaying);
    EXPECT_NEAR(Centre(puzzle.GetLeftRect(1)).x, b.x, 0.01f);
    EXPECT_NEAR(Centre(puzzle.GetLeftRect(2)).y, a.y, 0.01f);
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kNothingSelected);
    // Owl 1's left half is now on place 3 while its right half is still on place 1.
    EXPECT_FALSE(puzzle.IsWhole(1));
}

TEST_F(OwlHalves, AWholeOwlStaysWholeAndOutOfReachOfTheHalvesAndOneSwapCanMakeTwo)
{
    Start("MG_Sovi", OwlScene());
    CMG_Sovi& puzzle = Puzzle();
    SwapFiveWith(0);
    EXPECT_TRUE(puzzle.IsWhole(0));
    EXPECT_TRUE(puzzle.GetRing().IsMerge2Alive()) << "owl 0 was the second selection";
    EXPECT_FALSE(Press(LeftX(0), PlaceY(0))) << "owl 0 is whole now";
    EXPECT_FALSE(Press(RightX(0), PlaceY(0)));
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kNothingSelected);
    // Each swap makes one more owl whole and pushes owl 5's left half one place on. After k = 3 it
    // lies on place 4 and owl 4's on place 5, so the last swap brings both home at once.
    for (int k = 1; k < 4; ++k)
        SwapFiveWith(k);
    ASSERT_FALSE(puzzle.IsWhole(4));
    ASSERT_TRUE(Press(LeftX(4), PlaceY(4)));
    ASSERT_TRUE(Press(LeftX(5), PlaceY(5)));
    Wait(1008);
    EXPECT_TRUE(puzzle.IsWhole(4));
    EXPECT_TRUE(puzzle.IsWhole(5));
    EXPECT_TRUE(puzzle.GetRing().IsMerge1Alive());
    EXPECT_TRUE(puzzle.GetRing().IsMerge2Alive());
}

TEST_F(OwlHalves, HalvesLaidOutOnOnePlaceStartSplitAndASwapThatBringsThemBackMakesTheOwlWhole)
{
    // Owl 0's halves both on place 0, owl 5's left half on place 1.
    const int lefts[6] = {0, 2, 3, 4, 5, 1};
    // The array is indexed by owl and holds the place of its left half: lefts[5] = 1 puts owl 5's
    // on place 1.
    Start("MG_Sovi", OwlScene(lefts));
    CMG_Sovi& puzzle = Puzzle();
    EXPECT_FALSE(puzzle.IsWhole(0)) << "whole only by a swap";
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kNothingSelected);
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, LeftX(0), PlaceY(0)), 0xFFFF0000u) << "drawn as its two halves";
    EXPECT_EQ(At(frame, RightX(0), PlaceY(0)), 0xFF0000FFu);

    ASSERT_TRUE(Press(LeftX(0), PlaceY(0))) << "its left half can be taken";
    EXPECT_EQ(puzzle.GetFirst(), 0);
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kLeftSelected);
    ASSERT_TRUE(Press(LeftX(1), PlaceY(1)));
    Wait(1024);
    EXPECT_NEAR(Centre(puzzle.GetLeftRect(0)).x, LeftX(1), 0.01f) << "split by the swap";
    EXPECT_FALSE(puzzle.IsWhole(0));
    EXPECT_FALSE(puzzle.IsWhole(5));

    ASSERT_TRUE(Press(RightX(0), PlaceY(0))) << "and its right half too";
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kRightSelected);
    // The right half has to be let go first, since a left press with a right half selected would
    // only cancel.
    EXPECT_FALSE(Press(RightX(0), PlaceY(0)));

    ASSERT_TRUE(Press(LeftX(0), PlaceY(0))); // owl 5's
    ASSERT_TRUE(Press(LeftX(1), PlaceY(1))); // owl 0's
    Wait(1024);
    EXPECT_TRUE(puzzle.IsWhole(0)) << "the swap back brings its halves together";
    EXPECT_TRUE(puzzle.GetRing().IsMerge2Alive()) << "owl 0 was the second selection";
    EXPECT_FALSE(puzzle.IsWhole(5));
    EXPECT_FALSE(Press(LeftX(0), PlaceY(0))) << "now it cannot be split";
}

TEST_F(OwlHalves, WholeOwlsSwapUntilEachStandsInItsOwnPlaceAndTheFinaleEndsIt)
{
    // Three swaps of left halves make every owl whole, owls 1 and 2 on each other's places.
    const int lefts[6] = {3, 1, 2, 0, 5, 4};
    std::string scene = OwlScene(lefts);
    for (const char* swap : {"right1", "right2"})
    {
        // Owls 1 and 2 get each other's right-half x by editing the scene text. Only the first
        // number of the offset is replaced, which is enough because places 1 and 2 share a row.
        // The 8 skips the characters of the attribute name, the equals sign and the quote.
        const std::size_t at = scene.find(std::string("id=\"") + swap + "\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t offset = scene.find("offset=\"", at) + 8;
        const float x = swap == std::string("right1") ? RightX(2) : RightX(1);
        scene.replace(offset, scene.find(' ', offset) - offset, std::to_string(x));
    }
    Start("MG_Sovi", scene);
    CMG_Sovi& puzzle = Puzzle();
    // The pairs are places, not owls. Swapping 3 and 0 sends the left halves of owls 0 and 3 home,
    // 5 and 4 do the same for owls 4 and 5, and 1 and 2 join owls 1 and 2 to their moved right
    // halves.
    for (const auto& [a, b] : {std::pair{3, 0}, std::pair{1, 2}, std::pair{5, 4}})
    {
        ASSERT_TRUE(Press(LeftX(a), PlaceY(a)));
        ASSERT_TRUE(Press(LeftX(b), PlaceY(b)));
        Wait(1024);
    }
    for (int j = 0; j < 6; ++j)
        ASSERT_TRUE(puzzle.IsWhole(j)) << j;
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kAllWhole);
    // One more step gives the finale a chance to start, so the check shows that being whole is not
    // enough.
    Step();
    EXPECT_EQ(puzzle.GetState(), CMG_Sovi::State::kPlaying) << "owls 1 and 2 are out of place";

    EXPECT_TRUE(Press(PlaceX(2), PlaceY(2))); // owl 1
    EXPECT_EQ(puzzle.GetFirst(), 1);
    EXPECT_FALSE(Press(PlaceX(2), PlaceY(2))) << "the same owl again cancels";
    EXPECT_EQ(puzzle.GetFirst(), -1);
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kAllWhole) << "and keeps the mode";
    EXPECT_TRUE(Press(PlaceX(2), PlaceY(2)));
    EXPECT_FALSE(Press(640, 760));
    EXPECT_EQ(puzzle.GetMode(), CMG_Sovi::kAllWhole);

    // Owl 1 stands on place 2 and owl 2 on place 1, so this one swap puts the last two right.
    EXPECT_TRUE(Press(PlaceX(2), PlaceY(2)));
    EXPECT_TRUE(Press(PlaceX(1), PlaceY(1)));
    Wait(1008);
    Step();
    EXPECT_EQ(puzzle.GetState(), CMG_Sovi::State::kFinale);
    // 3488 ms falls short of the 3500 ms swirl, so neither the solve nor the hud's pop may have
    // happened yet.
    Wait(3488);
    EXPECT_FALSE(puzzle.IsSolved()) << "3500 ms of swirl first";
    EXPECT_EQ(m_Hud.pops, 0);
    // The end also waits for the second ring to die out, so its moment is polled with a limit
    // instead of being fixed to one frame.
    EXPECT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 60));
    EXPECT_EQ(puzzle.GetState(), CMG_Sovi::State::kFinished);
    EXPECT_FALSE(puzzle.GetRing().IsSecondAlive());
    for (int j = 0; j < 6; ++j)
        EXPECT_FALSE(kit::IsHidden(Object(("correct" + std::to_string(j)).c_str()))) << j;
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(OwlHalves, TheSolverMakesEveryOwlWholeInItsPlaceAndCompletesTheBlockOnce)
{
    Start("MG_Sovi", OwlScene());
    EXPECT_EQ(Puzzle().GetHintObject(""), nullptr) << "no hint object while it runs";
    PlayOwlHalves(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(OwlHalves, ThePiecesAreDrawnWhereTheyLieAndTheSelectionIsHighlighted)
{
    constexpr std::uint32_t kLeft = 0xFFFF0000u;
    constexpr std::uint32_t kRight = 0xFF0000FFu;
    constexpr std::uint32_t kGlow = 0xFF00FF00u;
    Start("MG_Sovi", OwlScene());
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, LeftX(3), PlaceY(3)), kLeft);
    EXPECT_EQ(At(frame, RightX(3), PlaceY(3)), kRight);
    Press(RightX(4), PlaceY(4));
    frame = DrawFrame();
    EXPECT_EQ(At(frame, RightX(4), PlaceY(4)), kGlow);
    // Another right half keeps its own colour, so the highlight belongs to the selected piece and
    // not to the whole kind.
    EXPECT_EQ(At(frame, RightX(3), PlaceY(3)), kRight);
}

TEST_F(OwlHalves, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Sovi", OwlScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
