// The teapot chains played through the manager: the links of each drag, a drag onto the panel's
// ends, neighbours pushed past an end, the glide to the nearest height after letting go, which
// presses are taken, the reset at any time, a press over two teapots, the marks, points taken
// through a scaled view, the solver, and a completion pending when the player leaves.

#include "game/minigames/MGChainiki.h"

#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/ToyScenes.h"

namespace hx::game::test
{
namespace
{
// Fixture that keeps the layout a scene was built from, so the expected heights in the tests are
// worked out from the same numbers as the scene. Teapots are addressed by index from 0, and
// heights by slot, with slot 0 at the top.
class TeapotChains : public MinigameWorld
{
public:
    void StartTeapots(const TeapotLayout& layout = kTestTeapots)
    {
        m_Layout = layout;
        Start("MG_Chainiki", TeapotScene(layout));
    }
    CMGChainiki& Puzzle()
    {
        auto* puzzle = Get<CMGChainiki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    float SlotY(int slot) const { return TeapotSlotY(m_Layout, slot); }
    float Y(int teapot) { return Puzzle().GetTeapotY(teapot); }
    // Presses on the teapot where it hangs (the grab, not taken) and moves the pointer by dy.
    void Grab(int teapot, float dy)
    {
        // The press is aimed at the teapot's present height rather than at a slot, so a grab also
        // works when the teapot hangs between two slots.
        const int x = int(m_Layout.x[std::size_t(teapot)]);
        const int y = int(Y(teapot));
        Move(x, y);
        EXPECT_FALSE(Down(x, y)) << "the grab is not taken";
        EXPECT_EQ(Puzzle().GetHeldTeapot(), teapot);
        // There is no Up here: the teapot stays held without the button, until a second press lets
        // it go. The Step after the move gives the puzzle the frame in which it applies the drag.
        Move(x, int(float(y) + dy));
        Step();
    }
    // Presses at x 5, well left of the leftmost column used here (200), so the press that lets go
    // cannot land on a teapot. The result says whether the press was taken.
    bool LetGo() { return Click(5, 400); }

    TeapotLayout m_Layout = kTestTeapots;
};

// All at slot 2, so no drag of one slot reaches an end.
constexpr TeapotLayout kMiddle = {{200, 340, 480, 620, 760, 900}, 160, 80, {2, 2, 2, 2, 2, 2}};

// Links belong to the held teapot and are not passed on. Dragging 1 moves 2, but 3 stays where it
// is although 3 is linked to 2; teapots 0 and 5 move alone.
TEST_F(TeapotChains, EachDragMovesItsLinkedTeapotsTheOtherWay)
{
    const struct
    {
        int held;
        std::vector<int> linked;
    } cases[] = {{0, {}}, {1, {2}}, {2, {1, 3}}, {3, {2, 4}}, {4, {3}}, {5, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        StartTeapots(kMiddle);
        Grab(c.held, 30);
        for (int teapot = 0; teapot < 6; ++teapot)
        {
            const bool linked = std::find(c.linked.begin(), c.linked.end(), teapot) != c.linked.end();
            // A drag of 30 puts the held teapot 30 px below slot 2 and its linked ones 30 px above
            // it; the others must not move at all.
            const float expected = teapot == c.held ? SlotY(2) + 30 : (linked ? SlotY(2) - 30 : SlotY(2));
            EXPECT_EQ(Y(teapot), expected) << teapot;
            // Linked teapots count as held too, while GetHeldTeapot names just the one under the
            // pointer.
            EXPECT_EQ(Puzzle().IsTeapotHeld(teapot), teapot == c.held || linked) << teapot;
        }
        // Closes this case's scene before the next one starts. GoogleTest calls TearDown again
        // after the body, so the fixture has to bear the second call.
        TearDown();
    }
}

// Slots are 80 px apart, so a drag of 50 is past the halfway 40. Teapot 2 goes on down to slot 3,
// and its neighbours 1 and 3, moved up by 50, go on up to slot 1.
TEST_F(TeapotChains, LettingGoIsTakenAndEveryTeapotGlidesToTheNearestHeight)
{
    StartTeapots(kMiddle);
    Grab(2, 50);
    // The grab has already played a click, so the list is emptied to leave just the sound of
    // letting go.
    m_Hud.sounds.clear();
    EXPECT_TRUE(LetGo());
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click"}));
    EXPECT_EQ(Puzzle().GetHeldTeapot(), -1);
    EXPECT_FALSE(Puzzle().IsTeapotHeld(1));
    Step();
    // SlotY(3) - 30 is the point of release, slot 2 plus 50. One frame later the teapot must have
    // left it without having arrived.
    EXPECT_GT(Y(2), SlotY(3) - 30) << "on its way, not there yet";
    EXPECT_LT(Y(2), SlotY(3));
    Wait(500);
    EXPECT_EQ(Y(2), SlotY(3));
    EXPECT_EQ(Y(1), SlotY(1));
    EXPECT_EQ(Y(3), SlotY(1));
    EXPECT_EQ(Object("imgCep2")->GetPosition().y, SlotY(3) - 30 - 50) << "the chain hangs above it";
}

// A drag of 37 is short of the halfway 40, so the teapot returns to slot 2. Longer frames mean
// longer strides, which could step over the height; the exact comparison demands that the glide
// ends on it at each frame time.
TEST_F(TeapotChains, OnSlowFramesTheGlideStillSettlesOnTheHeight)
{
    for (double frameMs : {16.0, 25.0, 33.0, 40.0})
    {
        SCOPED_TRACE(frameMs);
        StartTeapots(kMiddle);
        Grab(0, 37);
        LetGo();
        for (int i = 0; i < 60; ++i)
            Step(frameMs);
        EXPECT_EQ(Y(0), SlotY(2));
        TearDown();
    }
}

TEST_F(TeapotChains, TheHeldTeapotNeverReachesAnEndButItsNeighboursArePushedBack)
{
    StartTeapots({{200, 340, 480, 620, 760, 900}, 160, 80, {2, 4, 1, 5, 2, 2}});
    // Aims the pointer exactly at slot 0, which already counts as out of reach. The frame is
    // dropped as a whole, so the linked teapots 1 and 3 keep their places as well.
    Grab(2, -(SlotY(1) - SlotY(0)));
    EXPECT_EQ(Y(2), SlotY(1)) << "onto the top centre: the frame's drag is dropped";
    EXPECT_EQ(Y(1), SlotY(4));
    EXPECT_EQ(Y(3), SlotY(5));
    // The pointer is now 10 px short of the top. The teapot lands on the pointer, 70 px above slot
    // 1, and not at slot 1 plus 10, so the dropped frame's distance is not lost. Teapot 1 goes
    // down by the same 70, and teapot 3, already on the lowest slot, cannot.
    Move(480, int(SlotY(0)) + 10);
    Step();
    EXPECT_EQ(Y(2), SlotY(0) + 10);
    EXPECT_EQ(Y(1), SlotY(4) + 70) << "moved the other way";
    EXPECT_EQ(Y(3), SlotY(5)) << "pushed past the bottom and held there";
    Move(480, int(SlotY(0)) - 40);
    Step();
    EXPECT_EQ(Y(2), SlotY(0) + 10) << "beyond the top: nothing moves";
}

TEST_F(TeapotChains, TheResetWorksAtAnyTimeAndAHeldTeapotFollowsThePointerAgain)
{
    StartTeapots(kMiddle);
    Grab(3, 60);
    ASSERT_EQ(Y(3), SlotY(2) + 60);
    // The click on the reset does not count as letting go, although any teapot was held at that
    // moment by a press just like it.
    EXPECT_TRUE(Click(kTeapotResetX, kTeapotResetY)) << "the reset is taken";
    EXPECT_EQ(Y(3), SlotY(2));
    EXPECT_EQ(Y(2), SlotY(2));
    EXPECT_EQ(Puzzle().GetState(), CMGChainiki::State::kHolding) << "still held";
    // Brings the pointer back to teapot 3's column, since the click left it on the reset. The
    // teapot ends at the pointer's height, with nothing left over from the 60 px dragged before.
    Move(620, int(SlotY(2)) + 20);
    Step();
    EXPECT_EQ(Y(3), SlotY(2) + 20);
}

TEST_F(TeapotChains, APressOverTwoTeapotsTakesBothAndTheLaterLeads)
{
    // Teapots 0 and 1 hang 40 px apart at the same height, so the press at x 220 is 20 px from
    // both centres.
    StartTeapots({{200, 240, 480, 620, 760, 900}, 160, 80, {2, 2, 2, 2, 2, 2}});
    Move(220, int(SlotY(2)));
    EXPECT_FALSE(Down(220, int(SlotY(2))));
    EXPECT_EQ(Puzzle().GetHeldTeapot(), 1);
    EXPECT_TRUE(Puzzle().IsTeapotHeld(0));
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click", "click"})) << "one for each";
    Move(220, int(SlotY(2)) + 30);
    Step();
    EXPECT_EQ(Y(1), SlotY(2) + 30);
    // Teapot 1 is linked to 2 and not to 0, so being held does not by itself move teapot 0.
    EXPECT_EQ(Y(0), SlotY(2)) << "taken, but it is not the one dragged";
}

// The limit is exclusive: 14 px off shows the mark, 15 px off does not, the same above and below.
// Teapot 1's height is slot 3.
TEST_F(TeapotChains, AMarkShowsWithinFifteenPixelsOfItsTeapotsHeight)
{
    StartTeapots(kMiddle);
    EXPECT_TRUE(kit::IsHidden(Object("imgCorrect1")));
    EXPECT_FALSE(kit::IsHidden(Object("imgCorrect2"))) << "teapot 2 starts at its height";
    // Grabs without dragging, so that the moves below place teapot 1 directly by the pointer.
    Grab(1, 0);
    const struct
    {
        int dy;
        bool shown;
    } cases[] = {{-16, false}, {-15, false}, {-14, true}, {0, true}, {14, true}, {15, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dy);
        Move(340, int(SlotY(3)) + c.dy);
        Step();
        EXPECT_EQ(Puzzle().IsMarkShown(1), c.shown);
        EXPECT_EQ(kit::IsHidden(Object("imgCorrect1")), !c.shown);
    }
    EXPECT_FALSE(Puzzle().IsMarkShown(0));
}

TEST_F(TeapotChains, PointsAreTakenIntoTheSceneThroughTheView)
{
    StartTeapots(kMiddle);
    // At half scale, view x 240 is scene x 480, teapot 2's column, and a move of 10 px in the view
    // must drag the teapot by 20 in the scene.
    m_View.SetViewSize(640, 400);
    ASSERT_EQ(m_View.GetScale().x, 0.5f);
    Move(240, int(SlotY(2) / 2));
    EXPECT_FALSE(Down(240, int(SlotY(2) / 2)));
    EXPECT_EQ(Puzzle().GetHeldTeapot(), 2);
    Move(240, int(SlotY(2) / 2) + 10);
    Step();
    EXPECT_EQ(Y(2), SlotY(2) + 20);
}

TEST_F(TeapotChains, TheSolverBringsEveryTeapotToItsHeightAndTheBlockCompletesOnce)
{
    StartTeapots();
    ASSERT_TRUE(PlayTeapots(*this, m_Layout));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    // A pop with no mode pushed would be counted here, so the zero shows that modes were given
    // back in pairs.
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(TeapotChains, LeftWithTheCompletionPendingItCompletesOnTheReturn)
{
    // One drag of teapot 1 from its height.
    TeapotLayout layout = {{200, 340, 480, 620, 760, 900}, 160, 80, {5, 2, 3, 1, 4, 0}};
    StartTeapots(layout);
    // Checks the layout before relying on it: teapot 1 has to go from slot 2 to 3, which takes
    // teapot 2 from 3 to 2, and that one drag puts the last two right.
    ASSERT_EQ(SolveTeapots(layout.start).size(), 1u);
    Grab(1, 80);
    LetGo();
    CMGChainiki& puzzle = Puzzle();
    // Stops in the frame where the teapots are found correct, before the completion that follows
    // in the next one.
    ASSERT_TRUE(StepUntil([&] { return puzzle.GetState() == CMGChainiki::State::kAllCorrect; }, 60));
    EXPECT_FALSE(puzzle.IsSolved());
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    // One frame is enough to complete it while the player is there, as the Step after the return
    // shows, so two frames here prove that it waits.
    Step();
    Step();
    EXPECT_FALSE(PrizeShown()) << "nothing completes while the player is away";
    EXPECT_EQ(puzzle.GetState(), CMGChainiki::State::kAllCorrect);
    Show("puzzle");
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_TRUE(m_Hud.modes.empty()) << "the completion gives back the mode of the return";
    Step();
    EXPECT_TRUE(PrizeShown());
    // One pop for leaving and one for the completion after the return.
    EXPECT_EQ(m_Hud.pops, 2);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
} // namespace
} // namespace hx::game::test
