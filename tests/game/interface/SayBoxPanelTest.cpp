// The say box drawn on a real GL device and read back: the band's layout at its two wrap widths,
// the placed text turned by its angle, the portrait line that only a press on the line dismisses,
// the press that clears the band and still reaches the scene, and the fonts that fall back.
#include "game/interface/SayBoxPanel.h"

#include "engine/platform/dialog/Dialog.h"
#include "tests/game/interface/HudWorld.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kBand = 0xFF3050A0u;
constexpr std::uint32_t kPortrait = 0xFFA03020u;
constexpr std::uint32_t kFrame = 0xFF20A040u;

constexpr int kOneWord = 1;
constexpr int kFiveLines = 2; // 85 words: five lines at 700, 58 pixels to the last glyph's bottom
constexpr int kSixLines = 3;  // 102 words: six lines at 700 (70 pixels), five at 900
constexpr int kName = 4;
constexpr int kLine = 5;
constexpr int kBoxText = 6;

std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "AAAA" : " AAAA";
    return text;
}

class SayBoxPanelTest : public test::HudRendererFixture
{
protected:
    static void SetUpTestSuite()
    {
        test::SetUpHudWorld({{"windows_window_replica", 8, 8, kBand},
                             {"screens_game_hero_dialog", 16, 16, kFrame},
                             {"personazhi_lena", 40, 30, kPortrait}},
                            {"font_24", "font_20", "font_14"},
                            {{kOneWord, "AAAA"},
                             {kFiveLines, Words(85)},
                             {kSixLines, Words(102)},
                             {kName, "Lena"},
                             {kLine, "Hi there"},
                             {kBoxText, "ABCDEFGH"}});
    }
    void SetUp() override
    {
        HudRendererFixture::SetUp();
        platform::TakeShownDialogs();
    }
    void Draw(CSayBoxPanel& panel)
    {
        Frame([&](CRenderer& renderer) { panel.Render(renderer); });
    }
};

TEST_F(SayBoxPanelTest, TheBandTextKeepsTheNarrowWidthBelowSeventyPixelsAndWidensFromThere)
{
    struct Case
    {
        int id;
        IntRect rect;
    } cases[] = {
        {kOneWord, {290, 2, 700, 10}},
        {kFiveLines, {290, 2, 700, 58}},
        {kSixLines, {190, 2, 900, 58}},
    };
    for (const Case& c : cases)
    {
        CSayBoxPanel panel;
        panel.SayText(c.id, 2500);
        const IntRect& rect = panel.GetSayTextRect();
        EXPECT_EQ(rect.x, c.rect.x) << c.id;
        EXPECT_EQ(rect.y, c.rect.y) << c.id;
        EXPECT_EQ(rect.width, c.rect.width) << c.id;
        EXPECT_EQ(rect.height, c.rect.height) << c.id;
        const FloatRect& band = panel.GetSayBandRect();
        EXPECT_EQ(band.x, 0.0f);
        EXPECT_EQ(band.width, 1280.0f);
        EXPECT_EQ(band.height, float(c.rect.height + 20)) << c.id;
        EXPECT_EQ(panel.GetSayTime(), 2500);
    }
}

TEST_F(SayBoxPanelTest, TheBandIsTiledAcrossTheTopWithTheTextCentredInIt)
{
    if (IsSkipped())
        return;
    CSayBoxPanel panel;
    panel.SayText(kOneWord, -1);
    Draw(panel);
    // The band covers {0, 0, 1280, 30}, the four blocks lie centred in the 700 wide text rect.
    EXPECT_EQ(At(0, 0), kBand);
    EXPECT_EQ(At(1279, 29), kBand);
    EXPECT_EQ(At(1279, 30), kBlack);
    const auto text = Find(0, 0, 1280, 100, kWhite);
    EXPECT_EQ(text.x0, 290 + (700 - 32) / 2);
    EXPECT_EQ(text.x1, 290 + (700 - 32) / 2 + 3 * 8 + 5);
    EXPECT_EQ(text.y0, 3);
    EXPECT_EQ(text.y1, 10);
}

TEST_F(SayBoxPanelTest, APressOnTheSceneClearsTheBandAndStillReachesTheScene)
{
    if (IsSkipped())
        return;
    CSayBoxPanel panel;
    panel.SayText(kOneWord, -1);
    EXPECT_FALSE(panel.OnMouseMove(600, 500));
    EXPECT_FALSE(panel.OnMouseDown(600, 500));
    EXPECT_TRUE(panel.GetSayText().empty());
    Draw(panel);
    EXPECT_EQ(Count(0, 0, 1280, 100, kBand), 0);
    EXPECT_EQ(Count(0, 0, 1280, 100, kWhite), 0);
}

