// The lathe played through the manager on its real scene: which part each cutter makes on each
// side, the start that needs both sides, the cut that lasts its clip, carrying pieces to figures
// and the bin, arranging figures on places, what is drawn where, and the whole game by its solver.

#include "game/minigames/MG_Stanok.h"

#include "engine/misc/anim/ClipLibrary.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"
#include "tests/game/minigames/LatheScene.h"

#include <filesystem>
#include <fstream>

namespace hx::game::test
{
namespace
{
using namespace lathe;

// Pixels are compared as alpha, red, green, blue, so part 1 shows as opaque blue and part 2 as
// opaque red.
constexpr std::uint32_t kPart1Colour = 0xFF0000FFu; // "block"
constexpr std::uint32_t kPart2Colour = 0xFFFF0000u; // "mark"

// Plays the lathe on its real scene. One round mounts a cutter on each side, runs the cut, then
// carries the two pieces off the logs. The left cutter k makes part 2 of figure k, the right
// cutter k makes part 1 of figure 4 - k, and once all five figures have both parts the play turns
// to arranging them.
class Lathe : public MinigameWorld
{
public:
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        std::filesystem::create_directories("properties");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the library loads it. The clip's keys run from 0 to 1000 ms, and
        // that length decides how long a cut lasts.
        std::ofstream("properties/clips.xml", std::ios::binary | std::ios::trunc)
            << R"(<?xml version="1.0" encoding="utf-8"?>
<Clips><Clip id="cut" w="64" h="64"><image id="m" i_id="white" vis="true" at="0">
<kp t="0" p="10 10" py="-2 -2 2 -2 2 2 -2 2" c="-1" itpl="true"/>
<kp t="1000" p="50 10" py="-2 -2 2 -2 2 2 -2 2" c="-1"/></image></Clip></Clips>)";
        misc::anim::CClipLibrary::Instance().Load();
        // The clips stay in the library after loading, so the directory is needed only up to here.
        std::filesystem::remove_all("properties");
        hx::test::LoadParticleXml(
            R"(<particle id="sova_merge_a" life_time_max="200" emission="10" max_life_particles="20"
                flags="4096"/><particle id="sovi_particle_a" life_time_max="300" emission="30"
                max_life_particles="30" flags="2048"/>)");
    }
    // The clip library is one shared instance that outlives the suite, so it is emptied here to
    // keep the clip from reaching later suites.
    static void TearDownTestSuite()
    {
        misc::anim::CClipLibrary::Instance().Clear();
        MinigameWorld::TearDownTestSuite();
    }

    void StartLathe(const std::string& leaveOut = "") { Start("MG_Stanok", LatheScene(leaveOut)); }
    CMG_Stanok& Puzzle()
    {
        auto* puzzle = Get<CMG_Stanok>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Leaves the lathe with a finished piece on each log. The 100 ms beyond the cut's length make
    // sure that its end has been processed.
    void CutAndWait(int left, int right)
    {
        LatheMount(*this, left, right);
        Click(kStart.x, kStart.y);
        Wait(int(kCutMs) + 100);
    }
    // A left piece goes to the figure with the cutter's own number. It is dropped at the height of
    // part 1 even though it is a part 2.
    void DeliverLeft(int left)
    {
        Click(kLeftLog.x, kLeftLog.y);
        Click(HomeX(left), kPart1Y);
    }
    // The right side counts backwards: cutter 4 serves figure 0, cutter 3 figure 1 and cutter 0
    // figure 4.
    void DeliverRight(int right)
    {
        Click(kRightLog.x, kRightLog.y);
        Click(HomeX(4 - right), kPart1Y);
    }
    bool Whole(int figure) { return Puzzle().HasPart1(figure) && Puzzle().HasPart2(figure); }
    // A cutter image, a child of "g_rezack".
    qe::CSceneObject* Cutter(const char* id) const
    {
        // The cutters are found through their group, and two images stand for each one: "trr" on
        // the rack and "tr" on the machine, with one of them hidden at a time.
        const qe::CGroupObject* group = m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey("g_rezack"));
        return group->FindChild(NameKey(id));
    }
    bool IsHiddenObject(const char* id) const { return kit::IsHidden(Cutter(id)); }
};

