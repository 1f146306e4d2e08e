// The tip frame in the running game window: where it sits beside its pointer in each quarter of the
// screen, what its cross, its box and a press outside it do to the press and to the frame, that it is
// drawn (pixels read back) only while it can be closed, the scene-view stack's tip over a miniscene
// alike, and that its saved record comes back whole and refuses a short one.

#include "game/interface/HelpFrame.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "game/SceneViewStack.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

constexpr std::uint32_t kFrameColour = 0xFFE0C080;
constexpr std::uint32_t kPointerColour = 0xFF0000FF;
constexpr std::uint32_t kCrossColour = 0xFFFF2020;
constexpr std::uint32_t kBoxColour = 0xFF20FF20;
constexpr float kFrameW = 420.0f;
constexpr float kFrameH = 260.0f;
constexpr float kPointer = 40.0f;

constexpr std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

class HelpFrame : public HudAppWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        const bool declared =
            std::any_of(g_ExtraImages.begin(), g_ExtraImages.end(),
                        [](const ExtraImage& i) { return i.id == "gui_gui_velmoria_krest"; });
        if (!declared)
        {
            g_ExtraImages.push_back({"gui_gui_velmoria_ramka_help", 420, 260, kFrameColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_cursor_help", 40, 40, kPointerColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_krest", 24, 24, kCrossColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_kvadrat", 24, 24, kBoxColour});
        }
        CHelpFrame::SetTipsOn(true);
        GameAppWorld::SetUp();
        UseHudQuest(&GameWorld::WriteQuest);
        OpenFresh();
    }
    void TearDown() override
    {
        GameAppWorld::TearDown();
        CHelpFrame::SetTipsOn(true);
    }
    CHelpFrame& Help() { return Hud().GetHelpFrame(); }
    static FloatRect Centre(const FloatRect& r)
    {
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0, 0};
    }
};