TEST_F(SayBoxPanelTest, ThePortraitLineTakesEveryPressAndOnlyAPressOnTheLineDismissesIt)
{
    if (IsSkipped())
        return;
    CSayBoxPanel panel;
    panel.ShowPortrait("lena", kName, kLine);
    EXPECT_TRUE(panel.OnMouseMove(10, 700));
    Draw(panel);
    // The window over the top 100 rows, the portrait at its own size at (256, 3), the name in
    // yellow beside it, the line in white in its frame.
    EXPECT_EQ(At(5, 99), kBand);
    EXPECT_EQ(At(5, 100), kBlack);
    EXPECT_EQ(Count(256, 3, 296, 33, kPortrait), 40 * 30);
    const auto name = Find(300, 0, 1280, 100, kYellow);
    ASSERT_FALSE(name.Empty());
    EXPECT_EQ(name.x0, 256 + 40 + 25);
    // "Hi there": 8 characters of advance 8, the last block 6 wide; centred on (640 + 128, 320 + 53).
    const auto line = Find(0, 100, 1280, 800, kWhite);
    ASSERT_FALSE(line.Empty());
    const int width = 7 * 8 + 6;
    EXPECT_NEAR(line.x0, 768 - width / 2, 1);
    EXPECT_NEAR((line.y0 + line.y1) / 2, 373, 6);
    const auto frame = Find(0, 100, 1280, 800, kFrame);
    EXPECT_LT(frame.x0, line.x0 - 30);
    EXPECT_GT(frame.x1, line.x1 + 30);

    // A press off the line is swallowed and the portrait stays; so does a band text said meanwhile.
    panel.SayText(kOneWord, -1);
    EXPECT_TRUE(panel.OnMouseDown(10, 700));
    EXPECT_TRUE(panel.IsPortraitShown());
    EXPECT_FALSE(panel.GetSayText().empty());

    // Over the line it turns yellow; the press after that frame dismisses it.
    const int overX = (line.x0 + line.x1) / 2;
    const int overY = (line.y0 + line.y1) / 2;
    EXPECT_TRUE(panel.OnMouseMove(overX, overY));
    Draw(panel);
    EXPECT_EQ(Count(0, 100, 1280, 800, kWhite), 0);
    EXPECT_GT(Count(0, 100, 1280, 800, kYellow), 0);
    EXPECT_TRUE(panel.OnMouseDown(overX, overY));
    EXPECT_FALSE(panel.IsPortraitShown());
    EXPECT_FALSE(panel.OnMouseMove(overX, overY));
    EXPECT_FALSE(panel.GetSayText().empty()) << "the portrait's press does not clear the band";
}

TEST_F(SayBoxPanelTest, ThePlacedTextTurnsWithItsAngleAndWaitsBehindAPortrait)
{
    if (IsSkipped())
        return;
    struct Case
    {
        float angle;
        bool upright;
    } cases[] = {{0.0f, true}, {std::numbers::pi_v<float> / 2.0f, false}};
    for (const Case& c : cases)
    {
        CSayBoxPanel panel;
        panel.ShowBox(300, 600, 240, 100, "font_14", kBoxText, c.angle);
        Draw(panel);
        const auto text = Find(0, 0, 1280, 800, kWhite);
        ASSERT_FALSE(text.Empty()) << c.angle;
        const int w = text.x1 - text.x0 + 1;
        const int h = text.y1 - text.y0 + 1;
        if (c.upright)
        {
            EXPECT_EQ(w, 7 * 8 + 6);
            EXPECT_EQ(h, 8);
            // Centred by its advance (8 per character) in {195, 565, 200, 60}, at its top.
            EXPECT_EQ(text.x0, 195 + (200 - 8 * 8) / 2);
            EXPECT_EQ(text.y0, 566);
        }
        else
        {
            EXPECT_EQ(w, 8);
            EXPECT_EQ(h, 7 * 8 + 6);
        }
        EXPECT_GE(text.x0, 180);
        EXPECT_LE(text.x1, 420);

        panel.ShowPortrait("lena", kName, kLine);
        Draw(panel);
        EXPECT_EQ(Count(150, 450, 450, 750, kWhite), 0) << "only the portrait is drawn while it shows";
        panel.Close();
        EXPECT_FALSE(panel.IsBoxShown());
    }
}

TEST_F(SayBoxPanelTest, AMissingBoxFontIsReportedAndTheSmallFontTakesItsPlace)
{
    if (IsSkipped())
        return;
    CSayBoxPanel panel;
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
    panel.ShowBox(640, 400, 240, 100, "no_such_font", kBoxText, 0.0f);
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error SayBox");
    EXPECT_EQ(shown[0].text, "Font not found 'no_such_font'.");
    Draw(panel);
    EXPECT_EQ(Count(500, 300, 780, 500, kWhite), 8 * (6 * 8)) << "\"ABCDEFGH\" in block glyphs";
}

TEST_F(SayBoxPanelTest, ABandTextLongerThanItsRoomIsCutAtFiveHundredAndTwelveCharacters)
{
    CSayBoxPanel panel;
    const WString text(600, u'A');
    panel.SetText(text);
    EXPECT_EQ(panel.GetSayText(), WString(512, u'A'));
}
} // namespace
} // namespace hx::game
