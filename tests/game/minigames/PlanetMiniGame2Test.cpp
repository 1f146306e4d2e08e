// The rocket board with a chosen start, played through the manager: which cells may be the start,
// the rocket that swallows presses even while invisible, the reset back to choosing, and the
// whole game from its one good start by the solver.

#include "game/minigames/PlanetMiniGame2.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/PlanetScene.h"

namespace hx::game::test
{
namespace
{
using namespace planets;

// Drives the board with the chosen start. Cells are named by row, then column, counted from 1,
// while CellX takes the column and CellY the row: cell (4,1) is clicked at x 366, y 474.
class ChosenStartBoard : public PlanetWorld
{
public:
    CPlanetMiniGame2& Puzzle()
    {
        auto* puzzle = Get<CPlanetMiniGame2>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // No arguments are passed, so the four planets that the first test finds come from the puzzle
    // itself; they have to match the board in kChosenStart.
    void StartBoard() { StartWith("minigame_planet2", {}); }
    void ClickCell(int row, int column) { Click(CellX(column), CellY(row)); }
    std::int16_t RocketAlpha() const
    {
        return static_cast<qe::CImageObject*>(Object("Rocket"))->GetColor().a;
    }
};

TEST_F(ChosenStartBoard, OnlyAFreeBorderCellBecomesTheStart)
{
    StartBoard();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kChoosingStart);
    EXPECT_TRUE(Puzzle().IsPlanet(2, 2) && Puzzle().IsPlanet(3, 5) && Puzzle().IsPlanet(4, 3) &&
                Puzzle().IsPlanet(5, 3));
    EXPECT_EQ(RocketAlpha(), 0);
    // A refused press must leave the state as it was, so all the cases can run on one board. (1,1)
    // is a free border cell, refused only because the unseen rocket rests there.
    struct Case
    {
        int row, column;
        const char* why;
    } const refused[] = {
        {3, 3, "an inner cell"},
        {2, 4, "an inner cell"},
        {3, 5, "a planet on the border"},
        {5, 3, "a planet on the border"},
        {1, 1, "under the invisible rocket"},
    };
    for (const Case& c : refused)
    {
        ClickCell(c.row, c.column);
        EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kChoosingStart) << c.why;
    }
    ClickCell(4, 1);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn);
    EXPECT_EQ(Puzzle().GetCurrentRow(), 4);
    EXPECT_EQ(Puzzle().GetCurrentColumn(), 1);
    EXPECT_TRUE(kit::IsHidden(Object("Maska")));
    // With no cells to fly this is 15 frames, four more than the fade. The start cell stays
    // unpainted until the rocket leaves it.
    Settle(0);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
    EXPECT_FALSE(Puzzle().IsPainted(4, 1));
}

// The cell's area reaches 60 from its centre and the rocket's image 30, so an offset of 50 falls
// inside the area but beside the rocket. The last press, on (1,5), shows that the board was still
// taking moves.
TEST_F(ChosenStartBoard, APressOnTheRocketOrItsOwnCellStartsNothing)
{
    StartBoard();
    ClickCell(1, 4);
    Settle(0);
    ClickCell(1, 4);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
    // The corner of its own area that the rocket does not cover: same x and y, still nothing.
    Click(CellX(4) + 50, CellY(1) + 50);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
    ClickCell(1, 5);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFlying);
}

TEST_F(ChosenStartBoard, ResetInAFlightSendsTheRocketBackToChoosing)
{
    StartBoard();
    ClickCell(1, 4);
    Settle(0);
    ClickCell(2, 4);
    // Forty frames at 35 a cell: the rocket has passed (2,4) and is on its way to (3,4). The start
    // is painted and its connector lit by now, which gives the checks after the reset something to
    // undo.
    Wait(16 * 40);
    ASSERT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFlying);
    Click(kPlanetResetX, kPlanetResetY);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kChoosingStart);
    EXPECT_EQ(RocketAlpha(), 0);
    EXPECT_FLOAT_EQ(Object("Rocket")->GetPosition().x, CellX(1));
    EXPECT_FLOAT_EQ(Object("Rocket")->GetPosition().y, CellY(1));
    EXPECT_FALSE(kit::IsHidden(Object("Maska")));
    EXPECT_FALSE(Puzzle().IsPainted(1, 4));
    EXPECT_FALSE(Puzzle().IsConnectorLit(false, 3));
    Wait(160);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kChoosingStart)
        << "no fade before a start is chosen";
    ClickCell(5, 5);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn);
}

TEST_F(ChosenStartBoard, TheSolverPlaysItFromItsGoodStart)
{
    StartBoard();
    // The solver clicks the start cell itself. Its result says only that each flight had a free
    // neighbour in its own copy of the board; the prize is what shows that the puzzle was won.
    ASSERT_TRUE(PlayPlanets(*this, kChosenStart));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_TRUE(Boxes().empty());
}
} // namespace
} // namespace hx::game::test
