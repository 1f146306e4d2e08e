// The rotating quarters played through the manager: pieces sorted into slots by where the scene
// puts them, a group's quarter turn and the inner ring's turn animated over a second, clicks
// refused while a turn runs, the highlight drawn on each piece in its own group, the stored run
// undone to the end once, and scenes with doubled or missing pieces.

#include "game/minigames/MG_Image.h"

#include "engine/core/CursorManager.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/RotatingQuartersSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
using namespace quarters;
// Opaque red as alpha, red, green, blue: the colour the highlight leaves in a drawn frame,
// compared with whole pixels.
constexpr std::uint32_t kRed = 0xFFFF0000u;

class RotatingQuarters : public MinigameWorld
{
public:
    CMG_Image& Puzzle()
    {
        auto* puzzle = Get<CMG_Image>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The board as the puzzle holds it, by piece names.
    Board Held()
    {
        Board board;
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
            {
                const auto* piece = Puzzle().GetGroup(g).slots[std::size_t(s)].piece;
                board[g][s] = piece != nullptr ? std::string(piece->GetId().View()).substr(4) : "--";
            }
        return board;
    }
    // A quarter turn is 1.57, a little short of a right angle: a piece ends within a pixel of
    // the spot its new slot is laid out on.
    void ExpectAt(const std::string& digits, float x, float y, float tolerance = 1.0f)
    {
        const FloatPoint at = Object(("T_I_" + digits).c_str())->GetPosition();
        EXPECT_NEAR(at.x, x, tolerance) << digits;
        EXPECT_NEAR(at.y, y, tolerance) << digits;
    }
    // The expected count, worked out apart from the puzzle's CountPlaced(). A piece counts when
    // its first digit is the row kRowOfGroup gives for the group it is in; the slot within the
    // group does not matter. For "--" the subtraction gives -3, which is no row digit.
    int Placed(const Board& board)
    {
        int placed = 0;
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
                placed += board[g][s][0] - '0' == kRowOfGroup[g] ? 1 : 0;
        return placed;
    }
};

TEST_F(RotatingQuarters, PiecesAreSortedIntoSlotsByWhereTheSceneStandsThem)
{
    // Off their spots, but in the right quadrants: the puzzle stands them on the spots.
    Board board = Scrambled();
    std::string xml = ImageXml("Texture_Podsvetka", "mark", 0, 0, 40, 40, true) +
                      AreaXml("Area_Str_1", kCentreX, kCentreY, 100, 100);
    // Area_Str_1 is the inner ring's area in the centre, so the areas of groups 0 to 3 are
    // numbered 2 to 5.
    for (int g = 0; g < 4; ++g)
        xml += AreaXml("Area_Str_" + std::to_string(g + 2), GroupX(g), GroupY(g), 90, 90);
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
        {
            // Even slots are moved 20 px right and up, odd ones 20 px left and down. That is far
            // more than the 0.01 px allowed below, so the check passes only if the puzzle has
            // moved the pieces onto their spots.
            const float nudge = s % 2 == 0 ? 20.0f : -20.0f;
            xml +=
                ImageXml("T_I_" + board[g][s], "white", SlotX(g, s) + nudge, SlotY(g, s) - nudge, 120, 120);
        }
    Start("MG_Image", xml);
    EXPECT_EQ(Held(), board);
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            ExpectAt(board[g][s], SlotX(g, s), SlotY(g, s), 0.01f);
    EXPECT_EQ(Puzzle().CountPlaced(), Placed(board));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RotatingQuarters, AGroupTurnsAQuarterInASecondAboutItsCentre)
{
    Start("MG_Image", RotatingQuartersScene());
    const Board before = Held();
    // Slot 0 lies at kFirstAngle, so the piece in it gives the simplest path to predict during the
    // turn.
    const std::string moving = before[1][0];
    ASSERT_TRUE(Click(GroupX(1), GroupY(1)));
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"minigame_parcel_select"}));
    Wait(496); // 31 frames: 0.77837 of the quarter
    // The turn runs at 0.00157 radians per millisecond: 0.7787 after 496 ms and the full 1.57
    // after 1000 ms. The piece is expected on a circle of 133 px about the group's centre, so a
    // move in a straight line between the two slots would fail here.
    const float angle = kFirstAngle + 0.00157f * 496.0f;
    ExpectAt(moving, GroupX(1) + 133.0f * std::cos(angle), GroupY(1) + 133.0f * std::sin(angle), 0.01f);
    EXPECT_EQ(Held(), before) << "the slots change only at the end";
    Wait(512);
    // Turn() makes the same quarter turn on the plain board, which gives the expected order
    // without asking the puzzle.
    Board after = before;
    Turn(after, 1);
    EXPECT_EQ(Held(), after);
    // 1.57 is about 0.0008 radians short of a right angle, roughly 0.1 px at a radius of 133, so
    // the default tolerance of one pixel is enough.
    for (int s = 0; s < 4; ++s)
        ExpectAt(after[1][s], SlotX(1, s), SlotY(1, s));
    // The centre has not drifted, and slot 2 has the angle its index gives. The turn is kept in
    // which piece a slot holds, not in the slot's angle.
    EXPECT_NEAR(Puzzle().GetGroup(1).x, GroupX(1), 0.001f);
    EXPECT_NEAR(Puzzle().GetGroup(1).slots[2].angle, kFirstAngle + 2 * 1.57f, 0.0001f);
}

