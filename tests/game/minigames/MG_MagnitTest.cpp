// The nine pieces played through the manager: a piece taken follows the pointer and is drawn
// there, the wrong place sends it back, a placed piece stays, the solving on the frame after the
// ninth piece, the HUD it takes, and the direct execution of its block completing it.

#include "game/minigames/MG_Magnit.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/NinePiecesSolver.h"

namespace hx::game::test
{
namespace
{
constexpr std::uint32_t kRed = 0xFFFF0000u;

class NinePieces : public MinigameWorld
{
public:
    void StartPieces() { Start("MG_Magnit", NinePiecesScene()); }
    CMG_Magnit& Puzzle()
    {
        auto* puzzle = Get<CMG_Magnit>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    FloatPoint PieceAt(int piece)
    {
        return Object(("imgTake" + std::to_string(piece)).c_str())->GetPosition();
    }
};

TEST_F(NinePieces, ATakenPieceFollowsThePointerAndGoesBackFromAWrongPlace)
{
    StartPieces();
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(m_Hud.title, 1076);
    EXPECT_FALSE(Click(PlaceX(0), PlaceY(0))) << "nothing in hand";
    ASSERT_TRUE(Click(PieceX(2), kPieceY));
    EXPECT_EQ(Puzzle().GetHeld(), 2);
    Move(300, 300);
    Step();
    EXPECT_EQ(PieceAt(2).x, 300.0f);
    EXPECT_EQ(PieceAt(2).y, 300.0f);
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 271, 271), kRed) << "drawn centred on the pointer";
    EXPECT_NE(At(frame, 268, 268), kRed);
    EXPECT_FALSE(Click(PlaceX(3), PlaceY(3))) << "another piece's place";
    EXPECT_EQ(Puzzle().GetHeld(), -1);
    Step();
    EXPECT_EQ(PieceAt(2).x, PieceX(2));
    EXPECT_FALSE(Puzzle().IsPlaced(2));
}

TEST_F(NinePieces, APlacedPieceStaysAndCannotBeTakenAgain)
{
    StartPieces();
    ASSERT_TRUE(Click(PieceX(4), kPieceY));
    Step();
    EXPECT_FALSE(Click(PlaceX(4), PlaceY(4)));
    Step();
    EXPECT_TRUE(Puzzle().IsPlaced(4));
    EXPECT_EQ(PieceAt(4).x, PlaceX(4));
    EXPECT_EQ(PieceAt(4).y, PlaceY(4));
    EXPECT_FALSE(Click(PlaceX(4), PlaceY(4))) << "taken nothing";
    Move(100, 100);
    Step();
    EXPECT_EQ(PieceAt(4).x, PlaceX(4));
    auto frame = DrawFrame();
    EXPECT_NE(At(frame, 100, 100), kRed) << "no longer drawn as held";
}

TEST_F(NinePieces, TheNinthPieceSolvesItOnTheNextFrame)
{
    StartPieces();
    PlayNinePieces(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(NinePieces, ADirectExecutionOfItsBlockCompletesIt)
{
    StartPieces();
    Puzzle().Skip();
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}
} // namespace
} // namespace hx::game::test
