// The fruit tower played through the manager: collecting the fruits and the drop-in, which discs
// can be picked, refused drops flying back, the reset, and the whole tower moved in 31 moves,
// jumping three times before its block completes.

#include "game/minigames/MGHanoiTurret.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/FruitTowerSolver.h"

namespace hx::game::test
{
namespace
{
// Fixture for the tower. Discs run from 0, the narrowest, to 4, the widest, and sticks from 0 to 2
// from the left. A disc is picked with one press and dropped with another.
class FruitTower : public MinigameWorld
{
public:
    CMGHanoiTurret& Tower()
    {
        auto* tower = Get<CMGHanoiTurret>();
        EXPECT_NE(tower, nullptr);
        return *tower;
    }
    // Starts with the collecting already done. The width of disc 0 can be changed for tests that
    // need the pointer to miss it. A failed ASSERT here leaves this helper but does not stop the
    // test that called it.
    void StartCollected(float topWidth = hanoi::kDiscWidth[0])
    {
        Start("MG_HanoiTurret", FruitTowerScene("", topWidth));
        ASSERT_TRUE(CollectFruits(*this, Tower()));
    }
    // The index is the disc and the value its stick, so {1, 0, 0, 0, 0} means that the narrowest
    // disc is on the second stick and the others on the first.
    std::vector<int> Sticks()
    {
        std::vector<int> sticks;
        for (int disc = 0; disc < CMGHanoiTurret::kDiscCount; ++disc)
            sticks.push_back(Tower().GetDiscStick(disc));
        return sticks;
    }
    // kPlaying is the state the tower returns to once a drop, a flight back or a drop-in has
    // ended, so the tests wait for it before reading resting places.
    bool Settled() { return Tower().GetState() == CMGHanoiTurret::State::kPlaying; }
};

// Fruit11 to Fruit14 are the fruits to collect and Fruit21 onwards the discs, so collecting the
// fruit at index 1 (Fruit12) brings out disc 1 (Fruit22). Disc 4 stands on the stick from the
// start and has no fruit.
TEST_F(FruitTower, CollectedFruitsTakeTheirMarksAndDropInWidestFirst)
{
    Start("MG_HanoiTurret", FruitTowerScene());
    CMGHanoiTurret& tower = Tower();
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kCollecting);
    EXPECT_EQ(Object("Fruit21")->GetPosition().x, kit::kOffScreen) << "only the widest disc stands";
    EXPECT_EQ(tower.GetDiscPosition(4).y, 570.0f) << "on the stick's foot, one step up";

    EXPECT_FALSE(Click(hanoi::kFruitX[1], hanoi::kFruitY)) << "a press is never taken";
    EXPECT_EQ(Object("Fruit12")->GetPosition().x, kit::kOffScreen);
    Step();
    EXPECT_EQ(Object("Fruit22")->GetPosition().x, hanoi::kStickX[0]) << "disc 1 waits on its mark";
    EXPECT_EQ(Object("Fruit22")->GetPosition().y, hanoi::kDiscY[1]);
    // The fruit has left this place, so the second click must not count; otherwise the tower would
    // start dropping in one fruit too early.
    EXPECT_FALSE(Click(hanoi::kFruitX[1], hanoi::kFruitY)) << "taken once";
    EXPECT_FALSE(Click(hanoi::kResetX, hanoi::kResetY));
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kCollecting) << "no reset while collecting";