TEST_F(Lathe, EachCutterMakesItsOwnPartOnEachSideAndATopWithoutItsLowerPartIsLost)
{
    // A left piece stays only if the right one came first and was made for the same figure. With
    // cutters 0 and 4 both serve figure 0, so the order decides; with 1 and 0 the right piece goes
    // to figure 4, and figure 1 has nothing to carry the top.
    struct Case
    {
        int left, right;
        bool rightFirst;
        int part1Figure; // what the right piece made
        bool leftKept;   // the left piece's part 2 stayed on figure "left"
    } const cases[] = {
        {0, 4, true, 0, true}, {0, 4, false, 0, false}, {1, 3, true, 1, true},
        {3, 1, true, 3, true}, {1, 0, true, 4, false},  {4, 3, true, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right) + (c.rightFirst ? " R" : " L"));
        StartLathe();
        CutAndWait(c.left, c.right);
        ASSERT_EQ(Puzzle().GetState(), CMG_Stanok::kPiecesReady);
        if (c.rightFirst)
        {
            DeliverRight(c.right);
            DeliverLeft(c.left);
        }
        else
        {
            DeliverLeft(c.left);
            DeliverRight(c.right);
        }
        // A lost top still counts as delivered: both logs are empty, so cutters can be chosen
        // again.
        EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kChoosing);
        for (int f = 0; f < 5; ++f)
        {
            // All five figures are checked, so a part landing on a wrong figure fails the case as
            // well.
            EXPECT_EQ(Puzzle().HasPart1(f), f == c.part1Figure) << f;
            EXPECT_EQ(Puzzle().HasPart2(f), c.leftKept && f == c.left) << f;
        }
        // Ends this round's world so that the next case starts with bare figures. GoogleTest calls
        // it again after the body, so it must bear two calls in a row.
        TearDown();
    }
}

TEST_F(Lathe, TheStartNeedsBothSidesAndPickingAMountedCutterUnmountsIt)
{
    StartLathe();
    Click(CutterX(1), CutterY(1));
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kCutterInHand);
    Click(kLeftPlace.x, kLeftPlace.y);
    EXPECT_TRUE(Puzzle().IsMounted(1));
    EXPECT_EQ(Puzzle().GetLeftCutter(), 1);
    EXPECT_TRUE(IsHiddenObject("trr1"));
    EXPECT_FALSE(IsHiddenObject("tr1"));
    Click(kStart.x, kStart.y);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kChoosing) << "one side only";

    // A second cutter on the same side sends the first back to the rack.
    Click(CutterX(3), CutterY(3));
    Click(kLeftPlace.x, kLeftPlace.y);
    EXPECT_EQ(Puzzle().GetLeftCutter(), 3);
    EXPECT_FALSE(Puzzle().IsMounted(1));
    EXPECT_FALSE(IsHiddenObject("trr1"));
    EXPECT_TRUE(IsHiddenObject("tr1"));

    // The mounted one picked from the machine, then dropped anywhere: back on the rack.
    Click(kLeftPlace.x, kMachineY);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kCutterInHand);
    // Picking a mounted cutter up frees its side at once, before it is dropped anywhere.
    EXPECT_EQ(Puzzle().GetLeftCutter(), CMG_Stanok::kNone);
    Click(640, 600);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kChoosing);
    EXPECT_FALSE(Puzzle().IsMounted(3));
    // Its rack image must stand exactly at its old spot again, not where the pointer let go of it.
    EXPECT_EQ(Cutter("trr3")->GetPosition().x, CutterX(3));

    LatheMount(*this, 2, 4);
    Click(kStart.x, kStart.y);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kCutting);
}

