// The music box played through the manager: the start lights, the buttons' moves along the loops
// and across the meeting point, presses refused while pieces travel, the reset, the highlights
// under the pointer, and the finale that turns two pieces before the block completes.

#include "game/minigames/MGShkatulka.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/MusicBoxSolver.h"

namespace hx::game::test
{
namespace
{
// Fixture for the music box. A station is the index of the way point a piece stands on; the six
// used are 0, 5, 10, 11, 16 and 21.
class MusicBox : public MinigameWorld
{
public:
    CMGShkatulka& Puzzle()
    {
        auto* puzzle = Get<CMGShkatulka>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The index is the piece and the value its station, or -1 for a piece on its way.
    std::vector<int> Stations()
    {
        std::vector<int> stations;
        for (int i = 0; i < CMGShkatulka::kPieceCount; ++i)
            stations.push_back(Puzzle().GetPieceStation(i));
        return stations;
    }
    std::vector<int> LitPieces()
    {
        std::vector<int> lit;
        for (int i = 0; i < CMGShkatulka::kPieceCount; ++i)
            if (Puzzle().IsPieceLit(i))
                lit.push_back(i);
        return lit;
    }
    bool Press(int button) { return Click(musicbox::kButtonX[button], musicbox::kButtonY); }
};

// Standing on a goal is not enough to be lit at the start: pieces 1 and 4 are dark on stations 5
// and 16, and pieces a button does not move keep their light as it was.
TEST_F(MusicBox, AtTheStartOnlyPieceTwoIsLitAndTheHintHasNoObject)
{
    Start("MG_Shkatulka", MusicBoxScene());
    EXPECT_EQ(Stations(), (std::vector<int>{0, 5, 10, 11, 16, 21}));
    EXPECT_EQ(LitPieces(), (std::vector<int>{2})) << "1 and 4 stand on a goal but stay dark";
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/light2"));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/light1"));
    EXPECT_EQ(Object("Object3")->GetPosition().x, MusicBoxWayPoint(11).x) << "pieces drawn on their stations";
    EXPECT_EQ(Puzzle().GetHintObject(""), nullptr) << "cleared while the box runs";
    // The hint object is there only while the player is away from the box.
    Show("hall");
    EXPECT_EQ(Puzzle().GetHintObject(""), Object("background0"));
}

TEST_F(MusicBox, EachButtonMovesThePiecesOfItsStations)
{
    // Button 0 sends pieces round 0, 5, 10 and back to 0, button 2 round 11, 16, 21 and back to
    // 11, and button 1 swaps those on 10 and 11. For {0, 0, 1}, piece 0 goes 0, 5, 10 and then 11,
    // across to the other loop.
    struct Case
    {
        std::vector<int> buttons;
        std::vector<int> stations;
        std::vector<int> lit;
    } const cases[] = {
        {{0}, {5, 10, 0, 11, 16, 21}, {}},           {{1}, {0, 5, 11, 10, 16, 21}, {2}},
        {{2}, {0, 5, 10, 16, 21, 11}, {2, 3, 4}},    {{0, 1}, {5, 11, 0, 10, 16, 21}, {}},
        {{0, 0, 1}, {11, 0, 5, 10, 16, 21}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.buttons));
        Start("MG_Shkatulka", MusicBoxScene());
        for (int button : c.buttons)
        {
            EXPECT_FALSE(Press(button)) << "presses are never taken";
            EXPECT_EQ(Puzzle().GetState(), CMGShkatulka::State::kTravelling);
            // A press during a travel is refused, so each one has to run out before the next
            // button or the sequence would lose a move.
            Wait(musicbox::kTravelMs);
            EXPECT_EQ(Puzzle().GetState(), CMGShkatulka::State::kIdle);
        }
        EXPECT_EQ(Stations(), c.stations);
        EXPECT_EQ(LitPieces(), c.lit);
        TearDown();
    }
}

TEST_F(MusicBox, APieceTravelsAlongTheWayPointsAndPressesWaitTillItStops)
{
    Start("MG_Shkatulka", MusicBoxScene());
    const float wayAngle = Object("way3")->GetAngle();
    Press(0);
    Wait(400); // 52 units on: between way points 0 and 1
    EXPECT_TRUE(Puzzle().IsPieceTravelling(0));
    EXPECT_EQ(Puzzle().GetPieceStation(0), -1);
    EXPECT_LT(Object("way3")->GetAngle(), wayAngle) << "button 0 turns the mechanism backwards";
    EXPECT_GT(Object("shesternya1")->GetAngle(), 0.0f) << "gear 1 the other way";
    // Had this press been kept for later, pieces 3, 4 and 5 would have moved on by the time the
    // stations are read below.
    Press(2);
    Move(int(musicbox::kButtonX[1]), int(musicbox::kButtonY));
    Step();
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/lightbtn1")) << "no highlight while pieces travel";
    Wait(musicbox::kTravelMs);
    EXPECT_EQ(Stations(), (std::vector<int>{5, 10, 0, 11, 16, 21})) << "the press of button 2 was refused";
    // The pointer has not moved since, so the highlight follows from where it rests and needs no
    // new move.
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/lightbtn1")) << "highlighted again once all stopped";
    Move(300, 300);
    Step();
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/lightbtn1"));
}

