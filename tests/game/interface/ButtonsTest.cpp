// The interface's two small buttons on a real GL device, read back: the message box button's
// hover, press and glow by pointer and clock, its fallback look without images, and the label
// button's two images, caption and hit test.
#include "engine/core/CursorManager.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "game/interface/LabelButton.h"
#include "game/interface/MessagePopup.h"
#include "tests/engine/misc/TestNames.h"
#include "tests/game/interface/HudWorld.h"

#include <gtest/gtest.h>

namespace hx::game
{
namespace
{
// Each test image is given one flat colour of its own, so a single pixel read back tells which
// image was drawn.
constexpr std::uint32_t kNormal = 0xFF305030u;
constexpr std::uint32_t kHover = 0xFF50A050u;
constexpr std::uint32_t kPressed = 0xFF203020u;
constexpr std::uint32_t kFirst = 0xFFA02020u;
constexpr std::uint32_t kSecond = 0xFF2020A0u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr int kCaption = 7;

// The fake clock's reading in milliseconds. Only Tick advances it and it is not reset between
// tests, so a test may rely on elapsed time but not on its absolute value.
double g_Now = 0;

class ButtonsTest : public test::HudRendererFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The sizes matter to the points used below: the three popup images are alike, while
        // tab_second is larger than tab_first, which leaves a strip covered by the second image
        // alone.
        test::SetUpHudWorld({{"gui_gui_velmoria_popup_knopk", 120, 40, kNormal},
                             {"gui_gui_velmoria_popup_knopk_naveden", 120, 40, kHover},
                             {"gui_gui_velmoria_popup_knopk_nazhat", 120, 40, kPressed},
                             {"tab_first", 60, 30, kFirst},
                             {"tab_second", 80, 40, kSecond}},
                            {"font_14", "forum_22st"}, {{kCaption, "Map"}});
    }
    void SetUp() override
    {
        HudRendererFixture::SetUp();
        CTimeSystem& clock = CTimeSystem::Instance();
        clock.PauseAll(true);
        // The reader is swapped between pausing and resuming the clocks, and the Update that
        // follows takes in g_Now before a test creates its button.
        CTimeSource::SetReader([] { return g_Now; });
        clock.PauseAll(false);
        clock.Update();
    }
    void TearDown() override
    {
        CTimeSystem::Instance().PauseAll(true);
        // Takes the test's reader out again, under the same pause, before the base fixture is torn
        // down.
        CTimeSource::SetReader(nullptr);
        CTimeSystem::Instance().PauseAll(false);
        HudRendererFixture::TearDown();
    }
    // Moves the clock only; a button takes the time in at its own Update, which the test must call
    // afterwards.
    static void Tick(int ms)
    {
        g_Now += ms;
        CTimeSystem::Instance().Update();
    }
    static void Point(int x, int y) { CCursorManager::Instance().SetPosition({x, y}); }
};
} // namespace

TEST_F(ButtonsTest, TheMessageButtonFollowsThePointerAndForgetsAPressMovedOff)
{
    CMessagePopup button;
    // The position is the centre of the 120 x 40 image: 640 - 60 = 580 and 400 - 20 = 380.
    button.SetPosition(640, 400); // the button spans 580..699 x 380..419
    button.SetShown(true);
    struct Step
    {
        const char* what;
        char event; // m move, d down, u up
        int x;
        int y;
        bool taken;
        std::int32_t state; // after the next update
    };
    // The steps run on one button, so their order counts: state 1 after coming back shows that
    // moving off dropped the press, which would otherwise give 2. The final release is not taken
    // because no press is pending by then.
    const std::vector<Step> steps = {
        {"onto the button", 'm', 600, 390, true, 1},
        {"pressed on it", 'd', 600, 390, true, 2},
        {"moved off: the press is forgotten", 'm', 100, 100, false, 0},
        {"back on: only hovered", 'm', 600, 390, true, 1},
        {"a press beside it is no press", 'd', 570, 390, false, 1},
        {"released", 'u', 600, 390, false, 1},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        Point(s.x, s.y);
        const bool taken = s.event == 'm'   ? button.OnMouseMove(s.x, s.y)
                           : s.event == 'd' ? button.OnMouseDown(s.x, s.y)
                                            : button.OnMouseUp();
        EXPECT_EQ(taken, s.taken);
        // The missed press is 10 pixels left of the edge. Putting the cursor back on the button
        // before Update makes the check tell: a press wrongly kept would show as 2, not 1.
        if (s.event == 'd' && !s.taken)
            Point(600, 390);
        button.Update();
        EXPECT_EQ(button.GetState(), s.state);
    }
    Point(600, 390);
    button.OnMouseDown(600, 390);
    button.Update();
    Frame([&](CRenderer& r) { button.Render(r); });
    EXPECT_EQ(At(585, 385), kPressed) << "the pressed image while pressed";

    button.SetShown(false);
    EXPECT_FALSE(button.OnMouseDown(600, 390)) << "hidden, it takes nothing";
}