TEST_F(RotatingQuarters, TheInnerRingCarriesOnePieceOfEachGroupIntoTheNext)
{
    Start("MG_Image", RotatingQuartersScene());
    const Board before = Held();
    ASSERT_TRUE(Click(kCentreX, kCentreY));
    Wait(1008);
    Board after = before;
    Turn(after, kInner);
    EXPECT_EQ(Held(), after);
    // The ring touches one slot of each group, so exactly 4 of the 16 entries may differ; the
    // other 12 pieces stay.
    int moved = 0;
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            moved += after[g][s] != before[g][s] ? 1 : 0;
    EXPECT_EQ(moved, 4);
    // The piece in group g's inner slot goes to the inner slot of group g + 1, and the modulo
    // takes group 3's piece to group 0.
    for (int g = 0; g < 4; ++g)
        ExpectAt(before[g][kInnerSlot[g]], SlotX((g + 1) % 4, kInnerSlot[(g + 1) % 4]),
                 SlotY((g + 1) % 4, kInnerSlot[(g + 1) % 4]));
}

TEST_F(RotatingQuarters, ClicksWhileATurnRunsAreNotTakenAndOthersMissTheAreas)
{
    Start("MG_Image", RotatingQuartersScene());
    // The cursor is set to a known value first, so that the next check can tell a refused move
    // that leaves it alone from one that sets it.
    CCursorManager::Instance().SetCursor(CCursorManager::kPointer);
    EXPECT_FALSE(Move(int(SlotX(0, 0)), int(SlotY(0, 0))));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kPointer);
    EXPECT_TRUE(Move(int(GroupX(2)), int(GroupY(2))));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand);
    EXPECT_FALSE(Click(SlotX(0, 0), SlotY(0, 0))) << "a piece is not an area";
    ASSERT_TRUE(Click(GroupX(0), GroupY(0)));
    // One turn at a time for the whole board: the turning group, another group and the ring are
    // each tried, a frame apart, and all are refused until the second is over.
    for (int turn : {0, 2, kInner})
    {
        Step();
        EXPECT_FALSE(Click(TurnX(turn), TurnY(turn)));
    }
    Wait(1008);
    EXPECT_TRUE(Click(TurnX(2), TurnY(2)));
}

TEST_F(RotatingQuarters, TheHighlightLiesOnEveryPieceInItsGroupAlsoDuringATurn)
{
    Start("MG_Image", RotatingQuartersScene());
    // Compares the pixel at the centre of each piece with the rule for its group. Positions come
    // from the scene objects and the grouping from Held(). During a turn the slots still hold the
    // old order, so a moving piece is judged by the group it is turning in.
    auto check = [&]
    {
        const auto frame = DrawFrame();
        const Board board = Held();
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
            {
                const FloatPoint at = Object(("T_I_" + board[g][s]).c_str())->GetPosition();
                const bool home = board[g][s][0] - '0' == kRowOfGroup[g];
                EXPECT_EQ(At(frame, at.x, at.y) == kRed, home) << board[g][s];
            }
    };
    check();
    EXPECT_EQ(Puzzle().CountPlaced(), Placed(Held()));
    ASSERT_TRUE(Click(GroupX(3), GroupY(3)));
    Wait(400);
    check();
}