    // Fruit 1 is already collected. The last of these three makes four, which starts the drop-in
    // without a frame between.
    for (const int f : {0, 2, 3})
        Click(hanoi::kFruitX[f], hanoi::kFruitY);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kDroppingIn);
    EXPECT_EQ(tower.GetCurrentDisc(), 3) << "widest of the four first";
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    EXPECT_EQ(Sticks(), (std::vector<int>{0, 0, 0, 0, 0}));
    // One spacing apart, the narrowest too: it sits on the disc below, not sunk into it.
    const float rests[5] = {450.0f, 480.0f, 510.0f, 540.0f, 570.0f};
    // Disc d rests at 450 + 30 * d: disc 2 at 510, disc 4 on the foot at 570.
    for (int disc = 0; disc < 5; ++disc)
        EXPECT_NEAR(tower.GetDiscPosition(disc).y, rests[disc], 0.01f) << disc;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FruitTower, OnlyATopDiscCanBePickedAndItFollowsThePointer)
{
    StartCollected();
    CMGHanoiTurret& tower = Tower();
    // The press is aimed at disc 2's own height, so it is refused because of the discs above it
    // and not because it misses.
    Click(hanoi::kStickX[0], tower.GetDiscPosition(2).y);
    EXPECT_EQ(tower.GetCurrentDisc(), -1) << "disc 2 lies under disc 1";
    Click(hanoi::kStickX[0], tower.GetDiscPosition(0).y);
    ASSERT_EQ(tower.GetCurrentDisc(), 0);
    EXPECT_FALSE(tower.IsDiscResting(0));
    EXPECT_TRUE(Move(700, 300));
    Step();
    Step();
    EXPECT_EQ(tower.GetDiscPosition(0).x, 700.0f);
    // A held disc is drawn by a second object, and its resting image is parked off screen so that
    // the disc is not seen twice.
    EXPECT_EQ(Object("Fruit21Move")->GetPosition().x, 700.0f) << "the held image is shown instead";
    EXPECT_EQ(Object("Fruit21")->GetPosition().x, kit::kOffScreen);
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CMGHanoiTurret::kHandCursor);
}

TEST_F(FruitTower, AWiderDiscOnANarrowerOneFliesBackAndDropsOnItsOwnStick)
{
    StartCollected();
    CMGHanoiTurret& tower = Tower();
    // MoveDisc takes sticks, not discs: it lifts the top disc of the first stick given and drops
    // it on the second, and its result says whether the disc ended up there.
    ASSERT_TRUE(MoveDisc(*this, tower, 0, 1));
    EXPECT_NEAR(tower.GetDiscPosition(0).y, 570.0f, 0.01f) << "alone on the stick's foot, as the widest is";
    EXPECT_TRUE(m_Hud.refusals.empty());
    EXPECT_FALSE(MoveDisc(*this, tower, 0, 1)) << "disc 1 on disc 0 is refused";
    ASSERT_EQ(m_Hud.refusals.size(), 1u) << "the refusal is answered";
    EXPECT_TRUE(m_Hud.refusals[0].sentBack);
    EXPECT_EQ(Sticks(), (std::vector<int>{1, 0, 0, 0, 0}));
    // Disc 1's place in the full tower, 450 + 30, although disc 0 no longer lies on it.
    EXPECT_NEAR(tower.GetDiscPosition(1).y, 480.0f, 0.01f) << "back where it was";
    EXPECT_EQ(tower.GetDiscPosition(1).x, hanoi::kStickX[0]);

    Click(hanoi::kStickX[0], tower.GetDiscPosition(1).y);
    ASSERT_EQ(tower.GetCurrentDisc(), 1);
    Move(640, 100);
    Step();
    // The second press lets the disc go. Height 100 at x 640 belongs to no stick, so the disc
    // flies back and no other disc is involved in the refusal.
    Down(640, 100);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kFlyingBack) << "over no stick's zone";
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 600));
    EXPECT_EQ(tower.GetDiscStick(1), 0);
    // Disc 1 goes to the empty third stick, which shows that the two refusals left no disc held
    // and no stick blocked.
    ASSERT_TRUE(MoveDisc(*this, tower, 0, 2)) << "a legal move still works";
}

TEST_F(FruitTower, AMoveAndAPressInOneFrameAreJudgedAtThePressPoint)
{
    StartCollected();
    CMGHanoiTurret& tower = Tower();
    Click(hanoi::kStickX[0], tower.GetDiscPosition(0).y);
    ASSERT_EQ(tower.GetCurrentDisc(), 0);
    Move(700, 400); // beside the second stick's zone
    // Lets the tower see the pointer outside the zones. If the press were judged by the position
    // of the last frame, the disc would fly back instead of falling.
    Step();
    Move(int(hanoi::kStickX[2]), 400); // no frame between this move and the press
    Down(int(hanoi::kStickX[2]), 400);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kFalling) << "dropped on the stick under the pointer";
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 600));
    EXPECT_EQ(Sticks(), (std::vector<int>{2, 0, 0, 0, 0}));
}

