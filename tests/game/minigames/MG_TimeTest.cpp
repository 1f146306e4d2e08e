// The beetle's legs played through the manager: where a turned segment puts the ones beyond it
// (worked out by hand), the step limits and the one turning direction all joints and all
// puzzles share, legs locking on their hours, and the solver clicking all four legs home.

#include "game/minigames/MG_Time.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace beetle;

// Plays the four legs in a MinigameWorld. Joints are numbered three to a leg, so leg 1 has joints
// 3, 4 and 5.
class BeetleLegs : public MinigameWorld
{
public:
    // The turning direction is static and outlives a puzzle, so without this reset the result of a
    // test would depend on the ones run before it.
    void SetUp() override
    {
        MinigameWorld::SetUp();
        CMG_Time::ResetTurningDirection();
    }
    CMG_Time& Puzzle()
    {
        auto* puzzle = Get<CMG_Time>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // A click on segment s of the leg as it stands.
    bool ClickSegment(int leg, const int steps[3], int s)
    {
        // The place of a segment depends on how the leg is turned, so the caller must pass the
        // steps the leg has now, or the click may miss.
        const Point at = ClickPoint(leg, steps, s);
        const bool taken = Click(at.x, at.y);
        Step();
        return taken;
    }
    FloatPoint Centre(const std::string& id) { return Object(id.c_str())->GetPosition(); }
};

TEST_F(BeetleLegs, TurningTheFirstSegmentCarriesTheOthersButTheThirdTakesOnlyTheSecondsAngle)
{
    Start("MG_Time", BeetleScene());
    EXPECT_TRUE(Boxes().empty());
    const int rest[3] = {0, 0, 0};
    // The upper right leg's first joint starts at its upper limit. This click therefore turns the
    // direction to -1 without moving anything, and the next one makes the first step of 0.3925.
    ASSERT_TRUE(ClickSegment(0, rest, 0)) << "at its limit 0 with the direction +1: only turns the direction";
    EXPECT_FLOAT_EQ(Puzzle().GetJointAngle(0), 0.0f);
    ASSERT_TRUE(ClickSegment(0, rest, 0));
    ASSERT_FLOAT_EQ(Puzzle().GetJointAngle(0), -0.3925f);
    // Only joint 0 has turned. The first two segments take its angle, while the third is carried
    // to a new place but keeps angle 0, because it follows joint 1 alone, which is still at 0.
    struct Expected
    {
        const char* id;
        float x, y, angle;
    } const expected[] = {
        {"Texture_Lapa_RightUp1", 698.175f, 320.820f, -0.3925f},
        {"Texture_Lapa_RightUp2", 743.449f, 302.078f, -0.3925f},
        {"Texture_Lapa_RightUp3", 794.548f, 292.515f, 0.0f},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.id);
        EXPECT_NEAR(Centre(e.id).x, e.x, 0.01f);
        EXPECT_NEAR(Centre(e.id).y, e.y, 0.01f);
        EXPECT_NEAR(Object(e.id)->GetAngle(), e.angle, 1e-6f);
    }
}

TEST_F(BeetleLegs, AClickAtALimitOnlyReversesTheSharedDirection)
{
    Start("MG_Time", BeetleScene());
    CMG_Time& puzzle = Puzzle();
    // Follows the leg's steps from click to click, so that ClickSegment aims at where the segment
    // has gone.
    int steps[3] = {0, 0, 0};
    // The second segment of the upper right leg: three steps either way.
    const float second[] = {0.3925f, 0.785f, 1.1775f, 1.1775f, 0.785f};
    // Three clicks reach the limit of 3 * 0.3925 = 1.1775. The fourth leaves the angle there and
    // only reverses the direction, and the fifth comes back to 0.785.
    for (float angle : second)
    {
        ClickSegment(0, steps, 1);
        // Rounds, because the quotient of two floats may fall just below a whole number and a
        // plain cast would then lose a step.
        steps[1] = int(std::lround(puzzle.GetJointAngle(1) / kStep));
        EXPECT_FLOAT_EQ(puzzle.GetJointAngle(1), angle);
    }
    EXPECT_EQ(CMG_Time::GetTurningDirection(), -1.0f);

    // The direction is one for all joints: the lower right leg's first segment (0 .. 3 steps)
    // meets its limit 0 going down.
    ClickSegment(1, steps, 0);
    EXPECT_FLOAT_EQ(puzzle.GetJointAngle(3), 0.0f);
    EXPECT_EQ(CMG_Time::GetTurningDirection(), 1.0f);
    ClickSegment(1, steps, 0);
    EXPECT_FLOAT_EQ(puzzle.GetJointAngle(3), 0.3925f);

    EXPECT_FALSE(Click(100, 100)) << "off every segment";
}