TEST_F(HelpFrame, TheFrameSitsBesideItsPointerAwayFromTheTargetsQuarter)
{
    struct Case
    {
        float x, y;
        float pointerX, pointerY; // from the 10 x 10 square round the point
        bool frameRight, frameBelow;
        float angle;
    };
    const float step = kPointer + 10.0f / 4.0f;
    const Case cases[] = {
        {100, 100, 95 + step, 95 + step, true, true, 3.14f},
        {100, 600, 95 + step, 595 - step, true, false, 1.57f},
        {1000, 100, 995 - step, 95 + step, false, true, 4.71f},
        // The lower-right quarter keeps the angle of the opening before (4.71 from the case above).
        {1000, 600, 995 - step, 595 - step, false, false, 4.71f},
        // The middle itself counts as right and lower half.
        {645, 405, 640 - step, 400 - step, false, false, 4.71f},
        {644, 405, 639 + step, 400 - step, true, false, 1.57f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Help().OpenAt(c.x, c.y, 2206, true);
        ASSERT_TRUE(Help().IsShown());
        EXPECT_TRUE(Help().HasPointer());
        const FloatRect p = Help().GetPointerRect();
        const FloatRect f = Help().GetFrameRect();
        EXPECT_FLOAT_EQ(p.x, c.pointerX);
        EXPECT_FLOAT_EQ(p.y, c.pointerY);
        EXPECT_EQ(f.width, kFrameW);
        EXPECT_EQ(f.height, kFrameH);
        EXPECT_FLOAT_EQ(f.x, c.frameRight ? p.x + kPointer : p.x - kFrameW);
        EXPECT_FLOAT_EQ(f.y, c.frameBelow ? p.y + kPointer : p.y - kFrameH);
        EXPECT_FLOAT_EQ(Help().GetPointerAngle(), c.angle);
        EXPECT_FLOAT_EQ(Help().GetCrossRect().x, f.x + 381);
        EXPECT_FLOAT_EQ(Help().GetBoxRect().y, f.y + 216);
    }
}

TEST_F(HelpFrame, AFrameOpenedWithoutPointerTakesTheRectangleAndLaterCentresAtThatSize)
{
    Help().Open(10, 20, 300, 200, 2206, false);
    EXPECT_FALSE(Help().HasPointer());
    EXPECT_EQ(Help().GetFrameRect().x, 10.0f);
    EXPECT_EQ(Help().GetFrameRect().width, 300.0f);
    Help().OpenAt(5, 5, 2206, false);
    const FloatRect f = Help().GetFrameRect();
    EXPECT_EQ(f.x, 640.0f - 150.0f);
    EXPECT_EQ(f.y, 400.0f - 100.0f);
    EXPECT_EQ(f.height, 200.0f);
}

TEST_F(HelpFrame, TheCrossClosesAndTakesThePressInsideElsewherePassesOn)
{
    Help().OpenAt(100, 100, 2206, true);
    const FloatRect f = Help().GetFrameRect();
    const FloatRect cross = Centre(Help().GetCrossRect());
    const FloatRect box = Centre(Help().GetBoxRect());
    EXPECT_TRUE(Help().OnMouseMove(int(cross.x), int(cross.y)));
    EXPECT_TRUE(Help().IsCrossHovered());
    EXPECT_FALSE(Help().OnMouseMove(int(box.x), int(box.y)));
    EXPECT_TRUE(Help().IsBoxHovered());
    EXPECT_FALSE(Help().IsCrossHovered());
    EXPECT_FALSE(Help().OnClick(int(f.x + 200), int(f.y + 120))) << "inside, on neither mark";
    EXPECT_TRUE(Help().IsShown());
    // The right and bottom edges lie outside.
    EXPECT_FALSE(Help().OnMouseMove(int(f.x + f.width), int(f.y + 10)));
    EXPECT_TRUE(Help().OnClick(int(cross.x), int(cross.y)));
    EXPECT_FALSE(Help().IsShown());
    EXPECT_FALSE(Help().OnClick(int(cross.x), int(cross.y))) << "a closed frame takes nothing";
}

TEST_F(HelpFrame, IsDrawnWithItsPointerAndMarksAndTheCrossInTheWindowClosesIt)
{
    Help().OpenAt(100, 100, 2206, true);
    Frame(3);
    const FloatRect f = Help().GetFrameRect();
    const FloatRect cross = Centre(Help().GetCrossRect());
    const FloatRect box = Centre(Help().GetBoxRect());
    const FloatRect pointer = Centre(Help().GetPointerRect());
    EXPECT_EQ(Pixel(f.x + 8, f.y + 8), Rgb(kFrameColour));
    EXPECT_EQ(Pixel(pointer.x, pointer.y), Rgb(kPointerColour));
    // The marks are drawn a shade darker until hovered; the pointer rests on the cross after the move.
    EXPECT_NEAR(int(Pixel(box.x, box.y) >> 8 & 0xFFu), 215, 2) << std::hex << Pixel(box.x, box.y);
    Send(msg::MouseMove, 0, At(int(cross.x), int(cross.y)));
    Frame();
    EXPECT_EQ(Pixel(cross.x, cross.y), Rgb(kCrossColour));
    Click(int(cross.x), int(cross.y));
    EXPECT_FALSE(Help().IsShown());
    EXPECT_NE(Pixel(f.x + 8, f.y + 8), Rgb(kFrameColour));
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
}

TEST_F(HelpFrame, APressOutsideClosesTheFrameAndStillReachesTheScene)
{
    Help().OpenAt(1200, 700, 2206, true);
    ASSERT_FALSE(Help().GetFrameRect().Contains(300, 300));
    Click(300, 300); // the key
    EXPECT_FALSE(Help().IsShown());
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);
}

TEST_F(HelpFrame, TheBoxTurnsTipsOffForEveryFrameAndAnUnseenFrameEatsNoPress)
{
    Help().OpenAt(100, 100, 2206, true);
    const FloatRect f = Help().GetFrameRect();
    const FloatRect box = Centre(Help().GetBoxRect());
    Click(int(box.x), int(box.y));
    EXPECT_FALSE(CHelpFrame::AreTipsOn());
    Frame();
    EXPECT_NE(Pixel(f.x + 8, f.y + 8), Rgb(kFrameColour)) << "a frame with tips off is not drawn";
    EXPECT_FALSE(Help().OnClick(int(f.x + 8), int(f.y + 8)));
    EXPECT_FALSE(Help().OnMouseMove(int(f.x + 8), int(f.y + 8)));
    // Over the key the press goes through to the scene, frame or not.
    Click(300, 300);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);

    CHelpFrame other;
    other.OpenAt(1000, 600, 2206, true);
    EXPECT_FALSE(other.IsShown()) << "no frame opens while tips are off";
}

