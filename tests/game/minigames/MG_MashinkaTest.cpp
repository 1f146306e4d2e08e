// The five strips played through the manager: the start placement, a scroll of a quarter height
// over one second, clicks swallowed during it, the wrap from the fourth position, clicks outside
// the area, and the eight clicks solving it once.

#include "game/minigames/MG_Mashinka.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/FiveStripsSolver.h"

namespace hx::game::test
{
namespace
{
class FiveStrips : public MinigameWorld
{
public:
    void StartStrips() { Start("MG_Mashinka", FiveStripsScene()); }
    CMG_Mashinka& Puzzle()
    {
        auto* puzzle = Get<CMG_Mashinka>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    float Height(int strip)
    {
        return Object(("Texture_M" + std::to_string(strip + 1)).c_str())->GetPosition().y;
    }
};

TEST_F(FiveStrips, AClickScrollsAStripUpAQuarterOfItsHeightInOneSecond)
{
    StartStrips();
    const float starts[] = {500, 400, 400, 500, 500};
    for (int strip = 0; strip < 5; ++strip)
        EXPECT_EQ(Height(strip), starts[strip]) << strip;
    ASSERT_TRUE(Click(StripX(1), kStripClickY));
    EXPECT_EQ(Puzzle().GetState(), CMG_Mashinka::State::kScrolling);
    Wait(496);
    EXPECT_FLOAT_EQ(Height(1), 400.0f - 49.6f);
    EXPECT_TRUE(Click(StripX(0), kStripClickY)) << "swallowed while a strip scrolls";
    Wait(512);
    EXPECT_EQ(Puzzle().GetState(), CMG_Mashinka::State::kIdle);
    EXPECT_EQ(Puzzle().GetCounter(1), 2);
    EXPECT_EQ(Puzzle().GetCounter(0), 0);
    EXPECT_NEAR(Height(1), 300.0f, 1.7f) << "short of the step by at most a frame";
    EXPECT_FALSE(Click(60, 400)) << "outside the area";
    EXPECT_FALSE(Click(StripX(0) + 85, kStripClickY)) << "in the area, between strips";
}

TEST_F(FiveStrips, FromTheFourthPositionAStripStartsAgainFromTheFirst)
{
    StartStrips();
    for (int i = 0; i < 3; ++i)
        ClickStrip(*this, 0);
    EXPECT_EQ(Puzzle().GetCounter(0), 3);
    ASSERT_TRUE(Click(StripX(0), kStripClickY));
    Step();
    EXPECT_NEAR(Height(0), 500.0f - 1.6f, 0.01f) << "back at its start, scrolling on";
    Wait(1050);
    EXPECT_EQ(Puzzle().GetCounter(0), 1);
}

TEST_F(FiveStrips, TheEightClicksSolveItOnce)
{
    StartStrips();
    PlayFiveStrips(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
} // namespace
} // namespace hx::game::test