TEST_F(Lathe, TheCutLastsItsClipAndThenTheCuttersAreBackOnTheRack)
{
    StartLathe();
    LatheMount(*this, 0, 1);
    Click(kStart.x, kStart.y);
    // The clip lasts 1000 ms: at 900 the cut is still running, and the further 160 bring it to
    // 1060, past the end.
    Wait(900);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kCutting);
    EXPECT_TRUE(Puzzle().IsMounted(0));
    Wait(160);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kPiecesReady);
    for (int k : {0, 1})
    {
        EXPECT_FALSE(Puzzle().IsMounted(k));
        EXPECT_FALSE(IsHiddenObject(("trr" + std::to_string(k)).c_str()));
        EXPECT_TRUE(IsHiddenObject(("tr" + std::to_string(k)).c_str()));
    }
    // After the cut the side's number no longer means a mounted cutter. It tells which piece lies
    // on the log, and it is cleared when that piece is gone.
    EXPECT_EQ(Puzzle().GetLeftCutter(), 0) << "the log holds the piece";
    EXPECT_EQ(Puzzle().GetRightCutter(), 1);
    Click(CutterX(2), CutterY(2));
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kPiecesReady) << "no cutter is taken while pieces wait";
}

TEST_F(Lathe, PiecesGoOnlyToTheirOwnTargetOrIntoTheBin)
{
    StartLathe();
    CutAndWait(2, 4); // left: part 2 of figure 2; right: part 1 of figure 0
    Click(HomeX(0), kPart1Y);
    EXPECT_FALSE(Puzzle().HasPart1(0)) << "nothing carried";
    Click(kRightLog.x, kRightLog.y);
    // A carried piece is known by the number of the cutter that made it, here 4, and not by its
    // figure, which is 0.
    EXPECT_EQ(Puzzle().GetCarriedPiece(), 4);
    Click(HomeX(3), kPart1Y);
    Click(640, 200);
    EXPECT_EQ(Puzzle().GetCarriedPiece(), 4) << "another figure's target or nowhere keeps it in hand";
    // A press on the other log's piece takes that one instead.
    Click(kLeftLog.x, kLeftLog.y);
    EXPECT_EQ(Puzzle().GetCarriedPiece(), 2);
    Click(kBin.x, kBin.y);
    // The bin empties the log for good, so figure 2 has to wait for another cut to get its part 2.
    EXPECT_EQ(Puzzle().GetLeftCutter(), CMG_Stanok::kNone);
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kPiecesReady) << "the right piece still waits";
    DeliverRight(4);
    EXPECT_TRUE(Puzzle().HasPart1(0));
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kChoosing);
    EXPECT_FALSE(Puzzle().HasPart2(2));
}

TEST_F(Lathe, ArrangingSendsAnOccupantHomeAndAFigureDroppedOffThePlacesToo)
{
    StartLathe();
    // The listed cuts together give all five figures both parts, which moves the puzzle on to
    // arranging without any further press.
    for (const auto& cut : kCuts)
        LatheCut(*this, cut[0], cut[1]);
    for (int f = 0; f < 5; ++f)
        ASSERT_TRUE(Whole(f)) << f;
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kArranging);
    EXPECT_EQ(m_Hud.title, CMG_Stanok::kArrangeTitleId);

    Click(HomeX(1), kPart1Y);
    EXPECT_EQ(Puzzle().GetCarriedFigure(), 1);
    Move(300, 200);
    EXPECT_EQ(Puzzle().GetAnchor(1).x, 300.0f) << "the figure follows the pointer";
    Click(StandX(0), kStandY);
    EXPECT_EQ(Puzzle().GetPlace(0), 1);
    // Figure 0 is carried to the place where figure 1 stands, so the drop has to deal with an
    // occupant.
    Click(HomeX(0), kPart1Y);
    Click(StandX(0), kStandY);
    EXPECT_EQ(Puzzle().GetPlace(0), 0);
    EXPECT_TRUE(Puzzle().IsAtHome(1)) << "the occupant went home";
    EXPECT_EQ(Puzzle().GetAnchor(1).x, HomeX(1));

    // Picked from its place and dropped nowhere: home, and the place is free.
    Click(StandX(0), kStandY);
    // A place is freed when its figure is picked up, not when it is put down somewhere else.
    EXPECT_EQ(Puzzle().GetPlace(0), CMG_Stanok::kNone);
    Click(640, 760);
    EXPECT_TRUE(Puzzle().IsAtHome(0));
    EXPECT_EQ(Puzzle().GetState(), CMG_Stanok::kArranging);
    EXPECT_FALSE(Puzzle().IsSolved());
}