TEST_F(FruitTower, ANarrowTopDiscRefusesAWiderOneAnywhereInTheZone)
{
    StartCollected(40.0f);
    CMGHanoiTurret& tower = Tower();
    ASSERT_TRUE(MoveDisc(*this, tower, 0, 1));
    // Disc 0 now lies alone on the second stick, so disc 1 is the top of the first and can be
    // picked.
    Click(hanoi::kStickX[0], tower.GetDiscPosition(1).y);
    ASSERT_EQ(tower.GetCurrentDisc(), 1);
    // 25 px off the stick: inside the 60 px zone, beside the 40 px disc.
    Move(int(hanoi::kStickX[1]) + 25, 400);
    Step();
    Down(int(hanoi::kStickX[1]) + 25, 400);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kFlyingBack);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 600));
    EXPECT_EQ(Sticks(), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(FruitTower, TheResetDropsAllFiveOntoTheFirstStickAgain)
{
    StartCollected();
    CMGHanoiTurret& tower = Tower();
    // Spreads the tower over three sticks: disc 0 on the third, disc 1 on the second and the rest
    // on the first, so the reset has to gather discs from each.
    ASSERT_TRUE(MoveDisc(*this, tower, 0, 2));
    ASSERT_TRUE(MoveDisc(*this, tower, 0, 1));
    Click(hanoi::kStickX[1], tower.GetDiscPosition(1).y);
    ASSERT_EQ(tower.GetCurrentDisc(), 1);
    Move(hanoi::kResetX, hanoi::kResetY);
    Step();
    // With a disc in hand, this press is a drop outside the zones, so the disc goes back to its
    // stick first and the reset has to be clicked again.
    Down(int(hanoi::kResetX), int(hanoi::kResetY));
    EXPECT_NE(tower.GetState(), CMGHanoiTurret::State::kDroppingIn) << "not while a disc is held";
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 600));

    Click(hanoi::kResetX, hanoi::kResetY);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kDroppingIn);
    // After a reset disc 4 drops in as well, unlike after collecting, when it already stood and
    // disc 3 came first.
    EXPECT_EQ(tower.GetCurrentDisc(), 4) << "the widest first";
    // Discs waiting for their turn are parked far above the screen.
    EXPECT_EQ(tower.GetDiscPosition(0).y, -1000.0f);
    // Five discs drop one after another, hence the longer limit.
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 900));
    EXPECT_EQ(Sticks(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_NEAR(tower.GetDiscPosition(0).y, 450.0f, 0.01f);
}

TEST_F(FruitTower, TheSolvedTowerJumpsThreeTimesThenCompletesOnce)
{
    Start("MG_HanoiTurret", FruitTowerScene());
    CMGHanoiTurret& tower = Tower();
    EXPECT_EQ(tower.GetHintObject(""), nullptr) << "no hint object while it is shown";
    // Leaving and returning makes the hint object available for a moment. It also costs one pop
    // and pushes mode 3 again, which the counts below include.
    Show("hall");
    EXPECT_EQ(tower.GetHintObject(""), Object("BackGround"));
    Show("puzzle");
    // Five discs need 2^5 - 1 = 31 moves.
    ASSERT_TRUE(PlayFruitTower(*this, tower));
    EXPECT_EQ(tower.GetLandings(), 1) << "the first jump has started";
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    ASSERT_TRUE(StepUntil([&] { return tower.IsSolved(); }, 3000));
    // The first landing is counted before the jumps play out, and the three jumps add one each: 1
    // + 3 = 4.
    EXPECT_EQ(tower.GetLandings(), 4);
    EXPECT_EQ(tower.GetState(), CMGHanoiTurret::State::kSolved);
    EXPECT_EQ(m_Hud.pops, 2) << "one for leaving, one for solving";
    EXPECT_TRUE(m_Hud.modes.empty());
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FruitTower, AMissingPieceIsLoggedAndTheTowerStillRuns)
{
    // Fruit23Move is the image of disc 2 while it is held, so the gap is not met until disc 2 is
    // picked up.
    Start("MG_HanoiTurret", FruitTowerScene("Fruit23Move"));
    EXPECT_TRUE(Boxes().empty()) << "an untyped lookup: logged, no box";
    ASSERT_TRUE(CollectFruits(*this, Tower()));
    // Three moves uncover disc 2: disc 0 to the third stick, disc 1 to the second, then disc 0
    // onto disc 1. That also leaves the third stick free for it.
    ASSERT_TRUE(MoveDisc(*this, Tower(), 0, 2));
    ASSERT_TRUE(MoveDisc(*this, Tower(), 0, 1));
    ASSERT_TRUE(MoveDisc(*this, Tower(), 2, 1));
    ASSERT_TRUE(MoveDisc(*this, Tower(), 0, 2)) << "disc 2, drawn by the placeholder while held";
}
} // namespace
} // namespace hx::game::test