TEST_F(BeetleLegs, TheDirectionOutlivesThePuzzle)
{
    Start("MG_Time", BeetleScene());
    const int rest[3] = {0, 0, 0};
    // At the limit 0, so the click changes nothing but the shared direction, which becomes -1.
    ClickSegment(0, rest, 0);
    EXPECT_EQ(CMG_Time::GetTurningDirection(), -1.0f);
    Start("MG_Time", BeetleScene());
    // The second joint can turn either way from 0, so its first step shows the inherited
    // direction: -0.3925 and not +0.3925.
    ClickSegment(0, rest, 1);
    EXPECT_FLOAT_EQ(Puzzle().GetJointAngle(1), -0.3925f) << "a new puzzle turns the way the last one left";
}

TEST_F(BeetleLegs, ALegOnItsHourLocksAndLightsIt)
{
    Start("MG_Time", BeetleScene());
    CMG_Time& puzzle = Puzzle();
    EXPECT_TRUE(kit::IsHidden(Object(kHours[1])));
    int steps[3];
    // The solver keeps its own copy of the direction, starting at the same +1 as the reset.
    // PlayLeg updates it and leaves the leg's final steps in the array used below.
    float direction = 1.0f;
    PlayLeg(*this, 1, direction, steps);
    ASSERT_TRUE(puzzle.IsLegDone(1));
    EXPECT_EQ(CMG_Time::GetTurningDirection(), direction) << "the model kept up with the puzzle";
    EXPECT_FALSE(kit::IsHidden(Object(kHours[1])));
    EXPECT_TRUE(kit::IsHidden(Object(kHours[0])));
    // The joints of leg 1 only; joint 0 of another leg must remain free.
    for (int joint = 3; joint < 6; ++joint)
        EXPECT_TRUE(puzzle.IsJointLocked(joint)) << joint;
    EXPECT_FALSE(puzzle.IsJointLocked(0));

    const float angle = puzzle.GetJointAngle(3);
    EXPECT_TRUE(ClickSegment(1, steps, 0)) << "a locked leg still takes the click";
    // The click on a locked joint must leave both the angle and the shared direction alone, or it
    // would change how the remaining legs turn.
    EXPECT_FLOAT_EQ(puzzle.GetJointAngle(3), angle);
    EXPECT_EQ(CMG_Time::GetTurningDirection(), direction);
    EXPECT_FALSE(puzzle.IsSolved());
}

TEST_F(BeetleLegs, AllFourLegsOnTheirHoursSolveItOnce)
{
    Start("MG_Time", BeetleScene());
    CMG_Time& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr) << "no hint object while it runs";
    PlayBeetleLegs(*this);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(m_Hud.pops, 1);
    for (int leg = 0; leg < 4; ++leg)
        EXPECT_FALSE(kit::IsHidden(Object(kHours[leg]))) << leg;
    // Solving has already popped the mode; the prize follows in the next update without a second
    // pop.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(BeetleLegs, LeavingGivesTheHintObjectBack)
{
    Start("MG_Time", BeetleScene());
    CMG_Time& puzzle = Puzzle();
    Show("hall");
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Texture_Fon"));
    Show("puzzle");
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_TRUE(m_Hud.panelShown);
}
} // namespace
} // namespace hx::game::test
