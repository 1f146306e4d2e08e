// The mirror tiles played through the manager and drawn every frame: the start layout, the seams
// marked as drawn, selecting by dragging, what the arrows mirror and the fold between, the reset
// and its lock, and the picture restored by the solver (also from a mirrored whole picture).

#include "game/minigames/MG_SnowPazl.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "tests/game/minigames/MirrorTilesScene.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
using namespace mirror;

constexpr std::uint32_t kVerticalSeam = 0xFFFF0000u;   // "mark"
constexpr std::uint32_t kHorizontalSeam = 0xFF0000FFu; // "block"

class MirrorBoard : public MinigameWorld
{
public:
    // The seams are judged while drawing, so every frame is drawn unless a test says otherwise,
    // but for the frames of a fold or a reset, which judge nothing.
    void Step(double ms = 16) override
    {
        MinigameWorld::Step(ms);
        CMG_SnowPazl* puzzle = Get<CMG_SnowPazl>();
        if (m_Drawing && puzzle != nullptr && puzzle->GetState() != CMG_SnowPazl::State::kMirroring &&
            puzzle->GetState() != CMG_SnowPazl::State::kResetting)
            DrawFrame();
    }
    void StartTiles() { Start("MG_SnowPazl", MirrorTilesScene()); }
    CMG_SnowPazl& Puzzle()
    {
        auto* puzzle = Get<CMG_SnowPazl>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Row by row: home row and column of each cell's tile, 'T' / 'L' for its flips.
    std::string Layout()
    {
        std::string text;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                text += std::to_string(Puzzle().GetHomeRow(column, row)) +
                        std::to_string(Puzzle().GetHomeColumn(column, row));
                text += Puzzle().IsMirroredTopBottom(column, row) ? "T" : "";
                text += Puzzle().IsMirroredLeftRight(column, row) ? "L" : "";
                text += column < 2 ? " " : "";
            }
            text += row < 2 ? " | " : "";
        }
        return text;
    }

    bool m_Drawing = true;
};

const char* const kStartLayout = "12L 11L 10L | 21L 20L 22 | 02TL 00T 01TL";

TEST_F(MirrorBoard, TheStartLayoutIsTheSixMirroringsOfThePicture)
{
    StartTiles();
    EXPECT_EQ(Layout(), kStartLayout);
    const qe::CGroupObject* group = m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey("TexrurePazl"));
    const qe::CSceneObject* tile = group->FindChild(NameKey("02"));
    EXPECT_FLOAT_EQ(tile->GetPosition().x, CellX(0));
    EXPECT_FLOAT_EQ(tile->GetPosition().y, CellY(2));
    EXPECT_FLOAT_EQ(tile->GetSize().x, -210.0f) << "mirrored left to right";
    EXPECT_FLOAT_EQ(tile->GetSize().y, -210.0f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MirrorBoard, SeamsThatDoNotFitAreDrawnAndTheOthersAreNot)
{
    StartTiles();
    const auto frame = DrawFrame();
    EXPECT_FALSE(Puzzle().AllMatched());
    // Row 0 fits all along; "20" and "22" in row 1 do not, nor "02" and "00" in row 2.
    EXPECT_NE(At(frame, CellX(0) + 105, CellY(0) + 50), kVerticalSeam);
    EXPECT_NE(At(frame, CellX(1) + 105, CellY(0) + 50), kVerticalSeam);
    EXPECT_EQ(At(frame, CellX(1) + 105, CellY(1) + 50), kVerticalSeam);
    EXPECT_EQ(At(frame, CellX(0) + 105, CellY(2) + 50), kVerticalSeam);
    // "12" over "21" does not fit; "11" over "20" neither; "22" over "01" neither.
    EXPECT_EQ(At(frame, CellX(0) + 50, CellY(0) + 105), kHorizontalSeam);
}