TEST_F(Lathe, FiguresAndPiecesAreDrawnWhereTheyStand)
{
    StartLathe();
    auto frame = DrawFrame();
    EXPECT_NE(At(frame, HomeX(0), kPart1Y), kPart1Colour) << "no part made yet";
    CutAndWait(2, 4);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, kLeftLog.x, kLeftLog.y), kPart2Colour);
    EXPECT_EQ(At(frame, kRightLog.x + 25, kRightLog.y + 25), kPart1Colour);
    DeliverRight(4);
    Click(kLeftLog.x, kLeftLog.y);
    Move(700, 650);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, HomeX(0), kPart1Y), kPart1Colour);
    EXPECT_EQ(At(frame, 700, 650), kPart2Colour) << "the carried piece at the pointer";
    // The log must no longer show the piece, or it would be drawn twice while it is carried.
    EXPECT_NE(At(frame, kLeftLog.x, kLeftLog.y), kPart2Colour);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Lathe, TheHintHasNoObjectWhileThePuzzleRunsAndTheMainObjectAfterLeaving)
{
    StartLathe();
    EXPECT_EQ(Puzzle().GetHintObject(""), nullptr);
    Show("hall");
    // After another scene is shown the puzzle no longer runs, and the hint points at the object
    // that leads back to it.
    EXPECT_EQ(Puzzle().GetHintObject(""), Object("tf"));
    EXPECT_TRUE(m_Hud.modes.empty());
}

TEST_F(Lathe, TheSolverCompletesTheBlockOnce)
{
    StartLathe();
    PlayLathe(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Lathe, PuttingAFigureBackInTheFrameOfTheSolveDoesNotSolveAgain)
{
    StartLathe();
    for (const auto& cut : kCuts)
        LatheCut(*this, cut[0], cut[1]);
    // Figure f belongs on place f, so the fifth drop solves the puzzle. No step follows it, which
    // leaves the puzzle open to the presses below within the same frame.
    for (int figure = 0; figure < 5; ++figure)
    {
        Click(HomeX(figure), kPart1Y);
        Click(StandX(figure), kStandY);
    }
    CMG_Stanok& puzzle = Puzzle();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Click(StandX(4), kStandY);
    EXPECT_EQ(puzzle.GetPlace(4), CMG_Stanok::kNone);
    Click(StandX(4), kStandY);
    EXPECT_EQ(puzzle.GetPlace(4), 4);
    // The second solve in that frame must not take the hud's mode back again.
    EXPECT_EQ(m_Hud.pops, 1) << "solved again, but the mode went back once";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(Lathe, AMissingPartImageIsReportedAndPlayingOnIsSafe)
{
    StartLathe("t22");
    const auto boxes = Boxes();
    // Asserted rather than expected, because the next line reads the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("t22"), std::string::npos) << boxes[0].text;
    // The solver plays its usual moves with the image absent, and drawing and time go on after it,
    // so each path that would touch the image is run.
    PlayLathe(*this);
    DrawFrame();
    // A little over a minute passes before the skip is pressed, and that press must be accepted
    // for the block to end.
    Wait(60016);
    ASSERT_TRUE(m_Hud.PressSkip()) << "the skip still ends it";
    Step();
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
