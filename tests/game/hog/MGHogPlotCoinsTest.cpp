// The coin scene through the manager: every coin played by real clicks to the block's completion,
// the title counting them, completion held back while a coin is still in the air, takes by the
// pointer's place, the hint corner and leaving.

#include "game/hog/MGHogPlotCoins.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"
#include "tests/game/hog/TakeFlySolver.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
using Coins = CMGHogPlotCoins;

// Neighbours lie 100 apart across and 120 apart down, so one click meets one coin. CoinAt(3) is
// {400, 320} and the eleventh coin, CoinAt(10), is {1100, 200}.
HogPoint CoinAt(int i)
{
    return {100.0f + 100.0f * float(i), i % 2 == 0 ? 200.0f : 320.0f};
}
std::vector<HogPoint> Coins11()
{
    std::vector<HogPoint> coins;
    for (int i = 0; i < Coins::kCoinCount; ++i)
        coins.push_back(CoinAt(i));
    return coins;
}

// The index at the end of each name ties a coin's area, picture and clip together, and all three
// share one centre. A click at CoinAt(i) therefore falls in AreaTake i.
std::string CoinScene()
{
    std::string xml = StepClip("ClipStars", {640, 400});
    for (int i = 0; i < Coins::kCoinCount; ++i)
    {
        const std::string n = std::to_string(i);
        xml += StepArea("AreaTake" + n, CoinAt(i), 40) + StepImage("ObjTake" + n, CoinAt(i), 50) +
               StepClip("ClipTake" + n, CoinAt(i));
    }
    xml += HogImage("KeyCoins", 1200, 100, 40, 40);
    xml += HogImage("fon_celyi", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

class CoinsTest : public StepSceneWorld
{
public:
    void StartScene() { Start("MG_HogPlot2", CoinScene(), {}, "MG_HogPlot2"); }
    Coins* Scene() { return Get<Coins>(); }
    // Masks out the hidden bit alone, so other state flags on the object do not disturb the check.
    bool Hid(const std::string& id) const { return (StateOf(id.c_str()) & qe::CSceneObject::kHidden) != 0; }
};

TEST_F(CoinsTest, ItTakesTheHudInModeThreeWithTheFirstTitle)
{
    StartScene();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.title, Coins::kFirstTitleId);
    EXPECT_EQ(m_Hud.tip, Coins::kTipId);
    EXPECT_FALSE(m_Hud.armed);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_TRUE(m_Hud.panelShown);
    EXPECT_TRUE(Hid("ClipTake0"));
    EXPECT_FALSE(Hid("ClipStars"));
    EXPECT_FALSE(Hid("ObjTake0"));
    // Without the bar's picture the coins fly to the screen's bottom edge.
    EXPECT_EQ(Scene()->GetTarget().x, 640.0f);
    EXPECT_EQ(Scene()->GetTarget().y, 800.0f);
}

TEST_F(CoinsTest, OtherDifficultiesShowThePanelWithoutItsSkip)
{
    // Set before the start, because the scene decides on the tip and the skip while it takes the
    // HUD.
    m_Hud.difficulty = 1;
    StartScene();
    EXPECT_TRUE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_FALSE(m_Hud.armed);
    EXPECT_EQ(m_Hud.tip, -2) << "no tip away from the easiest difficulty";
}

TEST_F(CoinsTest, TheSolverTakesEveryCoinAndTheTitleCountsThem)
{
    StartScene();
    std::vector<std::int32_t> titles;
    for (const HogPoint& coin : Coins11())
    {
        // The move has to come first: a take goes by the pointer's last move, not by the point of
        // the press.
        Move(int(coin.x), int(coin.y));
        Click(coin.x, coin.y);
        // Read straight after the click, so the title must rise on the take and not when the coin
        // lands. The first coin gives 614, the tenth 623.
        titles.push_back(m_Hud.title);
    }
    const std::vector<std::int32_t> expected = {614, 615, 616, 617, 618, 619, 620, 621, 622, 623, 623};
    EXPECT_EQ(titles, expected) << "the eleventh coin leaves the title as it was";
    // Leaves time for the flights to end, since the prize waits for the last coin to arrive.
    Wait(4500);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.sounds.size(), std::size_t(Coins::kCoinCount));
    for (int i = 0; i < Coins::kCoinCount; ++i)
        EXPECT_TRUE(Hid("ObjTake" + std::to_string(i))) << i;
}

TEST_F(CoinsTest, TheSceneStaysOpenWhileACoinIsStillInTheAir)
{
    StartScene();
    // Without its last entry the list holds coins 0 to 9, and coin 10 is left to be played by
    // hand.
    std::vector<HogPoint> coins = Coins11();
    coins.pop_back();
    SolveTakeFly(*this, coins);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Hid("ClipTake" + std::to_string(i))) << "the glow of a coin in " << i;
    // The last coin has the longest way: its clip ends long before it arrives.
    Move(int(CoinAt(10).x), int(CoinAt(10).y));
    Click(CoinAt(10).x, CoinAt(10).y);
    Wait(800);
    ASSERT_TRUE(Scene()->IsFlying(10));
    EXPECT_FALSE(PrizeShown());
    EXPECT_FALSE(Hid("ObjTake10")) << "the coin flies in sight";
    const FloatPoint on = Object("ObjTake10")->GetPosition();
    // The target lies below at y 800, so a larger y than the starting 200 shows that the coin is
    // on its way.
    EXPECT_GT(on.y, CoinAt(10).y);
    // The step limit makes a coin that never lands fail the test instead of hanging it.
    ASSERT_TRUE(StepUntil([&] { return PrizeShown(); }, 400));
    EXPECT_TRUE(Hid("ObjTake10"));
}

TEST_F(CoinsTest, AClickTakesTheCoinUnderThePointersLastMoveAndTheCornerGlows)
{
    StartScene();
    // The pointer rests on coin 2 at {300, 200} while the press comes at {640, 700}, where no coin
    // lies. Only the remembered move can explain the take.
    Move(int(CoinAt(2).x), int(CoinAt(2).y));
    EXPECT_FALSE(Down(640, 700)) << "a take leaves the press to the scene";
    EXPECT_TRUE(Scene()->IsTaken(2));
    EXPECT_FALSE(Scene()->IsTaken(3));
    EXPECT_EQ(Scene()->GetCollected(), 1);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "fon_celyi");
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY)) << "anywhere on the drawn button";
    EXPECT_TRUE(Down(1100, 620)) << "the corner's inclusive edge";
    EXPECT_NE(Scene()->GetHintTargets().GetGlowing(), 2) << "the taken coin has no glow";
    // Needed beside the check above, which would also pass if nothing glowed at all.
    EXPECT_NE(Scene()->GetHintTargets().GetGlowing(), -1);
}

TEST_F(CoinsTest, LeavingGivesTheModeBackAndComingBackKeepsTheCount)
{
    StartScene();
    SolveTakeFly(*this, {CoinAt(0), CoinAt(1)});
    Show("hall");
    // The mode entered on arrival must be handed back on leaving, or the next room would keep the
    // minigame HUD.
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HogPlot2");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    // The count outlives the visit: two coins taken, so the title is two past the first.
    EXPECT_EQ(m_Hud.title, Coins::kFirstTitleId + 2);
}
} // namespace
} // namespace hx::game::test
