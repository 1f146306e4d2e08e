/*
 * Drives the game clock from a hand-set time source and checks the whole-millisecond deltas it
 * hands out. Each Update reads the source and passes the elapsed time from the root group down
 * through groups to timers, multiplied by the speeds on the way and stopped by a pause at any
 * level. The source's reader is shared by the whole process, so the fixture installs it before it
 * builds a clock and removes it afterwards. Groups and timers belong to the clock that created
 * them, and the later tests check how they are copied, refused and freed.
 */
#include "engine/core/TimeSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/TimeSource.h"

namespace hx
{
namespace
{
// Adding to this moves only the source; the clock's frame delta does not follow until Update runs,
// which is why Step does both.
double g_SourceMs = 0.0;

// A fresh clock on a hand-driven source starting at a machine uptime of several days, where a
// float clock would have lost its milliseconds long ago.
class TimeSystemTest : public ::testing::Test
{
protected:
    // This is 432,000,000.25 ms. Floats of that size are 32 ms apart, so a step of 1 ms would
    // vanish, and the quarter makes the start fall between whole milliseconds.
    static constexpr double kUptime = 5.0 * 24 * 3600 * 1000 + 0.25;

    void SetUp() override
    {
        g_SourceMs = kUptime;
        CTimeSource::SetReader([] { return g_SourceMs; });
        // The clock takes its starting point when it is built, so the reader must be in place by
        // then, or the first delta would span two unrelated sources.
        m_Clock = std::make_unique<CTimeSystem>();
    }
    void TearDown() override
    {
        m_Clock.reset();
        CTimeSource::SetReader(nullptr);
    }
    void Step(double ms)
    {
        g_SourceMs += ms;
        m_Clock->Update();
    }
    std::unique_ptr<CTimeSystem> m_Clock;
};

TEST_F(TimeSystemTest, FirstDeltaIsTheRealTimeSinceStart)
{
    Step(5);
    EXPECT_EQ(m_Clock->GetFrameDelta(), 5) << "neither 20 ms short nor negative";
    EXPECT_EQ(m_Clock->GetRootTime(), 5);
}

TEST_F(TimeSystemTest, FractionalFramesSumToTheCurrentTime)
{
    const std::int32_t start = m_Clock->GetCurrentTime();
    std::int32_t sum = 0;
    int sixteens = 0;
    int seventeens = 0;
    for (int i = 0; i < 30; ++i)
    {
        Step(16.7);
        const std::int32_t d = m_Clock->GetFrameDelta();
        // Thirty frames of 16.7 ms make 501 ms. Frames of only 16 would give 480 and of only 17
        // would give 510, so both lengths must occur for the fraction to be carried over.
        ASSERT_TRUE(d == 16 || d == 17) << d;
        (d == 16 ? sixteens : seventeens)++;
        sum += d;
        EXPECT_EQ(sum, m_Clock->GetCurrentTime() - start);
    }
    EXPECT_GT(sixteens, 0);
    EXPECT_GT(seventeens, 0);
    EXPECT_EQ(CTimeSystem::GetPublishedTime(), std::uint32_t(m_Clock->GetCurrentTime()));
}

TEST_F(TimeSystemTest, MillisecondStepsSurviveLongUptime)
{
    for (int i = 0; i < 10; ++i)
    {
        Step(1);
        EXPECT_EQ(m_Clock->GetFrameDelta(), 1);
    }
    EXPECT_EQ(m_Clock->GetRootTime(), 10);
}

TEST_F(TimeSystemTest, NestedPauseSkipsThePausedSpan)
{
    Step(10);
    m_Clock->PauseAll(true);
    m_Clock->PauseAll(true);
    Step(100);
    EXPECT_EQ(m_Clock->GetFrameDelta(), 0);
    m_Clock->PauseAll(false);
    EXPECT_TRUE(m_Clock->IsPaused()) << "two pauses need two resumes";
    Step(100);
    EXPECT_EQ(m_Clock->GetFrameDelta(), 0);
    const std::int32_t before = m_Clock->GetCurrentTime();
    g_SourceMs += 5000; // time passes without updates (application inactive)
    // The last resume must take the source's present value as its new starting point, or the 5000
    // ms would turn up in the next delta.
    m_Clock->PauseAll(false);
    EXPECT_FALSE(m_Clock->IsPaused());
    EXPECT_EQ(m_Clock->GetCurrentTime(), before) << "resume continues from where the clock stopped";
    Step(16);
    EXPECT_EQ(m_Clock->GetFrameDelta(), 16) << "no jump after the resume";
    // Only the 10 ms before the pause and the 16 ms after it count; both steps of 100 ms and the
    // 5000 ms are left out.
    EXPECT_EQ(m_Clock->GetRootTime(), 26);
    m_Clock->PauseAll(false);
    EXPECT_FALSE(m_Clock->IsPaused()) << "a resume too many changes nothing";
}

TEST_F(TimeSystemTest, SpeedsMultiplyAlongTheTree)
{
    CTimerGroup* group = m_Clock->CreateGroup("level", nullptr);
    group->SetSpeed(3);
    CTimer* timer = m_Clock->CreateTimer(group);
    timer->m_Speed = 2;
    CTimerGroup* inner = m_Clock->CreateGroup("inner", group);
    CTimer* innerTimer = m_Clock->CreateTimer(inner);
    Step(1);
    // The step of 1 ms is multiplied by the group's 3 and the timer's own 2, giving 6. The timer
    // in the inner group has no speed of its own set and gets 1 * 3 = 3.
    EXPECT_EQ(timer->m_Delta, 6);
    EXPECT_EQ(timer->m_Elapsed, 6);
    EXPECT_EQ(innerTimer->m_Delta, 3);
    // A null parent means the root group, so every created group hangs in the tree that Update
    // walks.
    EXPECT_EQ(group->Parent(), m_Clock->GetRootGroup());
    EXPECT_EQ(group->Name().View(), "level");
}

TEST_F(TimeSystemTest, PausedTimerAndGroup)
{
    CTimer* timer = m_Clock->CreateTimer();
    Step(10);
    EXPECT_EQ(timer->Pause(true), 1);
    Step(10);
    EXPECT_EQ(timer->m_Delta, 0);
    EXPECT_EQ(timer->m_Elapsed, 10);
    EXPECT_EQ(timer->Pause(false), 0);
    EXPECT_EQ(timer->Pause(false), 0) << "resuming an unpaused timer leaves 0";
    Step(10);
    EXPECT_EQ(timer->m_Elapsed, 20) << "paused time is not made up";

    CTimerGroup* group = m_Clock->CreateGroup("g", nullptr);
    CTimerGroup* child = m_Clock->CreateGroup("c", group);
    CTimer* inChild = m_Clock->CreateTimer(child);
    group->Pause(true);
    child->Pause(true);
    // The depth counts the group's own pauses and those above it: one on the child and one on its
    // parent make 2, and PauseAll adds a third.
    EXPECT_EQ(child->GetPauseDepth(), 2);
    m_Clock->PauseAll(true);
    EXPECT_EQ(child->GetPauseDepth(), 3);
    m_Clock->PauseAll(false);
    child->Pause(false);
    Step(10);
    EXPECT_EQ(inChild->m_Elapsed, 0) << "a paused group stops its subtree";
    EXPECT_EQ(child->Delta(), 0);
}

TEST_F(TimeSystemTest, CloneAndDestroy)
{
    CTimerGroup* group = m_Clock->CreateGroup("g", nullptr);
    CTimer* timer = m_Clock->CreateTimer(group);
    timer->m_Elapsed = 123;
    timer->m_Speed = 4;
    timer->Pause(true);
    CTimer* copy = timer->Clone();
    EXPECT_NE(copy, timer);
    EXPECT_EQ(copy->m_Group, group);
    EXPECT_EQ(copy->m_Elapsed, 123);
    EXPECT_EQ(copy->m_Speed, 4);
    // The copy takes over the pause as well, so it stands still until it is resumed itself.
    EXPECT_EQ(copy->m_PauseCount, 1);
    CTimer* elsewhere = timer->Clone(m_Clock->GetRootGroup());
    EXPECT_EQ(elsewhere->m_Group, m_Clock->GetRootGroup());

    CTimer foreign;
    m_Clock->DestroyTimer(&foreign); // not the clock's: ignored
    m_Clock->DestroyTimer(copy);
    EXPECT_FALSE(m_Clock->HoldsTimer(copy));
    EXPECT_EQ(group->Timers().count(copy), 0u);
    EXPECT_TRUE(m_Clock->HoldsTimer(timer));
    Step(10); // the destroyed timer is no longer updated (ASan would catch a stale pointer)
}

TEST_F(TimeSystemTest, AnEmptyGroupIsFreedAndOneInUseStays)
{
    CTimerGroup* level = m_Clock->CreateGroup("level", nullptr);
    CTimerGroup* inner = m_Clock->CreateGroup("inner", level);
    CTimer* timer = m_Clock->CreateTimer(inner);
    // It is built on this clock but not by CreateGroup, so the clock does not own it and must
    // refuse to free it.
    CTimerGroup foreign(*m_Clock, "foreign", nullptr);
    struct Case
    {
        const char* what;
        CTimerGroup* group;
    };
    for (const Case& c : {Case{"the root", m_Clock->GetRootGroup()}, Case{"a group with a group", level},
                          Case{"a group with a timer", inner}, Case{"a group not of this clock", &foreign},
                          Case{"no group", nullptr}})
        EXPECT_FALSE(m_Clock->DestroyGroup(c.group)) << c.what;
    EXPECT_TRUE(m_Clock->HoldsGroup(inner));

    // The tree has to be taken down from the bottom: inner can go only once its timer is gone, and
    // level only once inner is gone.
    m_Clock->DestroyTimer(timer);
    EXPECT_TRUE(m_Clock->DestroyGroup(inner));
    EXPECT_FALSE(m_Clock->HoldsGroup(inner));
    EXPECT_EQ(level->Children().count(inner), 0u);
    // The pointer is stale now, so the clock has to look it up among its own groups before reading
    // anything through it.
    EXPECT_FALSE(m_Clock->DestroyGroup(inner)) << "a second time: already gone";
    EXPECT_TRUE(m_Clock->DestroyGroup(level));
    EXPECT_TRUE(m_Clock->GetRootGroup()->Children().empty());
    Step(10); // nothing freed is updated (ASan would catch a stale pointer)
}

TEST(TimeSystemInstance, FreeFunctionsUseTheInstance)
{
    CTimer* timer = CreateTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(CTimeSystem::Instance().HoldsTimer(timer));
    ReleaseTimer(timer);
    // ReleaseTimer takes the pointer by reference and clears it, so a second release finds null
    // and does nothing.
    EXPECT_EQ(timer, nullptr);
    ReleaseTimer(timer); // a null pointer is fine
}

TEST(TimeSource, GetTimeMsIgnoresPauses)
{
    double now = 1000.0;
    CTimeSource::SetReader([&now] { return now; });
    CTimeSystem clock;
    clock.PauseAll(true);
    now += 250.5;
    // The time is counted from the source's start at 1000, so it is 250.5 and not 1250.5. It keeps
    // its fraction and runs on while the clock is paused.
    EXPECT_DOUBLE_EQ(GetTimeMs(), 250.5);
    // The reader refers to a local variable, so it must be removed before the test returns.
    CTimeSource::SetReader(nullptr);
}
} // namespace
} // namespace hx
