// The pipe pieces played through the manager: where the water of each source stops, which
// drops are taken, when a pressed piece starts to follow the pointer, the reset, what is drawn,
// and the solving layout by its solver, with the glasses shown for 3 s before the completion.

#include "game/minigames/MG_Kolokolchiki.h"

#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/minigames/PipeScene.h"
#include "tests/game/minigames/PipeSolver.h"

namespace hx::game::test
{
namespace
{
using Tile = CMG_Kolokolchiki::Tile;
using namespace pipes;

constexpr std::uint32_t kStraightColour = 0xFF808000u;
constexpr std::uint32_t kCornerColour = 0xFF008080u;

class Pipes : public MinigameWorld
{
public:
    void StartPipes(const std::string& leaveOut = "") { Start("MIKolokolchiki", PipeScene(leaveOut)); }
    CMG_Kolokolchiki& Puzzle()
    {
        auto* puzzle = Get<CMG_Kolokolchiki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    void ExpectEnds(Tile a, Tile b, Tile c)
    {
        EXPECT_EQ(Puzzle().GetFlowEnd(0), a)
            << Puzzle().GetFlowEnd(0).column << "," << Puzzle().GetFlowEnd(0).row;
        EXPECT_EQ(Puzzle().GetFlowEnd(1), b)
            << Puzzle().GetFlowEnd(1).column << "," << Puzzle().GetFlowEnd(1).row;
        EXPECT_EQ(Puzzle().GetFlowEnd(2), c)
            << Puzzle().GetFlowEnd(2).column << "," << Puzzle().GetFlowEnd(2).row;
    }
};

TEST_F(Pipes, TheStartLayoutStopsEveryFlowEarly)
{
    StartPipes();
    ExpectEnds({2, 0}, {3, 0}, {6, 1});
    EXPECT_EQ(Puzzle().GetState(), CMG_Kolokolchiki::State::kPlaying);
    EXPECT_EQ(Puzzle().GetPieceAt({6, 1}), 7);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Pipes, WaterRunsOnlyIntoTheOpeningFacingIt)
{
    StartPipes();
    for (std::size_t i = 0; i < 3; ++i) // the corners and a straight down column 2 and into (3, 1)
        MovePipe(*this, kSolution[i]);
    MovePipe(*this, {1, 0, 3, 0});
    ExpectEnds({2, 0}, {4, 1}, {6, 3});
    // An up-down straight at (4, 1) has no left opening: the water stops in front of it.
    MovePipe(*this, {1, 1, 4, 1});
    ExpectEnds({2, 0}, {4, 1}, {6, 3});
    MovePipe(*this, {4, 1, 4, 2});
    MovePipe(*this, {0, 0, 4, 1}); // the left-right straight
    ExpectEnds({2, 0}, {5, 2}, {6, 3});
    MovePipe(*this, {4, 2, 5, 2});
    ExpectEnds({2, 0}, {5, 3}, {6, 3});
}

TEST_F(Pipes, DropsOnTheBarredTileAnOccupiedTileOrOutsideLeaveThePieceAndCountsTruncateTowardZero)
{
    struct Case
    {
        float x, y;
        Tile where; // where piece 0, from (0, 0), ends up
    } const cases[] = {
        {TileCentreX(4), TileCentreY(0), {0, 0}}, // the barred tile
        {TileCentreX(1), TileCentreY(1), {0, 0}}, // occupied
        {1200, TileCentreY(1), {0, 0}},           // right of the grid
        {TileCentreX(3), 560, {0, 0}},            // below it
        {TileCentreX(3), TileCentreY(2), {3, 2}},
        {TileCentreX(2), 120, {2, 0}}, // 80 px above the grid still counts as row 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        StartPipes();
        EXPECT_TRUE(Click(TileCentreX(0), TileCentreY(0))) << "a press on a piece is taken";
        EXPECT_FALSE(Click(c.x, c.y));
        EXPECT_EQ(Puzzle().GetPieceTile(0), c.where);
        EXPECT_EQ(Puzzle().GetPieceAt(c.where), 0);
        EXPECT_EQ(Puzzle().GetDraggedPiece(), CMG_Kolokolchiki::kNone);
        TearDown();
    }
}

TEST_F(Pipes, APressedPieceFollowsThePointerAfterHalfASecondOrFivePixels)
{
    StartPipes();
    // An arm the piece does not have is not part of it.
    EXPECT_FALSE(Click(TileCentreX(0), TileCentreY(0) - 45)) << "the left-right straight has no up arm";
    ASSERT_TRUE(Click(TileCentreX(0), TileCentreY(0)));
    Move(int(TileCentreX(0)) + 3, int(TileCentreY(0)));
    EXPECT_EQ(Puzzle().GetDraggedPiece(), CMG_Kolokolchiki::kNone) << "3 px and no time";
    Wait(528);
    Move(int(TileCentreX(0)) + 4, int(TileCentreY(0)));
    EXPECT_EQ(Puzzle().GetDraggedPiece(), 0) << "held for more than 500 ms";
    Click(TileCentreX(3), TileCentreY(1));
    EXPECT_EQ(Puzzle().GetPieceTile(0), (Tile{3, 1}));

    // Pressed and pressed again without a move: the second press lets go in place.
    ASSERT_TRUE(Click(TileCentreX(1), TileCentreY(0)));
    Down(int(TileCentreX(2)), int(TileCentreY(0)));
    Up(int(TileCentreX(2)), int(TileCentreY(0)));
    EXPECT_EQ(Puzzle().GetPieceTile(3), (Tile{1, 0}));
    EXPECT_EQ(Puzzle().GetPressedPiece(), CMG_Kolokolchiki::kNone);
    EXPECT_FALSE(Click(TileCentreX(3), TileCentreY(2))) << "an empty tile with nothing pressed";
}

TEST_F(Pipes, EveryPressInPlaySoundsTheBadMoveWhateverItMeets)
{
    StartPipes();
    m_Hud.sounds.clear();
    EXPECT_TRUE(Click(TileCentreX(0), TileCentreY(0))) << "a piece";
    EXPECT_FALSE(Click(1200, TileCentreY(1))) << "the drop outside the grid";
    EXPECT_FALSE(Click(TileCentreX(3), TileCentreY(2))) << "an empty tile with nothing pressed";
    EXPECT_EQ(m_Hud.sounds, std::vector<std::string>(3, "MiDoska_BadHod"));
}

TEST_F(Pipes, ResetPutsEveryPieceBack)
{
    StartPipes();
    for (std::size_t i = 0; i < 5; ++i)
        MovePipe(*this, kSolution[i]);
    ASSERT_EQ(Puzzle().GetPieceTile(0), (Tile{4, 1}));
    EXPECT_TRUE(Click(kPipeResetX, kPipeResetY));
    EXPECT_EQ(Puzzle().GetPieceTile(0), (Tile{0, 0}));
    EXPECT_EQ(Puzzle().GetPieceTile(7), (Tile{6, 1}));
    EXPECT_EQ(Puzzle().GetPieceAt({5, 1}), CMG_Kolokolchiki::kNone);
    ExpectEnds({2, 0}, {3, 0}, {6, 1});
}

TEST_F(Pipes, PiecesAreDrawnOnTheirTilesAndTheDraggedOneAtThePointer)
{
    StartPipes();
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, TileCentreX(0), TileCentreY(0)), kStraightColour);
    EXPECT_EQ(At(frame, TileCentreX(0), TileCentreY(1)), kCornerColour);
    EXPECT_NE(At(frame, TileCentreX(3), TileCentreY(1)), kStraightColour);
    ASSERT_TRUE(Click(TileCentreX(0), TileCentreY(1)));
    Move(900, 700);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 900, 700), kCornerColour) << "the corner under the pointer";
    EXPECT_NE(At(frame, TileCentreX(0), TileCentreY(1)), kCornerColour) << "not also on its tile";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Pipes, TheSolvingDropShowsTheGlassesThenCompletesAfterThreeSeconds)
{
    StartPipes();
    PlayPipes(*this);
    ExpectEnds({2, 3}, {5, 3}, {6, 3});
    EXPECT_EQ(Puzzle().GetState(), CMG_Kolokolchiki::State::kGlassesFull);
    m_Hud.sounds.clear();
    EXPECT_FALSE(Click(kPipeResetX, kPipeResetY)) << "presses are ignored now";
    EXPECT_TRUE(m_Hud.sounds.empty()) << "and sound nothing";
    EXPECT_EQ(Puzzle().GetPieceTile(0), (Tile{4, 1}));
    Wait(2900);
    EXPECT_FALSE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 0);
    Wait(200);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(Pipes, AMissingClipIsReportedAndThePuzzleStillSolves)
{
    hx::test::CLogCapture log;
    StartPipes("Clip_Trava");
    EXPECT_TRUE(log.Contains("Clip_Trava"));
    PlayPipes(*this);
    DrawFrame();
    Wait(3100);
    Step();
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
