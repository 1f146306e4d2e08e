// The interface's passing pictures over the sample game's first room, drawn through the game
// window and read back: the diary button's flash stays at its button, inside the side panel's
// frame; a portrait line keeps its picture inside its window across the top of the screen; a
// hint's glow fades out rather than stay on the room. Around each, the room shows as it does
// without the picture.
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/interface/HintButton.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hx::game::test
{
namespace
{
// The portrait line's name and words: the lamplighter's.
constexpr std::int32_t kLamplighterName = 5200;
constexpr std::int32_t kLamplighterLine = 412;

class InterfacePictures : public SampleGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

protected:
    CInterface& Hud() const { return Window()->GetInterface(); }

    // The window's pixels at the design points of a rectangle, every 4 pixels.
    std::vector<std::uint32_t> Sample(int left, int top, int right, int bottom) const
    {
        const DrawnFrame frame = DrawFrame();
        std::vector<std::uint32_t> pixels;
        for (int y = top; y < bottom; y += 4)
            for (int x = left; x < right; x += 4)
                pixels.push_back(frame.At(x, y));
        return pixels;
    }
    // How many of the samples differ.
    static int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int changed = std::abs(int(a.size()) - int(b.size()));
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            changed += a[i] != b[i] ? 1 : 0;
        return changed;
    }
    // The pointer on a bare spot at the top of the room, where nothing lights up.
    void PointerAway()
    {
        const platform::Point p = ToWindow(640, 4);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(p.x, p.y));
        Frames(5);
    }
};

TEST_F(InterfacePictures, TheDiaryFlashStaysAtItsButtonInsideTheSidePanel)
{
    PlayLevel(0);
    PointerAway();
    CSidePanel& side = Hud().GetSidePanel();
    ASSERT_FALSE(side.IsFlashing());
    const FloatRect frame = side.GetLeftBox();
    // Right of the side panel's frame, above the inventory strip, and above the frame.
    const int right = int(frame.x + frame.width) + 2;
    const int top = int(frame.y) - 2;
    const std::vector<std::uint32_t> beside = Sample(right, 480, 260, 744);
    const std::vector<std::uint32_t> above = Sample(0, 480, 260, top);
    side.Flash();
    for (const int frames : {20, 40, 90})
    {
        SCOPED_TRACE(frames);
        Frames(frames);
        ASSERT_TRUE(side.IsFlashingPage());
        EXPECT_EQ(Changed(Sample(right, 480, 260, 744), beside), 0)
            << "the flash reaches out right of the side panel";
        EXPECT_EQ(Changed(Sample(0, 480, 260, top), above), 0)
            << "the flash reaches out above the side panel";
    }
    EXPECT_TRUE(StepUntil([&] { return !side.IsFlashing(); }, 400)) << "the flash ends";
}

TEST_F(InterfacePictures, APortraitLineKeepsItsPictureInsideItsWindow)
{
    PlayLevel(0);
    PointerAway();
    // Below the window, left of the line's frame in the middle of the screen.
    const std::vector<std::uint32_t> room = Sample(200, 104, 440, 300);
    CSayBoxPanel& say = Hud().GetSayBox();
    say.ShowPortrait("zakluchenniy", kLamplighterName, kLamplighterLine);
    Frames(3);
    EXPECT_EQ(Changed(Sample(200, 104, 440, 300), room), 0) << "the portrait hangs below its window";
    ExpectReadable(Text(kLamplighterName), "the portrait line's name");

    // Its line, pointed at and pressed, closes it.
    const platform::Point line = ToWindow(768, 373);
    Send(platform::msg::MouseMove, 0, platform::MakeLParam(line.x, line.y));
    Frames(3);
    ScreenClick(768, 373);
    Frames(3);
    EXPECT_FALSE(say.IsPortraitShown()) << "a press on its line closes it";
    PointerAway();
}
TEST_F(InterfacePictures, AHintsGlowFadesOutRatherThanStayOnTheRoom)
{
    PlayLevel(0);
    PointerAway();
    CHintButton& button = Hud().GetHintButton();
    button.Reset();
    button.CancelHint();
    // The button's character, bottom right.
    ScreenClick(1190, 700);
    ASSERT_NE(button.GetTarget(), nullptr) << "the hint points at something of the room";
    PointerAway();
    // Long after its pulses, while the hint still points there.
    Frames(375);
    ASSERT_NE(button.GetTarget(), nullptr);
    const FloatPoint glow = button.GetTargetGlow().GetPosition();
    const int left = int(glow.x) - 60;
    const int top = int(glow.y) - 60;
    const std::vector<std::uint32_t> pointing = Sample(left, top, left + 120, top + 120);
    button.CancelHint();
    EXPECT_EQ(Changed(Sample(left, top, left + 120, top + 120), pointing), 0)
        << "the glow stays on the room at " << glow.x << ", " << glow.y;
    SettleScript();
}
} // namespace
} // namespace hx::game::test