// The scene-view stack's own tip over a miniscene: seen wherever it can be pressed, its box pressed
// on purpose only.
TEST_F(HelpFrame, TheMiniscenesTipIsDrawnWhileItTakesPressesAndNotAfter)
{
    CSceneViewStack& stack = m_Window->GetSceneStack();
    CHelpFrame& tip = stack.GetHelpFrame();
    ASSERT_TRUE(tip.IsShown());
    const FloatRect f = tip.GetFrameRect();
    const FloatRect box = Centre(tip.GetBoxRect());
    EXPECT_NE(Pixel(int(f.x + 8), int(f.y + 8)), Rgb(kFrameColour)) << "no miniscene, no tip";
    stack.OpenSceneByName(NameKey("drawer"));
    Frame(40);
    ASSERT_EQ(TopScene(), "drawer");
    EXPECT_EQ(Pixel(int(f.x + 8), int(f.y + 8)), Rgb(kFrameColour)) << "the tip that takes the press is seen";
    EXPECT_NEAR(int(Pixel(int(box.x), int(box.y)) >> 8 & 0xFFu), 215, 2) << "with its box";
    Click(int(box.x), int(box.y));
    EXPECT_FALSE(CHelpFrame::AreTipsOn());
    EXPECT_EQ(TopScene(), "drawer") << "the box took the press";
    EXPECT_NE(Pixel(int(f.x + 8), int(f.y + 8)), Rgb(kFrameColour)) << "tips off: neither drawn nor pressed";
}

TEST_F(HelpFrame, TheSavedRecordComesBackAndAShortOrBrokenOneIsHandled)
{
    Help().OpenAt(1000, 100, 2206, true);
    qe::CStateWriter writer;
    writer.Allocate(80);
    Help().SaveState(writer);
    const std::uint8_t* bytes = writer.GetData();
    ASSERT_EQ(writer.GetPosition(), 40u);

    CHelpFrame copy;
    qe::CStateReader reader(bytes, 40);
    ASSERT_TRUE(copy.LoadState(reader));
    EXPECT_TRUE(copy.IsShown());
    EXPECT_EQ(copy.GetTextId(), 2206);
    EXPECT_EQ(copy.GetFrameRect().x, Help().GetFrameRect().x);
    EXPECT_EQ(copy.GetFrameRect().width, kFrameW) << "the size comes from the image";
    EXPECT_EQ(copy.GetCrossRect().x, Help().GetCrossRect().x);
    EXPECT_EQ(copy.GetPointerAngle(), Help().GetPointerAngle());

    // A record with tips off turns them off for every frame; one with tips on turns them back on.
    CHelpFrame::SetTipsOn(false);
    Help().SaveState(writer);
    CHelpFrame::SetTipsOn(true);
    qe::CStateReader off(bytes + 40, 24);
    EXPECT_FALSE(copy.LoadState(off)) << "24 bytes are short";
    EXPECT_TRUE(CHelpFrame::AreTipsOn()) << "a short record changes nothing";

    // Floats that are no numbers, or places too far off for the whole pixels the frame is drawn
    // at, never place the frame.
    const float damaged[] = {std::numeric_limits<float>::quiet_NaN(), 2.5e26f, -3.0e38f};
    for (const float value : damaged)
    {
        qe::CStateWriter bad;
        bad.Allocate(40);
        bad.WriteInt(1);
        bad.WriteInt(1);
        for (int i = 0; i < 2; ++i)
            bad.WriteFloat(value);
        bad.WriteInt(-7);
        for (int i = 0; i < 5; ++i)
            bad.WriteFloat(value);
        qe::CStateReader badReader(bad.GetData(), 40);
        ASSERT_TRUE(copy.LoadState(badReader)) << value;
        EXPECT_EQ(copy.GetFrameRect().x, 0.0f) << value;
        EXPECT_EQ(copy.GetCrossRect().y, 16.0f) << value;
        EXPECT_TRUE(std::isfinite(copy.GetPointerAngle())) << value;
        copy.Update();
        EXPECT_TRUE(std::isfinite(copy.GetBobOffset())) << value;
    }
}
} // namespace
} // namespace hx::game::test
