// The mice played through the manager: the bands laid out, steps and jumps forward only and never
// over a mouse of the same kind, a blocked mouse still taking the click, the reset and its flash
// that refuses clicks, the shortest exchange of 35 moves finishing it once, and a direct execution
// of the block completing it.

#include "game/minigames/MG_Myshi.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/MiceSolver.h"

namespace hx::game::test
{
namespace
{
using namespace mice;

// Plays the row of mice by clicking cells and reads it back as a string of eleven letters, which
// the tests compare with the row they expect. Moves are complete as soon as the click returns, so
// whole sequences run without stepping time. Only the flash after a reset and the completion of
// the block need frames to pass.
class Mice : public MinigameWorld
{
public:
    CMG_Myshi& Puzzle()
    {
        auto* puzzle = Get<CMG_Myshi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // R is a mouse that moves right, L one that moves left, and a dot the empty cell. Each reading
    // also checks that every cell shows the image that belongs to its content, so a plain
    // comparison of rows tests the pictures too.
    std::string Row()
    {
        std::string row;
        for (int i = 0; i < 11; ++i)
        {
            const int content = Puzzle().GetContent(i);
            row += content == 1 ? 'R' : (content == 2 ? 'L' : '.');
            // Named by the side a band starts from: left is true when the rightward mouse is
            // shown, right when the leftward one is.
            const bool left = !kit::IsHidden(Puzzle().GetCell(i).rightward);
            const bool right = !kit::IsHidden(Puzzle().GetCell(i).leftward);
            EXPECT_EQ(left, content == 1) << i;
            EXPECT_EQ(right, content == 2) << i;
        }
        return row;
    }
    void Play(const std::vector<int>& cells)
    {
        for (int cell : cells)
            Click(CellX(cell), kY);
    }
};

TEST_F(Mice, MiceStepOrJumpForwardIntoTheEmptyCellOnly)
{
    // The moves in before are played first. With {4} the row is RRRR.RLLLLL, and the mouse in cell
    // 6 then jumps over the R in cell 5 into cell 4.
    struct Case
    {
        const char* what;
        std::vector<int> before;
        int cell;
        const char* after;
    } const cases[] = {
        {"a step right", {}, 4, "RRRR.RLLLLL"},
        {"a step left", {}, 6, "RRRRRL.LLLL"},
        {"a jump over the other kind", {4}, 6, "RRRRLR.LLLL"},
        {"no jump over its own kind", {}, 3, "RRRRR.LLLLL"},
        {"no way back", {4}, 5, "RRRR.RLLLLL"},
        {"from the end of the row", {}, 0, "RRRRR.LLLLL"},
        {"the empty cell", {}, 5, "RRRRR.LLLLL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Myshi", MiceScene());
        EXPECT_EQ(Row(), "RRRRR.LLLLL");
        Play(c.before);
        // Drops the sounds of the moves played before, so that only the click under test is
        // counted.
        m_Hud.sounds.clear();
        // The case is known by its text, so rewording "the empty cell" above means changing it
        // here as well.
        const bool onMouse = std::string(c.what) != "the empty cell";
        EXPECT_EQ(Click(CellX(c.cell), kY), onMouse) << "a mouse takes the click, moving or not";
        EXPECT_EQ(m_Hud.sounds.size(), onMouse ? 1u : 0u);
        EXPECT_EQ(Row(), c.after);
        TearDown();
    }
}

TEST_F(Mice, ADeadEndIsLeftOnlyByTheResetWhichRefusesClicksWhileItFlashes)
{
    Start("MG_Myshi", MiceScene());
    Play({4, 3, 2, 1, 0}); // every mouse of one band walked up to the other
    ASSERT_EQ(Row(), ".RRRRRLLLLL");
    // Only mice in cells 1 and 2 could reach the empty cell 0, and both move right, so nothing can
    // fill it. Even so, each of the ten takes its click.
    for (int cell = 1; cell < 11; ++cell)
        EXPECT_TRUE(Click(CellX(cell), kY));
    EXPECT_EQ(Row(), ".RRRRRLLLLL") << "no mouse can move";
    EXPECT_TRUE(Route(Row()).empty());
    CCursorManager::Instance().SetCursor(CCursorManager::kPointer);
    EXPECT_TRUE(Move(int(kResetX), int(kResetY)));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand);
    EXPECT_FALSE(Click(kResetX, kResetY)) << "the reset goes on to the scene";
    EXPECT_EQ(Row(), "RRRRR.LLLLL");
    EXPECT_TRUE(Puzzle().IsFlashing());
    EXPECT_FALSE(kit::IsHidden(Object("Texture_PressReset")));
    // The flash is still on after 288 ms and over after 320 ms, so its end lies between the two
    // waits.
    Wait(288);
    EXPECT_FALSE(Click(CellX(4), kY)) << "refused while it flashes";
    EXPECT_EQ(Row(), "RRRRR.LLLLL");
    Wait(32);
    EXPECT_FALSE(Puzzle().IsFlashing());
    EXPECT_TRUE(kit::IsHidden(Object("Texture_PressReset")));
    // The same click that was refused above, so only the end of the flash can explain the
    // difference.
    EXPECT_TRUE(Click(CellX(4), kY));
    EXPECT_EQ(Row(), "RRRR.RLLLLL");
}

TEST_F(Mice, TheShortestExchangeTakesThirtyFiveMovesAndFinishesItOnce)
{
    const std::vector<int> route = Route();
    // For five mice a side the least is 5 * 5 jumps and 2 * 5 steps, 35 in all. Together they
    // cover 25 * 2 + 10 = 60 cells, six for each of the ten mice.
    ASSERT_EQ(route.size(), 35u);
    Start("MG_Myshi", MiceScene());
    CMG_Myshi& puzzle = Puzzle();
    // The last move is held back to show that the row does not count as solved one move early.
    Play(std::vector<int>(route.begin(), route.end() - 1));
    EXPECT_FALSE(puzzle.IsSolved());
    Click(CellX(route.back()), kY);
    EXPECT_EQ(Row(), "LLLLL.RRRRR");
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_FALSE(Click(CellX(0), kY)) << "solved: no more moves";
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Mice, TheSolverPlaysItFromTheStart)
{
    Start("MG_Myshi", MiceScene());
    EXPECT_TRUE(Boxes().empty());
    PlayMice(*this);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Mice, ADirectExecutionOfTheBlockCompletesIt)
{
    Start("MG_Myshi", MiceScene());
    // No mouse is moved here: completion must come from Skip and one frame alone.
    Puzzle().Skip();
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(Mice, AMissingMouseImageStandsInWithoutStoppingPlay)
{
    Start("MG_Myshi", MiceScene("tmr7"));
    // The missing image is replaced by one box, while the other scenes checked for boxes have
    // none.
    EXPECT_EQ(Boxes().size(), 1u);
    Play({4, 6});
    // Only the seven cells that the two moves could affect are compared.
    EXPECT_EQ(Row().substr(0, 7), "RRRRLR.");
}
} // namespace
} // namespace hx::game::test
