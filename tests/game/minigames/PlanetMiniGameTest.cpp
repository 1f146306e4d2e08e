// The rocket board played through the manager: planets from the block's arguments, which presses
// start a flight and which are refused, the flight past the clicked cell, the reset in the middle
// of a flight, two boards of one level keeping their own planets, and whole games by the solver.

#include "game/minigames/PlanetMiniGame.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/PlanetScene.h"

namespace hx::game::test
{
namespace
{
using namespace planets;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// The digits in a key are the row, then the column. These four must stay the same as the board in
// kFourPlanets, since the solver plays from its own copy and never asks the puzzle where the
// planets are.
const Arguments kFour = {{"i11", "1"}, {"i12", "1"}, {"i35", "1"}, {"i43", "1"}};

class PlanetBoard : public PlanetWorld
{
public:
    CPlanetMiniGame& Puzzle()
    {
        auto* puzzle = Get<CPlanetMiniGame>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    void ClickCell(int row, int column) { Click(CellX(column), CellY(row)); }
    std::int16_t RocketAlpha() const
    {
        return static_cast<qe::CImageObject*>(Object("Rocket"))->GetColor().a;
    }
};

// A key counts when it contains a cell's name, so "xi35y" places a planet at (3,5). The value has
// to begin with a non-zero number: "7x" places one, "abc" does not. When a key comes twice the
// later value wins, so "1" and then "0" leave (1,1) empty, and "zz" names no cell.
TEST_F(PlanetBoard, ArgumentsPlacePlanetsByKeysThatContainTheirNames)
{
    struct Case
    {
        Arguments arguments;
        std::vector<std::pair<int, int>> planets;
    } const cases[] = {
        {{}, {}},
        {kFour, {{1, 1}, {1, 2}, {3, 5}, {4, 3}}},
        {{{"xi35y", "2"}, {"i23", "abc"}, {"i54", "7x"}}, {{3, 5}, {5, 4}}},
        {{{"i11", "1"}, {"i11", "0"}, {"zz", "1"}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.size());
        StartWith("minigame_planet", c.arguments);
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 5; ++col)
            {
                const bool planet =
                    std::find(c.planets.begin(), c.planets.end(), std::pair{r, col}) != c.planets.end();
                // A planet counts as painted from the outset, and its "Point" image is the one
                // shown; on a free cell the image starts hidden.
                EXPECT_EQ(Puzzle().IsPainted(r, col), planet) << r << col;
                EXPECT_EQ(kit::IsHidden(Object(("Point" + std::to_string(r) + std::to_string(col)).c_str())),
                          !planet);
            }
        EXPECT_EQ(Puzzle().GetCurrentRow(), 1);
        EXPECT_EQ(Puzzle().GetCurrentColumn(), 3);
        // Called by hand so that the next case starts from a clean world. GoogleTest calls it once
        // more after the body, so it has to bear being run twice in a row.
        TearDown();
    }
}

TEST_F(PlanetBoard, TheRocketFadesInThenWaitsForAPressInItsLines)
{
    // The planets stand directly below and directly left of the start (1,3), so the only open way
    // is to the right.
    StartWith("minigame_planet", {{"i23", "1"}, {"i12", "1"}});
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn);
    ClickCell(1, 4);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn) << "no move while fading in";
    // Nine frames are still inside the fade; the two after them make eleven, which is kFadeFrames.
    Wait(16 * 9);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn);
    Wait(16 * 2);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
    EXPECT_GE(RocketAlpha(), 255);
    EXPECT_FALSE(Puzzle().IsPainted(1, 3)) << "the start is painted once the rocket leaves it";

    struct Case
    {
        int row, column;
        const char* why;
    } const refused[] = {
        {1, 2, "a planet"},        {2, 2, "off the rocket's lines"}, {1, 3, "the start cell"},
        {3, 3, "beyond a planet"}, {5, 3, "far beyond a planet"},    {1, 1, "beyond a planet in the row"},
    };
    // The step after each click matters: a press wrongly taken would first show as kMoveChosen and
    // then as a flight, and either one fails the check.
    for (const Case& c : refused)
    {
        ClickCell(c.row, c.column);
        Step();
        EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting) << c.why;
    }
    // A taken press only records the move. The flight itself begins in the next frame, hence the
    // two different states around the step.
    ClickCell(1, 4);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kMoveChosen);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFlying);
    EXPECT_EQ(Puzzle().GetDirection(), CPlanetMiniGame::kRight);
}