TEST_F(RotatingQuarters, TheSolverUndoesTheRunAndTheBoardFinishesOnce)
{
    Start("MG_Image", RotatingQuartersScene());
    EXPECT_EQ(Puzzle().GetHintObject(""), nullptr) << "no hint while the board is active";
    // Leaving an unfinished board gives the mode back, which is the first of the two pops counted
    // at the end.
    Show("hall");
    EXPECT_NE(Puzzle().GetHintObject(""), nullptr) << "its background again once left";
    Show("puzzle");
    Step();
    PlayRotatingQuarters(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 2) << "one for leaving, one for the finish";
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RotatingQuarters, FinishingAndLeavingInTheSameFrameGivesTheModeBackOnce)
{
    Board board = Solved();
    // Four inner turns bring the ring back to where it was. The board starts one turn past solved,
    // so three more solve it: two are played to the end here and the third is stopped just short.
    Turn(board, kInner);
    Start("MG_Image", RotatingQuartersScene(board));
    for (int k = 0; k < 2; ++k)
        TurnQuarter(*this, kInner);
    // The last turn is one frame from its end.
    Click(kCentreX, kCentreY);
    // 992 ms is 62 frames of 16 ms. The next frame reaches 1008 ms and passes the end of the turn.
    Wait(992);
    CMG_Image& puzzle = Puzzle();
    EXPECT_FALSE(puzzle.IsSolved());
    // The frame and the manager's update are run by hand, so that the board is solved and the
    // scene changes with nothing in between. The finish has already popped the mode, and leaving
    // must not pop it again.
    Frame(*m_Level, 16);
    m_Manager->Update();
    EXPECT_TRUE(puzzle.IsSolved());
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(RotatingQuarters, DoubledOrMissingPiecesLeaveNoEmptySlotToTurn)
{
    // T_I_01 stands on T_I_00's spot: it is given the free slot.
    Board board = Solved();
    Turn(board, kInner);
    std::string xml = RotatingQuartersScene(board);
    const std::string from =
        "offset=\"" + std::to_string(SlotX(0, 1)) + " " + std::to_string(SlotY(0, 1)) + "\"";
    const std::string to =
        "offset=\"" + std::to_string(SlotX(0, 0)) + " " + std::to_string(SlotY(0, 0)) + "\"";
    // The offset has to be spelled just as the scene text has it. If it were not found, replace()
    // would throw std::out_of_range for the npos position, so the test cannot pass on an unchanged
    // scene.
    xml.replace(xml.find(from), from.size(), to);
    Start("MG_Image", xml);
    Board held = Held();
    EXPECT_EQ(held[0][0], "00");
    EXPECT_EQ(held[0][1], "01");
    // Group 0 and the ring between them turn the slot that was filled by the fallback, and the
    // drawing goes over the result.
    TurnQuarter(*this, 0);
    TurnQuarter(*this, kInner);
    DrawFrame();
    for (const auto& group : Held())
        for (const auto& piece : group)
            EXPECT_NE(piece, "--");

    // Two pieces left out: both are the level's placeholder, which takes one slot.
    std::string missing = RotatingQuartersScene();
    for (const char* id : {"T_I_12", "T_I_33"})
    {
        // Cuts out the whole element: from the last '<' before the id up to and including the "/>"
        // after it, which is what the + 2 is for. Both arguments are worked out before erase()
        // changes the text.
        const std::size_t at = missing.find(std::string("id=\"") + id);
        missing.erase(missing.rfind('<', at), missing.find("/>", at) + 2 - missing.rfind('<', at));
    }
    TearDown();
    Start("MG_Image", missing);
    EXPECT_EQ(Boxes().size(), 2u);
    // The ring and all four groups turn once, so every slot goes through a turn whatever it holds.
    // The puzzle is still held afterwards, so a board short of two pieces has not finished.
    TurnQuarter(*this, kInner);
    for (int g = 0; g < 4; ++g)
        TurnQuarter(*this, g);
    DrawFrame();
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
}
} // namespace
} // namespace hx::game::test
