// The seven pieces played through the manager: picking up and dropping (on an empty place, an
// occupied one, beside everything), picking up again from a place, the glows, the lights, the
// saved occupants and a damaged save refused, and the solve completing the block once.

#include "game/minigames/PiterGame.h"

#include "qe/ClipObject.h"
#include "qe/Scene.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/minigames/WorkshopScenes.h"

#include <algorithm>
#include <cstring>

namespace hx::game::test
{
namespace
{
using namespace pieces;

// The tests share one world: Start lays out the scene, clicks and moves drive the puzzle, and the
// results are read from the puzzle itself, from the scene's objects or from the sounds and pops
// that m_Hud records.
class SevenPieces : public MinigameWorld
{
public:
    // This static hides the base's function of the same name, so the base's set-up has to be
    // called here by hand; the clips are then declared once for the whole suite.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareClips(WorkshopClips());
    }
    // EXPECT_NE rather than ASSERT_NE, as the ASSERT macros return nothing and cannot stand in a
    // function that returns a reference.
    CPiterGame& Puzzle()
    {
        auto* puzzle = Get<CPiterGame>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const std::string& id) { return !Hidden(*m_Level, ("puzzle/" + id).c_str()); }
    // Counts since m_Hud.sounds was last cleared, so a test that wants only its own clicks clears
    // it first.
    std::size_t Clicks() const
    {
        return std::size_t(std::count(m_Hud.sounds.begin(), m_Hud.sounds.end(), "click"));
    }
};

TEST_F(SevenPieces, DropsLandOnEmptyPlacesOnlyAndOtherwiseGoHome)
{
    struct Case
    {
        const char* what;
        float x, y;
        // Also steers the set-up: 2 means that piece 2 is put on place 1 before the drop, so it
        // must still be there afterwards.
        int occupant; // of place 1 afterwards
        bool home;
        std::size_t clicks;
    } const cases[] = {
        {"an empty place", PlaceX(1), kPlaceY, 0, false, 1},
        {"an occupied place", PlaceX(1), kPlaceY, 2, true, 1},
        {"beside every place", 640, 500, 2, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MIPiterP", SevenPiecesScene());
        if (c.occupant == 2)
            MovePiece(*this, 2, 1);
        // Drops the sounds of the set-up move, so that the count covers just the pick-up and the
        // drop below.
        m_Hud.sounds.clear();
        // Click gives false even when a piece is picked up, so success is read from GetDragged
        // instead.
        EXPECT_FALSE(Click(HomeX(0), kHomeY)) << "never taken";
        EXPECT_EQ(Puzzle().GetDragged(), 0);
        Move(700, 450);
        EXPECT_FLOAT_EQ(Object("Dt1")->GetPosition().x, 700) << "follows the pointer";
        EXPECT_FALSE(Click(c.x, c.y));
        EXPECT_EQ(Puzzle().GetDragged(), -1);
        EXPECT_EQ(Puzzle().GetOccupant(1), c.occupant);
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(Shown("Dt1"), c.home);
        if (c.home)
        {
            EXPECT_FLOAT_EQ(Object("Dt1")->GetPosition().x, HomeX(0));
        }
        // Ends this case's world so that the next Start builds a new one; the framework calls
        // TearDown again after the test body.
        TearDown();
    }
}

TEST_F(SevenPieces, APlacedPieceIsPickedUpFromItsPlaceNotItsHomeAndGlowsLargerWhenWrong)
{
    Start("MIPiterP", SevenPiecesScene());
    // Piece 0 lies wrong on place 3 and piece 4 right on place 4, which gives both glow sizes in
    // one scene. The object ids count from 1: piece 0 is Dt1, Cl1 and Sh1, piece 4 is Sh5.
    MovePiece(*this, 0, 3);
    MovePiece(*this, 4, 4);
    Step();
    EXPECT_TRUE(Shown("Cl1"));
    EXPECT_TRUE(Shown("Sh1"));
    EXPECT_FLOAT_EQ(Object("Sh1")->GetSize().x, 120 * CPiterGame::kWrongGlowScale) << "a wrong place";
    EXPECT_FLOAT_EQ(Object("Sh1")->GetPosition().x, PlaceX(3)) << "on the place it lies on";
    EXPECT_FLOAT_EQ(Object("Sh5")->GetSize().x, 120) << "its own place";
    // The lights count from 0, unlike the pieces' ids: part_light3 belongs to place 3, and
    // part_light2 to the empty place 2.
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/part_light3")) << "a full place stops blinking";
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/part_light2"));

    EXPECT_FALSE(Click(HomeX(0), kHomeY));
    EXPECT_EQ(Puzzle().GetDragged(), -1) << "nothing lies at its home";
    EXPECT_FALSE(Click(PlaceX(3), kPlaceY));
    EXPECT_EQ(Puzzle().GetDragged(), 0);
    // Picking up empties the place at once, before the piece is dropped anywhere.
    EXPECT_EQ(Puzzle().GetOccupant(3), -1);
    EXPECT_FALSE(Shown("Cl1") || Shown("Sh1"));
    EXPECT_TRUE(Shown("Dt1"));
    EXPECT_FALSE(Click(PlaceX(0), kPlaceY));
    EXPECT_EQ(Puzzle().GetOccupant(0), 0);
}

TEST_F(SevenPieces, EveryPieceOnItsOwnPlaceCompletesTheBlockOnceInTheNextUpdate)
{
    Start("MIPiterP", SevenPiecesScene());
    CPiterGame& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Fon"));
    for (int k = 0; k < 6; ++k)
        MovePiece(*this, k, k);
    // Place 5 already holds piece 5, so piece 6 must bounce home and leave the block unsolved.
    MovePiece(*this, 6, 5);
    Step();
    EXPECT_EQ(puzzle.GetOccupant(5), 5) << "place 5 is full";
    EXPECT_EQ(puzzle.GetOccupant(6), -1);
    // Single clicks instead of MovePiece, so that the state can be read between the pick-up, the
    // drop and the update.
    Click(HomeX(6), kHomeY);
    EXPECT_EQ(puzzle.GetDragged(), 6) << "sent home by the full place";
    Click(PlaceX(6), kPlaceY);
    EXPECT_FALSE(puzzle.IsSolved()) << "not before the update";
    m_Manager->Update();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    // One more frame after the solve must not complete the block again: pops stays at 1.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(SevenPieces, TheSolverPlaysItToTheEnd)
{
    Start("MIPiterP", SevenPiecesScene());
    ASSERT_TRUE(PlaySevenPieces(*this, [this](const char* id) { return Object(id); }));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(SevenPieces, TheOccupantsAreSavedAndADamagedRecordIsRefused)
{
    Start("MIPiterP", SevenPiecesScene());
    MovePiece(*this, 2, 5);
    MovePiece(*this, 6, 6);
    const std::vector<std::uint8_t> saved = SaveMinigames();
    NewLevel();
    // The new level starts empty, so the occupants found further down can only come from the load.
    ASSERT_EQ(Puzzle().GetOccupant(5), -1);
    {
        // What was read goes to the log, nothing to the standard output.
        hx::test::CLogCapture log;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(LoadMinigames(saved));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(log.Contains("LAre[5] = 2\n")) << log.Text();
        EXPECT_TRUE(log.Contains("LAre[0] = -1\n"));
    }
    EXPECT_EQ(Puzzle().GetOccupant(5), 2);
    EXPECT_EQ(Puzzle().GetOccupant(6), 6);
    EXPECT_FLOAT_EQ(Object("Cl3")->GetPosition().x, PlaceX(5));

    // The record is the save's last 28 bytes.
    ASSERT_GE(saved.size(), CPiterGame::kRecordBytes);
    // The record holds one 32-bit occupant for each of the seven places, in place order, so place
    // p starts at record + 4 * p.
    const std::size_t record = saved.size() - CPiterGame::kRecordBytes;
    // An occupant may be -1 to 6. Offset 8 is place 2, given piece 7; the last case puts piece 2
    // on place 0 while the save already has it on place 5.
    struct Damage
    {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } const damages[] = {
        {"a piece past the table", record + 8, 7},
        {"below empty", record, -2},
        {"one piece on two places", record, 2},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.what);
        std::vector<std::uint8_t> bad = saved;
        // Copied bytewise, since the offset into the save need not be aligned for a 32-bit write.
        std::memcpy(bad.data() + d.at, &d.value, 4);
        NewLevel();
        EXPECT_FALSE(LoadMinigames(bad));
    }
    NewLevel();
    // Leaves 22 of the record's 28 bytes: five whole occupants and half of the sixth.
    std::vector<std::uint8_t> shortSave(saved.begin(), saved.end() - 6);
    EXPECT_FALSE(LoadMinigames(shortSave));
}
} // namespace
} // namespace hx::game::test