TEST_F(PlanetBoard, TheRocketFliesPastTheClickedCellToTheEdgeAtFourPixelsAFrame)
{
    StartWith("minigame_planet", {});
    Settle(0);
    ClickCell(1, 4);
    // This one frame both starts the flight and moves the rocket by its first 4 pixels, so it
    // counts as the first of the 34 steps below.
    Step();
    EXPECT_FLOAT_EQ(Object("Rocket")->GetPosition().x, CellX(3) + 4);
    EXPECT_FLOAT_EQ(Object("Rocket")->GetPosition().y, CellY(1));
    // Cells are 133 apart and 34 steps make 136, so the distance is covered in step 34, but the
    // current cell changes only in step 35. That is where kFramesPerCell comes from.
    Wait(16 * 33);
    EXPECT_EQ(Puzzle().GetCurrentColumn(), 3) << "34 steps of 4, then the snap";
    Step();
    EXPECT_EQ(Puzzle().GetCurrentColumn(), 4);
    EXPECT_TRUE(Puzzle().IsPainted(1, 3));
    EXPECT_TRUE(Puzzle().IsConnectorLit(true, 2));
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFlying) << "on past the clicked cell";
    Settle(1);
    EXPECT_EQ(Puzzle().GetCurrentColumn(), 5);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
    for (int column = 3; column <= 5; ++column)
        EXPECT_TRUE(Puzzle().IsPainted(1, column)) << "the cell it stops on counts too";
    // (1,2) is free and in the rocket's row, but from (1,5) the first cell to the left is already
    // painted, so no flight can begin.
    ClickCell(1, 2);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting) << "the way back is painted";
}

TEST_F(PlanetBoard, ResetInAFlightLaysTheBoardOutAgain)
{
    StartWith("minigame_planet", {{"i35", "1"}});
    Settle(0);
    ClickCell(2, 3);
    // Fifty frames are one cell of 35 and 15 more, so the rocket is between (2,3) and (3,3). The
    // start is painted and the connector below it lit, and the reset has to clear both.
    Wait(16 * 50);
    ASSERT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFlying);
    ASSERT_TRUE(Puzzle().IsPainted(1, 3));
    Click(kPlanetResetX, kPlanetResetY);
    // With a fixed start there is nothing to choose, so the reset goes straight to the fade, and
    // the planet at (3,5) must still count as painted.
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kFadingIn);
    EXPECT_EQ(Puzzle().GetCurrentRow(), 1);
    EXPECT_EQ(Puzzle().GetCurrentColumn(), 3);
    EXPECT_EQ(RocketAlpha(), 0);
    EXPECT_FLOAT_EQ(Object("Rocket")->GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(Object("Rocket")->GetPosition().y, CellY(1));
    EXPECT_FALSE(Puzzle().IsPainted(1, 3));
    EXPECT_FALSE(Puzzle().IsLit(2, 3));
    EXPECT_FALSE(Puzzle().IsConnectorLit(false, 2));
    EXPECT_TRUE(Puzzle().IsPainted(3, 5));
    Settle(0);
    EXPECT_EQ(Puzzle().GetState(), CPlanetMiniGame::State::kWaiting);
}

// The first plan paints the 21 cells that are not planets and the second all 25. A plan belongs to
// one set of arguments, so the two are paired here.
TEST_F(PlanetBoard, TheSolverPaintsTheWholeBoardWithAndWithoutPlanets)
{
    for (const auto& [arguments, plan] :
         {std::pair{kFour, kFourPlanets}, std::pair{Arguments{}, kEmptyBoard}})
    {
        StartWith("minigame_planet", arguments);
        // Set back to zero for each game, so that the check for one pop below covers this game
        // alone.
        m_Hud.pops = 0;
        ASSERT_TRUE(PlayPlanets(*this, plan));
        EXPECT_TRUE(PrizeShown());
        EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
        EXPECT_EQ(m_Hud.pops, 1);
        EXPECT_TRUE(Boxes().empty());
        TearDown();
    }
}

// Both blocks sit in one scene and share its objects and its reset area, while each board has its
// own arguments. After the reset neither may have lost its planet or taken over the other's.
TEST_F(PlanetBoard, TwoBoardsOfOneLevelKeepTheirOwnPlanetsThroughAReset)
{
    StartWith("minigame_planet", {{"i11", "1"}}, PlanetScene(),
              "<minigame_block id=\"other\" guid=\"M2\" minigame=\"minigame_planet\"><arguments>"
              "<a key=\"i54\" value=\"1\"/></arguments></minigame_block>");
    ASSERT_EQ(m_Manager->GetHeldCount(), 2u);
    auto* first = dynamic_cast<CPlanetMiniGame*>(m_Manager->GetHeld(0));
    auto* second = dynamic_cast<CPlanetMiniGame*>(m_Manager->GetHeld(1));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The order in which the manager holds the two boards is not relied on; the planet at (1,1)
    // tells which is which.
    const bool firstHasI11 = first->IsPlanet(1, 1);
    CPlanetMiniGame* withI11 = firstHasI11 ? first : second;
    CPlanetMiniGame* withI54 = firstHasI11 ? second : first;
    Click(kPlanetResetX, kPlanetResetY);
    EXPECT_TRUE(withI11->IsPainted(1, 1));
    EXPECT_FALSE(withI11->IsPainted(5, 4));
    EXPECT_TRUE(withI54->IsPainted(5, 4));
    EXPECT_FALSE(withI54->IsPainted(1, 1));
}
} // namespace
} // namespace hx::game::test
