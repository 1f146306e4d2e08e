// The sample game's hint button through the game window: a press on it in the first room lights
// something of that room, the use film plays and a second press waits for the recharge; what it
// lights is marked plainly for seconds, read from the drawn frames, and the mark then goes.
#include "game/interface/Interface.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>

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
// Everything the button draws, its films included, lies in the button's own places, in each of
// its three states: the frame drawn with the button and without it differ nowhere else, so no
// part of it stands over a room.
TEST_F(HintButton, ItsFilmsStayOnTheButtonInEveryState)
{
    CGameWindow& window = PlayLevel(0);
    ASSERT_EQ(TopScene(), "workshop");
    CHintButton& button = window.GetInterface().GetHintButton();
    button.Reset();
    button.CancelHint();
    Move(640, 60);
    Frames(2);
    const auto inside = [](const FloatRect& r, int x, int y)
    {
        return float(x) >= r.x - 1 && float(x) <= r.x + r.width + 1 && float(y) >= r.y - 1 &&
               float(y) <= r.y + r.height + 1;
    };
    const auto expectOnTheButton = [&](const char* state)
    {
        for (int sample = 0; sample < 2; ++sample)
        {
            Frames(25);
            const DrawnFrame with = DrawFrame();
            button.SetEnabled(false);
            const DrawnFrame without = DrawFrame();
            button.SetEnabled(true);
            ASSERT_EQ(with.pixels.size(), without.pixels.size());
            const gui::ViewRect& view = s_App->GetGuiManager().GetViewRect();
            int outside = 0;
            for (std::size_t i = 0; i < with.pixels.size(); ++i)
            {
                if (((with.pixels[i] ^ without.pixels[i]) & 0xFFFFFFu) == 0)
                    continue;
                const int x = int((float(i % with.width) - view.x) * 1280.0f / view.width);
                const int y = int((float(i / with.width) - view.y) * 800.0f / view.height);
                if (!inside(button.GetFrameRect(), x, y) && !inside(button.GetButtonRect(), x, y))
                    ++outside;
            }
            EXPECT_EQ(outside, 0) << state << ", sample " << sample;
        }
    };
    expectOnTheButton("ready");
    ScreenClick(kPressX, kPressY);
    ASSERT_EQ(button.GetState(), CHintButton::State::kUsing);
    // Its mark on the target is not the button's picture.
    button.CancelHint();
    expectOnTheButton("using");
    ASSERT_TRUE(StepUntil([&] { return button.GetState() == CHintButton::State::kRecharging; }, 200));
    expectOnTheButton("recharging");
    SettleScript();
}

// The mark is read from the frames as a player sees them: around the target, the pixels that
// differ from the same room drawn before the press by at least 3:1 in luminance. A faint glow, or
// one gone after a second, leaves too few of them.
TEST_F(HintButton, ItsMarkStaysPlainOnTheTargetForSecondsAndThenGoes)
{
    CGameWindow& window = PlayLevel(0);
    ASSERT_EQ(TopScene(), "workshop");
    CHintButton& button = window.GetInterface().GetHintButton();
    button.Reset();
    button.CancelHint();
    Move(640, 60); // over bare wall, hovering nothing
    Frames(2);
    const DrawnFrame before = DrawFrame();
    ScreenClick(kPressX, kPressY);
    ASSERT_NE(button.GetTarget(), nullptr);
    ASSERT_EQ(button.GetState(), CHintButton::State::kUsing) << "something to do in the room itself";
    const FloatPoint at = button.GetTargetGlow().GetPosition();
    const auto marked = [&]
    {
        const DrawnFrame now = DrawFrame();
        int count = 0;
        for (int y = int(at.y) - 100; y <= int(at.y) + 100; y += 2)
            for (int x = int(at.x) - 100; x <= int(at.x) + 100; x += 2)
            {
                const std::uint32_t was = before.At(x, y);
                const std::uint32_t is = now.At(x, y);
                if (was == DrawnFrame::kOutside || is == DrawnFrame::kOutside)
                    continue;
                const double a = Luminance(was) + 0.05;
                const double b = Luminance(is) + 0.05;
                if (std::max(a, b) / std::min(a, b) >= 3.0)
                    ++count;
            }
        return count;
    };
    // Of the 10000 points sampled, a ring some 150 across and 9 wide changes about a thousand; the
    // faint glow it replaced changed at most 220, and none after its second.
    constexpr int kPlain = 600;
    double shownMs = 0;
    for (const double until : {300.0, 1500.0, 3000.0, 4400.0})
    {
        for (; shownMs < until; shownMs += 50)
            Step(50);
        EXPECT_GE(marked(), kPlain) << "at " << shownMs << " ms";
    }
    for (; shownMs < 5600; shownMs += 100)
        Step(100);
    EXPECT_LT(marked(), 20) << "gone after its seconds";
    SettleScript();
}

} // namespace
} // namespace hx::game::test