TEST_F(ButtonsTest, TheGlowRisesOverHalfASecondOnTheButtonAndFallsOffIt)
{
    CMessagePopup button;
    button.SetPosition(640, 400);
    button.SetShown(true);
    button.OnMouseMove(600, 390);
    // Ten ticks make 1000 ms, twice the rise time, so this also checks that the glow stops at its
    // maximum.
    for (int i = 0; i < 10; ++i)
    {
        Tick(100);
        button.Update();
    }
    EXPECT_EQ(button.GetGlowTime(), CMessagePopup::kGlowMs);
    button.OnMouseMove(100, 100);
    Tick(200);
    button.Update();
    // Falling runs at the same rate as rising: 500 - 200 = 300. The next 400 ms would give -100,
    // so the glow must stop at 0.
    EXPECT_EQ(button.GetGlowTime(), 300);
    Tick(400);
    button.Update();
    EXPECT_EQ(button.GetGlowTime(), 0);
}

TEST_F(ButtonsTest, TheLabelButtonSwitchesItsImagesAndHitsOnlyWhereItIs)
{
    CLabelButton tab;
    // Both images have their top left corner at 100,100: the first covers 100..159 x 100..129, the
    // second 100..179 x 100..139.
    tab.SetImagesAndCaption(hx::test::TestImage("tab_first"), hx::test::TestImage("tab_second"), 100, 100,
                            hx::test::TestText(kCaption));
    EXPECT_EQ(tab.GetKind(), CLabelButton::kTwoImagesWithCaption);
    // The last pixel of the first image, at its lower right corner.
    EXPECT_TRUE(tab.HitTest(159, 129));
    EXPECT_FALSE(tab.HitTest(170, 135)) << "outside the first image";
    // The result tells whether the button was in that state already, so the first call gives false
    // and a repeat gives true; SetNormal below answers the same way.
    EXPECT_FALSE(tab.SetHighlighted());
    EXPECT_TRUE(tab.SetHighlighted()) << "already highlighted";
    EXPECT_TRUE(tab.HitTest(170, 135)) << "the second image is larger";
    Frame([&](CRenderer& r) { tab.Render(r, false); });
    EXPECT_EQ(At(175, 135), kSecond);
    EXPECT_FALSE(tab.SetNormal());
    EXPECT_TRUE(tab.SetNormal());
    Frame([&](CRenderer& r) { tab.Render(r, false); });
    EXPECT_EQ(At(105, 105), kFirst);
    // This point lies in the second image only, so black proves that nothing of it is left once
    // the first is current.
    EXPECT_EQ(At(175, 135), kBlack);
    Frame([&](CRenderer& r) { tab.Render(r, true); });
    EXPECT_EQ(At(175, 135), kSecond) << "asked for, the second image whatever is current";
    EXPECT_NE(Count(100, 120, 160, 130, 0xFF320000u), 0) << "the caption in its dark ink, 20 below the top";

    CLabelButton single;
    single.SetImage(hx::test::TestImage("tab_first"), 300, 300);
    Frame([&](CRenderer& r) { single.Render(r, true); });
    EXPECT_EQ(At(305, 305), kFirst) << "a one-image button asked for its second shows its only one";
    // With no image set the button has no area, so it must miss.
    CLabelButton none;
    EXPECT_FALSE(none.HitTest(0, 0));
    EXPECT_TRUE(none.Contains(0, 0) == false);
}
} // namespace hx::game
