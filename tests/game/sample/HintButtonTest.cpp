// The sample game's hint button through the game window: a press on it in the first room lights
// something of that room, the use film plays and a second press waits for the recharge.
#include "game/interface/Interface.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
using HintButton = SampleGame;

// A point of the button's character, bottom right.
constexpr int kPressX = 1190;
constexpr int kPressY = 700;

TEST_F(HintButton, APressInTheFirstRoomShowsItsTarget)
{
    CGameWindow& window = PlayLevel(0);
    ASSERT_EQ(TopScene(), "workshop");
    CHintButton& button = window.GetInterface().GetHintButton();
    button.Reset();
    button.CancelHint();
    ASSERT_NE(button.GetCurrentVideo(), nullptr) << "the ready film";
    ScreenClick(kPressX, kPressY);
    const qe::CSceneObject* target = button.GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetScene(), window.GetSceneStack().GetTopView()->GetScene());
    const FloatPoint glow = button.GetTargetGlow().GetPosition();
    EXPECT_TRUE(glow.x > 0 && glow.x < 1280 && glow.y > 0 && glow.y < 800) << glow.x << "," << glow.y;
    if (button.GetState() == CHintButton::State::kUsing)
    {
        // Something to do here: the glow sits on it.
        const FloatPoint at = window.GetSceneStack().GetTopView()->SceneToScreen(target->GetPosition());
        EXPECT_FLOAT_EQ(glow.x, at.x);
        EXPECT_FLOAT_EQ(glow.y, at.y);
        // A hint here costs the recharge: the press waits for it.
        ScreenClick(kPressX, kPressY);
        EXPECT_EQ(button.GetState(), CHintButton::State::kUsing);
    }
    else
    {
        EXPECT_TRUE(button.IsReady()) << "only the way to another room is free";
    }
    SettleScript();
}
} // namespace
} // namespace hx::game::test
