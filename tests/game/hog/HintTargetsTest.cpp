// The glow targets a scene answers the hint button with: the order list and its count stay in
// step whatever is removed, the glow lasts five seconds, and a glow is refused while the button is
// not ready or at difficulty 1 inside a minigame; at most 29 slots count, and a listed slot keeps
// its point whatever is added or removed; the two shapes of the button's corner.

#include "game/interface/HintTargets.h"

#include "game/hog/kit/HogObjects.h"
#include "tests/game/hog/HogWorld.h"

#include <set>
#include <vector>

namespace hx::game::test
{
namespace
{
// The targets belong to the fixture and not to the scene, so each test fills them itself and they
// are updated only by Tick. Without Tick a glow doesn't run out.
class HintTargets : public HogWorld
{
public:
    void SetUp() override
    {
        HogWorld::SetUp();
        if (!IsSkipped())
            Start("MG_HOG_Arhiv", HogImage("tfon", 640, 400, 8, 8));
    }
    // Runs whole 16 ms frames, rounding up: 4960 is 310 frames, while 5100 becomes 319 frames or
    // 5104 ms. Step comes before Update so that the targets see the new frame's time.
    void Tick(int ms)
    {
        for (int t = 0; t < ms; t += 16)
        {
            Step();
            m_Targets.Update();
        }
    }
    CHintTargets m_Targets;
};

TEST_F(HintTargets, RemovingASlotThatIsNotListedChangesNothing)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_Targets.Add(float(100 * i), 50));
    m_Targets.Remove(1);
    EXPECT_EQ(m_Targets.GetCount(), 2);
    // The cases share one state and must stay in this order. Slots 0 and 2 are listed at first: 1
    // is already gone, 7 was never added, -1 and 30 lie outside the slots, and the second removal
    // of 2 finds an empty list.
    struct Case
    {
        int slot;
        int count;
    } const cases[] = {{1, 2}, {7, 2}, {-1, 2}, {30, 2}, {0, 1}, {2, 0}, {2, 0}};
    for (const Case& c : cases)
    {
        m_Targets.Remove(c.slot);
        EXPECT_EQ(m_Targets.GetCount(), c.count) << c.slot;
    }
    EXPECT_TRUE(m_Targets.IsEmpty());
    EXPECT_FALSE(m_Targets.ShowRandom());
    EXPECT_EQ(m_Hud.hintUses, 0);
}

TEST_F(HintTargets, TheRandomGlowPicksOnlyListedSlots)
{
    for (int i = 0; i < 5; ++i)
        m_Targets.Add(float(100 * i), 50);
    m_Targets.Remove(0);
    m_Targets.Remove(3);
    std::set<int> seen;
    // If the picks are even, the chance that 60 rounds miss one of the three slots is about 3 *
    // (2/3)^60, below one in ten billion. A new glow may be asked for while one is lit, and each
    // counts as a use.
    for (int round = 0; round < 60; ++round)
    {
        ASSERT_TRUE(m_Targets.ShowRandom());
        seen.insert(m_Targets.GetGlowing());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4}));
    EXPECT_EQ(m_Hud.hintUses, 60);
    ASSERT_TRUE(m_Targets.ShowFirst());
    EXPECT_EQ(m_Targets.GetGlowing(), 1);
}

TEST_F(HintTargets, AGlowLastsFiveSeconds)
{
    m_Targets.Add(100, 100);
    ASSERT_TRUE(m_Targets.ShowFirst());
    // 4960 ms is still inside the five seconds; the 64 ms that follow make 5024. The slot then
    // goes back to listed and is not removed, so it can glow again.
    Tick(4960);
    EXPECT_EQ(m_Targets.GetState(0), CHintTargets::kGlowing);
    Tick(64);
    EXPECT_EQ(m_Targets.GetState(0), CHintTargets::kListed);
}

TEST_F(HintTargets, AGlowIsRefusedWhileTheButtonIsNotReadyOrAtDifficultyOneInAMinigame)
{
    m_Targets.Add(100, 100);
    m_Hud.hintReady = false;
    EXPECT_FALSE(m_Targets.ShowRandom());
    m_Hud.hintReady = true;
    struct Case
    {
        int difficulty;
        std::int32_t mode;
        bool shows;
    } const cases[] = {{1, 3, false}, {1, 7, false}, {1, 1, true}, {0, 3, true}, {2, 7, true}};
    int uses = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.difficulty) + " in mode " + std::to_string(c.mode));
        m_Hud.difficulty = c.difficulty;
        m_Hud.modes = {c.mode};
        EXPECT_EQ(m_Targets.ShowFirst(), c.shows);
        uses += c.shows ? 1 : 0;
        EXPECT_EQ(m_Hud.hintUses, uses);
    }
}