TEST_F(MirrorBoard, TheDraggedSelectionEndsInTheCellUnderThePointerWithinTheBoard)
{
    StartTiles();
    struct Case
    {
        int x, y;
        int column, row;
    } const cases[] = {
        {431, 245, 0, 0}, // a cell's right and bottom edge belong to it
        {432, 246, 1, 1}, {700, 500, 2, 2}, {2000, 2000, 2, 2}, {0, 0, 0, 0}, {640, -300, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_TRUE(Click(CellX(0), CellY(0))) << "a press on a tile starts a selection";
        Move(int(CellX(0)), int(CellY(0)));
        ASSERT_TRUE(Down(int(CellX(0)), int(CellY(0))));
        Move(c.x, c.y);
        EXPECT_EQ(Puzzle().GetSelectionEndColumn(), c.column);
        EXPECT_EQ(Puzzle().GetSelectionEndRow(), c.row);
        Up(c.x, c.y);
        EXPECT_TRUE(Puzzle().IsSelectionDone());
        Move(c.x + 300, c.y + 300);
        EXPECT_EQ(Puzzle().GetSelectionEndColumn(), c.column) << "only while the button is held";
    }
}

TEST_F(MirrorBoard, ArrowsNeedAFinishedSelectionAndAPressElsewhereCancelsIt)
{
    StartTiles();
    EXPECT_FALSE(Click(kButtonX, kButtonY[2]));
    Wait(600);
    EXPECT_EQ(Layout(), kStartLayout);
    Drag(CellX(2), CellY(2), CellX(2), CellY(2));
    EXPECT_TRUE(Puzzle().IsSelectionDone());
    EXPECT_FALSE(Click(1100, 100)) << "nothing there";
    EXPECT_FALSE(Puzzle().IsSelectionDone());
    EXPECT_FALSE(Click(kButtonX, kButtonY[2]));
    Wait(600);
    EXPECT_EQ(Layout(), kStartLayout);
}

TEST_F(MirrorBoard, OppositeArrowsMirrorAlikeASingleCellInPlaceAndTheFoldRunsHalfASecond)
{
    struct Case
    {
        mirror::Move move;
        int button;
        const char* after;
    } const cases[] = {
        {{2, 2, 2, 2, false}, 2, "12L 11L 10L | 21L 20L 22 | 02TL 00T 01T"},
        {{2, 2, 2, 2, false}, 3, "12L 11L 10L | 21L 20L 22 | 02TL 00T 01T"},
        {{0, 2, 1, 2, true}, 0, "12L 11L 10L | 02L 00 01L | 21TL 20TL 22T"},
        {{0, 2, 1, 2, true}, 1, "12L 11L 10L | 02L 00 01L | 21TL 20TL 22T"},
        {{0, 1, 0, 0, false}, 2, "11 12 10L | 21L 20L 22 | 02TL 00T 01TL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        StartTiles();
        MirrorRectangle(*this, c.move, c.button);
        EXPECT_EQ(Puzzle().GetState(), CMG_SnowPazl::State::kMirroring);
        Wait(16 * 16); // half way: the folding tiles are thin
        const qe::CGroupObject* group =
            m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey("TexrurePazl"));
        const std::string id = std::to_string(Puzzle().GetHomeRow(c.move.column1, c.move.row1)) +
                               std::to_string(Puzzle().GetHomeColumn(c.move.column1, c.move.row1));
        const FloatPoint size = group->FindChild(NameKey(id.c_str()))->GetSize();
        EXPECT_LT(std::fabs(c.move.topBottom ? size.y : size.x), 30.0f);
        EXPECT_FALSE(Click(CellX(0), CellY(0))) << "no press while folding";
        Wait(16 * 16);
        EXPECT_EQ(Puzzle().GetState(), CMG_SnowPazl::State::kIdle);
        EXPECT_EQ(Layout(), c.after);
        TearDown();
    }
}

TEST_F(MirrorBoard, ResetRebuildsTheStartLayoutAndLocksPressesForHalfASecond)
{
    StartTiles();
    MirrorRectangle(*this, kSolution[0], 2);
    Wait(560);
    ASSERT_NE(Layout(), kStartLayout);
    EXPECT_FALSE(Click(kResetX, kResetY));
    EXPECT_EQ(Layout(), kStartLayout);
    EXPECT_EQ(Puzzle().GetState(), CMG_SnowPazl::State::kResetting);
    EXPECT_FALSE(kit::IsHidden(Object("KeyReset")));
    Wait(400);
    EXPECT_FALSE(Click(CellX(1), CellY(1)));
    Wait(112);
    EXPECT_TRUE(kit::IsHidden(Object("KeyReset")));
    EXPECT_TRUE(Click(CellX(1), CellY(1)));
}

TEST_F(MirrorBoard, TheSolverRestoresThePictureAndTheBlockCompletesOnce)
{
    StartTiles();
    PlayMirrorTiles(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MirrorBoard, TheWholePictureMirroredFitsEverywhereButIsNotSolvedUntilMirroredBack)
{
    StartTiles();
    for (std::size_t i = 0; i + 1 < kSolution.size(); ++i)
    {
        MirrorRectangle(*this, kSolution[i], 2 * !kSolution[i].topBottom);
        Wait(560);
    }
    // The last move and a mirror of the whole board, with no drawing between: nothing judged.
    m_Drawing = false;
    MirrorRectangle(*this, kSolution.back(), 2);
    Wait(560);
    MirrorRectangle(*this, {0, 2, 0, 2, false}, 3);
    Wait(560);
    EXPECT_EQ(Layout(), "02L 01L 00L | 12L 11L 10L | 22L 21L 20L");
    const auto frame = DrawFrame();
    EXPECT_TRUE(Puzzle().AllMatched());
    EXPECT_NE(At(frame, CellX(0) + 105, CellY(1) + 50), kVerticalSeam);
    EXPECT_NE(At(frame, CellX(1) + 50, CellY(0) + 105), kHorizontalSeam);
    m_Drawing = true;
    Wait(100);
    EXPECT_FALSE(Puzzle().IsSolved()) << "every tile is still flipped";
    MirrorRectangle(*this, {0, 2, 0, 2, false}, 2);
    Wait(600);
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
