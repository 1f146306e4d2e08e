// The hint button's recharge in the running game window: after a use it recharges for a minute
// per difficulty step (none while the developer switch is on), outside the notepad only, and a
// saved state loads validated, a use in progress as a fresh recharge, and the real world once seen
// stays seen.

#include "game/interface/Interface.h"
#include "tests/game/GameWorld.h"

namespace hx::game::test
{
namespace
{
class HintButton : public GameWorld
{
protected:
    void Play(std::uint16_t difficulty)
    {
        fs::remove(SavePath());
        Open();
        // A new game starts from the profile as the menu left it; the test's difficulty comes after.
        m_Store->SetDifficulty(difficulty);
        Frame();
        Shown();
    }
    CHintButton& Button() { return m_Window->GetInterface().GetHintButton(); }
    // Seconds of clock time until the used button is ready again, at most limit.
    int SecondsToReady(int limit = 400)
    {
        int seconds = 0;
        while (!Button().IsReady() && seconds < limit)
        {
            Frame(1, 1000);
            ++seconds;
        }
        return seconds;
    }
};

TEST_F(HintButton, TheRechargeFollowsTheDifficulty)
{
    const std::pair<std::uint16_t, int> cases[] = {{0, 60}, {1, 120}, {2, 180}, {7, 180}};
    for (const auto& [difficulty, seconds] : cases)
    {
        SCOPED_TRACE(difficulty);
        Play(difficulty);
        ASSERT_EQ(m_Window->GetInterface().GetDifficulty(), difficulty);
        Button().StartUse();
        ASSERT_FALSE(Button().IsReady());
        Frame(1, 0); // the use ends
        EXPECT_EQ(Button().GetState(), CHintButton::State::kRecharging);
        EXPECT_EQ(SecondsToReady(), seconds);
        m_Window.Reset();
    }
}

TEST_F(HintButton, ARechargeSwitchedOffEndsAtOnceAndTheNotepadPausesIt)
{
    Play(0);
    Button().ToggleRecharge();
    Button().StartUse();
    Frame(2, 0);
    EXPECT_TRUE(Button().IsReady()) << "no recharge, and no division by it";
    Button().ToggleRecharge();

    Button().StartUse();
    Frame(1, 0);
    CInterface& hud = m_Window->GetInterface();
    hud.PushMode(CInterface::kModeNotepad);
    Frame(100, 1000);
    EXPECT_EQ(Button().GetElapsed(), 0) << "the notepad stops the recharge";
    hud.PopMode();
    EXPECT_EQ(SecondsToReady(), 60);
}

TEST_F(HintButton, ASavedStateIsValidatedOnLoad)
{
    Play(0);
    struct Case
    {
        std::int32_t skin, state, elapsed;
        bool loads;
        std::int32_t stateAfter, elapsedAfter;
    };
    const Case cases[] = {
        {2, 0, 0, true, 0, 0},      {1, 2, 5000, true, 2, 5000}, {2, 1, 700, true, 2, 0},
        {2, 3, 0, false, -1, -1},   {2, -1, 0, false, -1, -1},   {0, 0, 0, false, -1, -1},
        {2, 2, -10, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.skin) + " " + std::to_string(c.state) + " " +
                     std::to_string(c.elapsed));
        Button().Reset();
        qe::CStateWriter writer;
        writer.Allocate(16);
        writer.WriteInt(0);
        writer.WriteInt(c.skin);
        writer.WriteInt(c.state);
        writer.WriteInt(c.elapsed);
        qe::CStateReader reader(writer.GetData(), writer.GetPosition());
        EXPECT_EQ(Button().LoadState(reader), c.loads);
        EXPECT_EQ(std::int32_t(Button().GetState()), c.loads ? c.stateAfter : 0) << "as stored";
        EXPECT_EQ(Button().GetElapsed(), c.loads ? c.elapsedAfter : 0);
    }
}
TEST_F(HintButton, TheRealWorldOnceSeenStaysSeenThroughASave)
{
    Play(0);
    EXPECT_FALSE(Button().HasSeenRealWorld());
    m_Window->GetInterface().SetSkin(1);
    m_Window->GetInterface().SetSkin(2);
    EXPECT_TRUE(Button().HasSeenRealWorld());
    qe::CStateWriter writer;
    writer.Allocate(16);
    Button().SaveState(writer);

    m_Window.Reset();
    Play(0);
    ASSERT_FALSE(Button().HasSeenRealWorld());
    qe::CStateReader reader(writer.GetData(), writer.GetPosition());
    ASSERT_TRUE(Button().LoadState(reader));
    EXPECT_TRUE(Button().HasSeenRealWorld());
    EXPECT_EQ(Button().GetSkin(), 2);
}
} // namespace
} // namespace hx::game::test