TEST_F(HintTargets, TwentyNineSlotsCountAndAListedSlotIsNeverOverwritten)
{
    for (int i = 0; i < CHintTargets::kMaxListed; ++i)
        EXPECT_TRUE(m_Targets.Add(float(i), 0));
    EXPECT_FALSE(m_Targets.Add(0, 0)) << "the thirtieth is not counted";
    EXPECT_EQ(m_Targets.GetCount(), 29);
    for (int round = 0; round < 100; ++round)
    {
        ASSERT_TRUE(m_Targets.ShowRandom());
        EXPECT_LT(m_Targets.GetGlowing(), 29);
    }
    // Room again: the last slot takes one more point, once.
    m_Targets.Remove(3);
    // Removing slot 3 brings the count from 29 to 28, which leaves room for slot 29. It joins the
    // end of the order list, at place 28.
    EXPECT_TRUE(m_Targets.Add(7, 7));
    EXPECT_EQ(m_Targets.GetListed(28), 29);
    m_Targets.Remove(4);
    // The count has room again, but slots freed by a removal are not reused and the last one
    // already holds a point. Reset starts again from slot 0.
    EXPECT_FALSE(m_Targets.Add(8, 8)) << "slot 29 is listed";
    EXPECT_EQ(m_Targets.GetCount(), 28);
    m_Targets.Reset();
    EXPECT_TRUE(m_Targets.IsEmpty());
    EXPECT_TRUE(m_Targets.Add(0, 0));
    EXPECT_EQ(m_Targets.GetListed(0), 0);
}

TEST_F(HintTargets, RemovingKeepsTheOrderAndLaterAddsTakeFreshSlots)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Targets.Add(float(10 * i), 0);
        m_Targets.AddSecondary(float(10 * i), 50);
    }
    m_Targets.Remove(1);
    EXPECT_EQ(m_Targets.GetCount(), 2);
    EXPECT_EQ(m_Targets.GetListed(0), 0);
    EXPECT_EQ(m_Targets.GetListed(1), 2);
    EXPECT_EQ(m_Targets.GetListed(2), -1);
    EXPECT_EQ(m_Targets.GetState(1), CHintTargets::kFree);
    // The next point goes to a slot of its own; the listed slot 0 keeps its point.
    EXPECT_TRUE(m_Targets.Add(99, 0));
    EXPECT_EQ(m_Targets.GetListed(2), 3);
    ASSERT_TRUE(m_Targets.ShowFirst());
    EXPECT_EQ(m_Targets.GetGlowing(), 0);
    // 0 is slot 0's own x; 99 here would mean that the later point had overwritten it.
    EXPECT_FLOAT_EQ(m_Targets.GetGlow().GetPosition().x, 0.0f);
}

TEST_F(HintTargets, ASecondPointGlowsWithItsPrimaryOnlyWhenSet)
{
    m_Targets.Add(100, 100);
    m_Targets.Add(300, 100);
    m_Targets.SetSecondary(1, 500, 400);
    ASSERT_TRUE(m_Targets.ShowFirst());
    EXPECT_EQ(m_Targets.GetState(0), CHintTargets::kGlowing);
    EXPECT_EQ(m_Targets.GetSecondaryState(0), CHintTargets::kFree) << "never set: stays dark";
    m_Targets.Remove(0);
    ASSERT_TRUE(m_Targets.ShowFirst());
    EXPECT_EQ(m_Targets.GetState(1), CHintTargets::kGlowing);
    EXPECT_EQ(m_Targets.GetSecondaryState(1), CHintTargets::kGlowing);
    EXPECT_FLOAT_EQ(m_Targets.GetSecondaryGlow().GetPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(m_Targets.GetSecondaryGlow().GetPosition().y, 400.0f);
    Tick(5100);
    EXPECT_EQ(m_Targets.GetSecondaryState(1), CHintTargets::kListed);
    m_Targets.StopGlows();
    EXPECT_EQ(m_Targets.GetGlowing(), -1);
}

TEST_F(HintTargets, ASlotIsNamedWhenAddedAndNeverGivenTwice)
{
    EXPECT_EQ(m_Targets.AddSlot(1, 1), 0);
    EXPECT_EQ(m_Targets.AddSlot(2, 2), 1);
    m_Targets.Remove(0);
    // A removed slot stays free: the next one is new, so a kept slot number still names its target.
    EXPECT_EQ(m_Targets.AddSlot(3, 3), 2);
    EXPECT_EQ(m_Targets.GetState(0), CHintTargets::kFree);
    EXPECT_EQ(m_Targets.GetCount(), 2);
    // The loop ends because no number is given twice, so AddSlot runs out and returns -1. Of the
    // kCapacity slots handed out, slot 0 was removed, which leaves kCapacity - 1 listed.
    while (m_Targets.AddSlot(0, 0) >= 0)
    {
    }
    EXPECT_EQ(m_Targets.AddSlot(0, 0), -1);
    EXPECT_EQ(m_Targets.GetCount(), CHintTargets::kCapacity - 1);
}

TEST(HintCorners, BothShapesAreHalfOpenAndTheWideOneHasItsStrip)
{
    struct Case
    {
        float x, y;
        bool corner, wide;
    };
    // Left and top edges count, right and bottom ones don't: the corner takes x 1130 to 1279 and y
    // 650 to 799. The wide shape starts at x 1100 and y 620, and its strip reaches left to x 1040
    // from y 732 down, so (1040, 732) is in while (1039, 760) and (1060, 731) are out.
    const std::vector<Case> cases = {
        {1130, 650, true, true},   {1129, 700, false, true},  {1279, 799, true, true},
        {1280, 700, false, false}, {1200, 800, false, false}, {1100, 620, false, true},
        {1099, 700, false, false}, {1150, 619, false, false}, {1040, 732, false, true},
        {1039, 760, false, false}, {1060, 731, false, false}, {1200, 640, false, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(hog::InHintCorner(c.x, c.y), c.corner) << c.x << "," << c.y;
        EXPECT_EQ(hog::InWideHintCorner(c.x, c.y), c.wide) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace hx::game::test
