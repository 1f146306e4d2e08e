// The shifting rows and columns played through the manager: the tiles laid out from "t00", a
// handle press pushing its column down or its row right at once, a drag deciding the other ways,
// the 750 ms move drawn clipped to the board, presses refused during a move, a drag off the board
// giving its handle back, and the reversed rows finishing it once.

#include "game/minigames/MG_Pyatnahi.h"

#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/ShiftingLinesSolver.h"

namespace hx::game::test
{
namespace
{
using namespace shifting;
constexpr std::uint32_t kTileColour = 0xFF4080C0u;

class ShiftingLines : public MinigameWorld
{
public:
    CMG_Pyatnahi& Puzzle()
    {
        auto* puzzle = Get<CMG_Pyatnahi>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The tile indices by cell, as text: "012345678" at the start.
    std::string Board()
    {
        std::string board;
        for (int cell = 0; cell < 9; ++cell)
            board += char('0' + Puzzle().GetTileIn(cell));
        return board;
    }
};

TEST_F(ShiftingLines, APressPushesAColumnDownOrARowRightAtOnce)
{
    struct Case
    {
        Press press;
        const char* after;
    } const cases[] = {{{true, 0}, "612045378"},
                       {{true, 2}, "018342675"},
                       {{false, 0}, "201345678"},
                       {{false, 2}, "012345867"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        Start("MG_Pyatnahi", ShiftingLinesScene());
        EXPECT_EQ(Board(), "012345678");
        EXPECT_TRUE(Click(HandleX(c.press), HandleY(c.press) - 30.0f));
        EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kMoving);
        EXPECT_EQ(Puzzle().GetDirection(), c.press.column ? CMG_Pyatnahi::kDown : CMG_Pyatnahi::kRight);
        Wait(736);
        EXPECT_EQ(Board(), "012345678") << "the tiles change places at the end";
        Step();
        EXPECT_EQ(Board(), c.after);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
            {
                const FloatPoint at =
                    Object(("t" + std::to_string(r) + std::to_string(col)).c_str())->GetPosition();
                EXPECT_EQ(std::fmod(at.x - kOriginX, kCell), 0.0f);
                EXPECT_EQ(std::fmod(at.y - kOriginY, kCell), 0.0f);
            }
        TearDown();
    }
}

TEST_F(ShiftingLines, ADragDecidesTheOtherWaysWhenThePressLandsOnATallHandle)
{
    // The press's own push tests a point below the press; on a tall handle that point is still on
    // the handle, so the press only arms and a drag decides. More than 10 across wins over down.
    struct Case
    {
        const char* what;
        const char* handle;
        int pressX, pressY, dragX, dragY;
        int direction;
        const char* after;
    } const cases[] = {
        {"up a column", "btnu00", 490, 20, 490, -60, CMG_Pyatnahi::kUp, "312645078"},
        {"left along a row", "btnl00", 370, 106, 340, 120, CMG_Pyatnahi::kLeft, "120345678"},
        {"across wins over down", "btnl00", 370, 106, 400, 170, CMG_Pyatnahi::kRight, "201345678"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Pyatnahi", ShiftingLinesScene(c.handle));
        EXPECT_TRUE(Down(c.pressX, c.pressY));
        EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kArmed);
        Up(c.pressX, c.pressY);
        EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kArmed) << "releasing keeps it armed";
        EXPECT_TRUE(Move(c.pressX, c.pressY + 20)) << "on the handle: the hand, no decision";
        EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kArmed);
        EXPECT_TRUE(Move(c.dragX, c.dragY));
        EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kMoving);
        EXPECT_EQ(Puzzle().GetDirection(), c.direction);
        Wait(768);
        EXPECT_EQ(Board(), c.after);
        TearDown();
    }
}

TEST_F(ShiftingLines, PressesDuringAMoveAreRefusedAndTheMoveIsDrawnClipped)
{
    Start("MG_Pyatnahi", ShiftingLinesScene());
    ASSERT_TRUE(Click(HandleX({false, 1}), HandleY({false, 1}) - 30.0f));
    EXPECT_TRUE(kit::IsHidden(Object("btnl10")));
    Wait(368);
    EXPECT_FALSE(Click(HandleX({true, 1}), HandleY({true, 1}) - 30.0f));
    // Row 1 is half a cell to the right: the entering copy covers the left half of cell 3, drawn
    // 30 units above its scene point; nothing is drawn left of the board's clip.
    const auto frame = DrawFrame();
    const float t = 368.0f / 750.0f;
    const float enteringX = kOriginX - kCell + kCell * t;
    EXPECT_EQ(At(frame, enteringX + 10, kOriginY - 30.0f), kTileColour);
    EXPECT_NE(At(frame, 405, kOriginY - 30.0f), kTileColour);
    Wait(400);
    EXPECT_EQ(Board(), "012534678");
    EXPECT_FALSE(kit::IsHidden(Object("btnl10"))) << "the handle is back";
    EXPECT_TRUE(Click(HandleX({true, 1}), HandleY({true, 1}) - 30.0f));
}

TEST_F(ShiftingLines, ADragOffTheBoardGivesItsHandleBack)
{
    std::string scene = ShiftingLinesScene("btnl20");
    // A handle far off the board, tall enough to arm without deciding at once.
    const std::string from = "offset=\"370.000000 516.000000\" size=\"40.000000 200.000000\"";
    const std::size_t at = scene.find(from);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, from.size(), "offset=\"100.000000 700.000000\" size=\"40.000000 200.000000\"");
    Start("MG_Pyatnahi", scene);
    EXPECT_TRUE(Down(100, 600));
    ASSERT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kArmed);
    EXPECT_TRUE(Move(130, 760)) << "decided right, but no row lies there";
    EXPECT_EQ(Puzzle().GetDrag(), CMG_Pyatnahi::kNoDrag);
    EXPECT_FALSE(kit::IsHidden(Object("btnl20")));
    EXPECT_EQ(Board(), "012345678");
}

TEST_F(ShiftingLines, TheReversedRowsFinishItOnce)
{
    Start("MG_Pyatnahi", ShiftingLinesScene());
    CMG_Pyatnahi& puzzle = Puzzle();
    for (std::size_t n = 0; n + 1 < kSolution.size(); ++n)
        PressHandle(*this, kSolution[n]);
    EXPECT_FALSE(puzzle.IsSolved());
    Click(HandleX(kSolution.back()), HandleY(kSolution.back()) - 30.0f);
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 60));
    EXPECT_EQ(Board(), "210543678") << "the bottom corners where they started";
    EXPECT_EQ(puzzle.GetState(), CMG_Pyatnahi::State::kFinished);
    EXPECT_FALSE(Click(HandleX({true, 0}), HandleY({true, 0}) - 30.0f));
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(ShiftingLines, TheSolverPlaysItFromTheStart)
{
    Start("MG_Pyatnahi", ShiftingLinesScene());
    EXPECT_TRUE(Boxes().empty());
    PlayShiftingLines(*this);
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
