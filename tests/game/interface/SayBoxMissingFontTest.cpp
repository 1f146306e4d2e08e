// A game whose fonts lack the portrait font: the say box tells the content author once, at its
// construction, and draws the portrait line in the small font.
#include "game/interface/SayBoxPanel.h"

#include "engine/platform/dialog/Dialog.h"
#include "tests/game/interface/HudWorld.h"

#include <gtest/gtest.h>

namespace hx::game
{
namespace
{
class SayBoxMissingFontTest : public test::HudRendererFixture
{
protected:
    static void SetUpTestSuite()
    {
        test::SetUpHudWorld({{"windows_window_replica", 8, 8, 0xFF3050A0u},
                             {"screens_game_hero_dialog", 16, 16, 0xFF20A040u},
                             {"personazhi_lena", 40, 30, 0xFFA03020u}},
                            {"font_24", "font_14"}, {{1, "Lena"}, {2, "Hi there"}});
    }
};

TEST_F(SayBoxMissingFontTest, TheMissingPortraitFontIsReportedAndTheSmallFontDrawsTheLine)
{
    if (IsSkipped())
        return;
    platform::TakeShownDialogs();
    CSayBoxPanel panel;
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error Say Pers");
    EXPECT_EQ(shown[0].text, "Font not found 'font_20'.");

    panel.ShowPortrait("lena", 1, 2);
    Frame([&](CRenderer& renderer) { panel.Render(renderer); });
    EXPECT_EQ(Count(0, 100, 1280, 800, 0xFFFFFFFFu), 8 * (7 * 6)) << "\"Hi there\" in block glyphs";
}
} // namespace
} // namespace hx::game