TEST_F(MusicBox, TheResetPutsThePiecesBackAtOnceAndLeavesTheGearsTurned)
{
    Start("MG_Shkatulka", MusicBoxScene());
    Press(2);
    Wait(musicbox::kTravelMs);
    const float gear = Object("shesternya0")->GetAngle();
    EXPECT_NE(gear, 0.0f);
    // Stations and lights are put back within the click. The images follow with the next frame,
    // hence the Step before the position is read.
    EXPECT_FALSE(Click(musicbox::kResetX, musicbox::kResetY));
    EXPECT_EQ(Stations(), (std::vector<int>{0, 5, 10, 11, 16, 21}));
    EXPECT_EQ(LitPieces(), (std::vector<int>{2}));
    Step();
    EXPECT_EQ(Object("Object5")->GetPosition().x, MusicBoxWayPoint(21).x);
    // The gears are decoration to the reset: their angle shows how far they have turned and is not
    // part of what is put back.
    EXPECT_EQ(Object("shesternya0")->GetAngle(), gear);
    EXPECT_EQ(Puzzle().GetState(), CMGShkatulka::State::kIdle);
}

// Moves are reported as taken over a button and over the reset, although presses on them are not;
// over the empty middle neither is.
TEST_F(MusicBox, HoveringAButtonOrTheResetIsTakenWithTheHandCursor)
{
    Start("MG_Shkatulka", MusicBoxScene());
    EXPECT_TRUE(Move(int(musicbox::kButtonX[0]), int(musicbox::kButtonY)));
    EXPECT_TRUE(Move(int(musicbox::kResetX), int(musicbox::kResetY)));
    EXPECT_FALSE(Move(640, 300));
}

TEST_F(MusicBox, SixLitPiecesRunTheFinaleAndThenCompleteTheBlockOnce)
{
    Start("MG_Shkatulka", MusicBoxScene());
    // The helper plays the first three presses to their end. The fourth is made directly, so that
    // the start of the finale can be caught.
    for (int i = 0; i < 3; ++i)
        PressMusicBoxButton(*this, musicbox::kSolution[i]);
    Press(musicbox::kSolution[3]);
    CMGShkatulka& puzzle = Puzzle();
    ASSERT_TRUE(StepUntil([&] { return puzzle.GetState() == CMGShkatulka::State::kFinale; }, 400));
    // Pieces share goals in pairs: 0 and 2 stand on 10 and 11, 1 and 5 on 0 and 5, 3 and 4 on 16
    // and 21.
    EXPECT_EQ(Stations(), (std::vector<int>{10, 0, 11, 16, 21, 5}));
    EXPECT_FALSE(PrizeShown());
    const float gear = Object("shesternya2")->GetAngle();
    Wait(1000);
    // No piece travels any more, so the turning seen here belongs to the finale itself. The block
    // must not complete while it runs.
    EXPECT_LT(Object("shesternya2")->GetAngle(), gear) << "the gears go on turning as button 0 left them";
    EXPECT_FALSE(PrizeShown());
    ASSERT_TRUE(StepUntil([&] { return puzzle.GetState() == CMGShkatulka::State::kFinishing; }, 100));
    // A quarter turn, pi / 2, in opposite directions. The pieces are chosen by station, so which
    // two turn depends on how the box was solved, and a light turns with its piece.
    EXPECT_FLOAT_EQ(Object("Object1")->GetAngle(), -1.5707964f) << "the piece on station 0";
    EXPECT_FLOAT_EQ(Object("Object4")->GetAngle(), 1.5707964f) << "the piece on station 21";
    EXPECT_FLOAT_EQ(Object("light4")->GetAngle(), 1.5707964f);
    EXPECT_EQ(Object("Object0")->GetAngle(), 0.0f);
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/light2")) << "the lights go out";
    EXPECT_EQ(m_Hud.pops, 1);
    // The mode was given back on solving, so leaving afterwards must not pop again.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(MusicBox, TheSolverAloneFinishesIt)
{
    Start("MG_Shkatulka", MusicBoxScene());
    PlayMusicBox(*this);
    EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 200));
}
} // namespace
} // namespace hx::game::test
