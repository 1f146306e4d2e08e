/*
 * Draws text through the real renderer on a hidden 64 x 64 window and checks the back buffer,
 * where it can against rectangles worked out by hand. SetUp() builds a chain held in memory: a
 * font declaration names an image, the image names a PNG, and the font manager turns them into
 * fonts that CTextRender draws with. Draws stay queued until Frame() flushes and reads them back;
 * Clear() starts a fresh frame between drawings. The draw observer and the fade are static state
 * of CTextRender, so the tests that set them put them back before they end.
 */
#include "engine/core/MessageBox.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/SuiteRendererFixture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/font/FontBaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hx::graphics
{
namespace
{

// Colours are 0xAARRGGBB, the form in which the back buffer is read back, so they compare directly
// with its pixels.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct Fill
{
    int x;
    int y;
    int w;
    int h;
    std::uint32_t color;
};

// Real drawing through the renderer on the GL device, read back from the back buffer. The block
// font makes every glyph a 6 x 8 white block one pixel below its line's top.
class TextDrawTest : public test::SuiteRendererFixture
{
protected:
    void SetUp() override
    {
        // A skip here ends SetUp() before a frame is begun. TearDown() still runs, which is why it
        // asks m_InFrame before ending one.
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        m_Files.Add("fonts/block.png", test::EncodePng(64, 64, test::BlockFontPixels(), 6));
        m_Files.Add("fonts/block.xml", Bytes(test::BlockFontXml()));
        // The block font with a "?" of its own.
        std::string question = test::BlockFontXml();
        // The added glyph is a 6 x 8 block like the letters, from 56,56 up to but not including
        // 62,64, with the same advance of 8. A missing character drawn with it therefore looks
        // just like a known letter.
        question.insert(question.find("</Font>"),
                        "<Char Code=\"?\" Width=\"8\" TopOffset=\"1\" Rect=\"56 56 62 64\"/>\n");
        m_Files.Add("fonts/question.xml", Bytes(question));
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces>"
            "<surface path=\"fonts/block.png\"/></surfaces><group id=\"fonts\">"
            "<image id=\"block_tex\" path=\"fonts/block.png\"/></group></resources>";
        ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, resources.data(), resources.size(), "resources.xml"));
        m_Textures.SetDevice(CRenderDevice::Instance().GetDevice());
        m_Textures.SetFileSource(&m_Files);
        m_Textures.CreateTextureInfo(m_Table);
        // All three fonts share one texture. The green font's colour is 0xFF00FF00 written as a
        // signed number, -16711936, so it matches kGreen.
        const std::string fonts =
            "<?xml version=\"1.0\"?><fonts>"
            "<font id=\"block\" image=\"block_tex\" file=\"fonts/block.xml\"/>"
            "<font id=\"green\" image=\"block_tex\" file=\"fonts/block.xml\" color=\"-16711936\"/>"
            "<font id=\"question\" image=\"block_tex\" file=\"fonts/question.xml\"/>"
            "</fonts>";
        ASSERT_TRUE(m_Set.Parse(fonts.data(), fonts.size()));
        m_Fonts = std::make_unique<core::CFontManager>(m_Textures, m_Files);
        m_Fonts->LoadAll(m_Set, nullptr);
        ASSERT_NE(m_Fonts->FindFont("block"), nullptr);
        ASSERT_TRUE(s_Renderer->BeginFrame());
        m_InFrame = true;
    }

    void TearDown() override
    {
        if (m_InFrame)
            s_Renderer->EndFrame();
        // The font manager was built on the texture manager, so it goes first, while the textures
        // still exist.
        m_Fonts.reset();
        m_Textures.ReleaseAllTextures();
    }

    void Clear()
    {
        // A new frame begins black, which is the ground Expected() starts from. Within one frame
        // the back buffer keeps earlier draws, so a case that skipped this would see the glyphs of
        // the one before.
        s_Renderer->EndFrame();
        m_InFrame = s_Renderer->BeginFrame();
        ASSERT_TRUE(m_InFrame);
    }

    // Paints the fills in list order onto a black screen, so a later one covers an earlier one: a
    // background has to be listed before the glyph on it. Fills must lie within the 64 x 64
    // screen, as the pixel index is computed straight from them.
    static std::vector<std::uint32_t> Expected(const std::vector<Fill>& fills)
    {
        std::vector<std::uint32_t> pixels(std::size_t(kScreen) * kScreen, kBlack);
        for (const Fill& f : fills)
            for (int y = f.y; y < f.y + f.h; ++y)
                for (int x = f.x; x < f.x + f.w; ++x)
                    pixels[std::size_t(y) * kScreen + x] = f.color;
        return pixels;
    }

    bool m_InFrame = false;
    test::CMemoryFiles m_Files;
    CResourcesTable m_Table;
    CTextureManager m_Textures;
    CDeclarationSet m_Set;
    std::unique_ptr<core::CFontManager> m_Fonts;
    CTextRender m_Text;
};

TEST_F(TextDrawTest, AlignmentWrapJustifyLinesAndSelectionDrawTheExpectedPixels)
{
    const Color16 none{0, 0, 0, 0};
    const Color16 red{255, 0, 0, 255};
    const Color16 green{0, 255, 0, 255};
    const Color16 blue{0, 0, 255, 255};
    // Each case is one call of RenderText() and the full frame it must leave. Letters advance by 8
    // and lines are 10 high with a step of 12, so "AB" is 16 wide.
    struct Case
    {
        const char* name;
        const char* font;
        std::u16string text;
        // Given as x, y, width and height. In {4, 4, 40, 30} right-aligned "AB" starts at 4 + 40 -
        // 16 = 28, and centred at 4 + (40 - 16) / 2 = 16.
        IntRect box;
        // Word wrap breaks "AB CD" in a box 24 wide because the whole text needs 40. Justify
        // spreads 60 - 40 = 20 spare pixels over two gaps, so B moves from 18 to 28 and C from 34
        // to 54.
        std::uint32_t flags;
        // A colour with alpha 0 draws no background. A visible one fills only the line's own width
        // and height: "AB" gets 16 x 10 at y 4, the next line starts at 16, and rows 14 and 15
        // between them stay black.
        Color16 lineBackground;
        Color16 selectionBackground;
        // Both ends belong to the selection, so 1 and 1 select just the second letter, and -1 for
        // both selects nothing. The selection background fills the whole 8 x 10 cell and the glyph
        // is drawn over it.
        std::int32_t selectionStart;
        std::int32_t selectionEnd;
        std::vector<Fill> expected;
    } cases[] = {
        {"left top",
         "block",
         u"AB",
         {4, 4, 40, 30},
         0,
         none,
         none,
         -1,
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}}},
        // One trimmed line of height 10: (30 - 10) / 2 = 10 down, and the glyphs rise by 2.
        {"centre middle",
         "block",
         u"AB",
         {4, 4, 40, 30},
         kTextCenter | kTextVCenter,
         none,
         none,
         -1,
         -1,
         {{16, 13, 6, 8, kWhite}, {24, 13, 6, 8, kWhite}}},
        {"right bottom",
         "block",
         u"AB",
         {4, 4, 40, 30},
         kTextRight | kTextBottom,
         none,
         none,
         -1,
         -1,
         {{28, 23, 6, 8, kWhite}, {36, 23, 6, 8, kWhite}}},
        {"word wrap",
         "block",
         u"AB CD",
         {4, 4, 24, 40},
         kTextWordWrap,
         none,
         none,
         -1,
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}, {4, 17, 6, 8, kWhite}, {12, 17, 6, 8, kWhite}}},
        // Spare width 20 shared by the two gaps.
        {"justify",
         "block",
         u"A B C",
         {2, 4, 60, 20},
         kTextJustify,
         none,
         none,
         -1,
         -1,
         {{2, 5, 6, 8, kWhite}, {28, 5, 6, 8, kWhite}, {54, 5, 6, 8, kWhite}}},
        // Pixel height 10 + 4 below the line top.
        {"underline",
         "block",
         u"AB",
         {4, 4, 40, 30},
         kTextUnderline,
         none,
         none,
         -1,
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}, {4, 18, 16, 1, kWhite}}},
        // Half the baseline plus the descent below the line top.
        {"strikethrough",
         "block",
         u"AB",
         {4, 4, 40, 30},
         kTextStrikethrough,
         none,
         none,
         -1,
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}, {4, 10, 16, 1, kWhite}}},
        {"selection",
         "block",
         u"AB",
         {4, 4, 40, 30},
         0,
         none,
         red,
         1,
         1,
         {{4, 5, 6, 8, kWhite}, {12, 4, 8, 10, kRed}, {12, 5, 6, 8, kGreen}}},
        {"line background",
         "block",
         u"AB\nA",
         {4, 4, 40, 30},
         0,
         blue,
         none,
         -1,
         -1,
         {{4, 4, 16, 10, kBlue},
          {4, 5, 6, 8, kWhite},
          {12, 5, 6, 8, kWhite},
          {4, 16, 8, 10, kBlue},
          {4, 17, 6, 8, kWhite}}},
        {"font colour", "green", u"A", {4, 4, 40, 30}, 0, none, none, -1, -1, {{4, 5, 6, 8, kGreen}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        const CFont* font = m_Fonts->FindFont(c.font);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), *font, c.text.c_str(), c.box,
                                      c.flags, 0, Color16{}, c.lineBackground, green, c.selectionBackground,
                                      c.selectionStart, c.selectionEnd));
        const std::vector<std::uint32_t> frame = Frame();
        const std::vector<std::uint32_t> want = Expected(c.expected);
        // Stops after five wrong pixels per case, since a single glyph shifted sideways by one
        // pixel would already report 16.
        int wrong = 0;
        for (int y = 0; y < kScreen && wrong < 5; ++y)
        {
            for (int x = 0; x < kScreen && wrong < 5; ++x)
            {
                const std::uint32_t got = frame[std::size_t(y) * kScreen + x];
                const std::uint32_t expect = want[std::size_t(y) * kScreen + x];
                if (got != expect)
                {
                    ++wrong;
                    // The coordinates are printed before std::hex takes effect, so they stay
                    // decimal while both colours come out in hex.
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << ", expected "
                                  << expect;
                }
            }
        }
    }
}

TEST_F(TextDrawTest, RefusedFlagsDrawNothingAndContextColourTintsTheText)
{
    const Color16 none{0, 0, 0, 0};
    const CFont& font = *m_Fonts->FindFont("block");
    // Centre and right contradict each other, so the call is refused as a whole instead of one of
    // them winning.
    EXPECT_FALSE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"AB", {4, 4, 40, 30},
                                   kTextCenter | kTextRight, 0, Color16{}, none, Color16{}, none, -1, -1));
    EXPECT_EQ(Frame(), Expected({}));

    s_Renderer->PushColor();
    // The context colour multiplies the glyph's own: white times blue is blue.
    s_Renderer->SetColor(Color16{0, 0, 255, 255});
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    // The colour is popped before Frame() flushes, so it must already be fixed when RenderText()
    // returns.
    s_Renderer->PopColor();
    EXPECT_EQ(Frame(), Expected({{4, 5, 6, 8, kBlue}}));
}

// What a check of the screen's texts relies on: every draw is seen with its text, its colour as
// drawn and where its glyphs land, and a draw the observer holds back leaves the frame untouched.
TEST_F(TextDrawTest, TheDrawObserverSeesEveryTextWhereItLandsAndCanHoldItBackOrRecolourIt)
{
    const Color16 none{0, 0, 0, 0};
    const CFont& font = *m_Fonts->FindFont("block");
    std::vector<DrawnText> seen;
    // The text comes as a pointer and a length, so it is copied inside the callback and the later
    // checks do not depend on how long the pointer stays valid.
    std::vector<std::u16string> texts;
    bool draw = false;
    // The lambda refers to local variables while the observer is static, so it has to be removed
    // before the test returns. Since draw is captured by reference, changing it later changes what
    // the installed observer answers.
    CTextRender::SetDrawObserver(
        [&](const DrawnText& drawn)
        {
            seen.push_back(drawn);
            texts.emplace_back(drawn.text, std::size_t(drawn.length));
            return draw;
        });
    s_Renderer->PushColor();
    s_Renderer->SetColor(Color16{0, 0, 255, 255});
    // A held-back draw still returns true, unlike one refused for its flags.
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    s_Renderer->PopColor();
    EXPECT_EQ(Frame(), Expected({})) << "held back";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(texts[0], u"A");
    EXPECT_EQ(seen[0].color, 0xFF0000FFu) << "the colour as drawn, tinted by the context";
    // The glyph's cell (in pixel edges, which lie half a pixel before the centres) holds its
    // pixels {4, 5, 6, 8} and stays near them.
    EXPECT_LE(seen[0].left, 3.5f);
    EXPECT_LE(seen[0].top, 4.5f);
    EXPECT_GE(seen[0].right, 9.5f);
    EXPECT_GE(seen[0].bottom, 12.5f);
    EXPECT_LT(seen[0].right - seen[0].left, 20.0f);
    EXPECT_LT(seen[0].bottom - seen[0].top, 20.0f);

    // A text without a glyph to draw: seen, with nothing landing.
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u" ", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(texts[1], u" ");
    // An empty rectangle has its left edge at or beyond its right one, which is how an observer
    // can tell that nothing landed.
    EXPECT_GE(seen[1].left, seen[1].right) << "no glyph drawn";

    draw = true;
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    CTextRender::SetDrawObserver(nullptr);
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {24, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    // Three calls so far: the held-back text, the space and the drawn one. The fourth text came
    // after the removal.
    EXPECT_EQ(seen.size(), 3u) << "a removed observer sees nothing";
    EXPECT_EQ(Frame(), Expected({{4, 5, 6, 8, kWhite}, {24, 5, 6, 8, kWhite}}));

    // An observer that changes the colour has the glyphs drawn in it; the next text is its own again.
    bool recolour = true;
    // Taking the text by non-const reference is what lets an observer change it; the glyphs are
    // drawn in the colour left there.
    CTextRender::SetDrawObserver(
        [&](DrawnText& drawn)
        {
            if (recolour)
                drawn.color = 0xFF0000FFu;
            // Only the first call recolours, so the second text proves that the change does not
            // carry over.
            recolour = false;
            return true;
        });
    // No new frame was begun, so this blue glyph lands on the white one already there and must
    // cover it fully.
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {24, 4, 40, 30}, 0, 0,
                                  Color16{}, none, Color16{}, none, -1, -1));
    CTextRender::SetDrawObserver(nullptr);
    EXPECT_EQ(Frame(), Expected({{4, 5, 6, 8, kBlue}, {24, 5, 6, 8, kWhite}}));

    // A text selected whole is seen in the colour its glyphs are drawn in, the selected one; a text
    // selected in part in its own. Each names the font it is drawn in.
    Clear();
    seen.clear();
    CTextRender::SetDrawObserver(
        [&](const DrawnText& drawn)
        {
            seen.push_back(drawn);
            return true;
        });
    const Color16 green{0, 255, 0, 255};
    // Selection 0 to 1 covers both letters, so the reported colour is the selected one. The call
    // below selects only B and reports the text's own white, although B is drawn green.
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"AB", {4, 4, 40, 30}, 0, 0,
                                  Color16{}, none, green, none, 0, 1));
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"AB", {24, 4, 40, 30}, 0, 0,
                                  Color16{}, none, green, none, 1, 1));
    CTextRender::SetDrawObserver(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].color, 0xFF00FF00u);
    EXPECT_EQ(seen[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(seen[0].font, &font);
    EXPECT_EQ(seen[1].font, &font);
    EXPECT_EQ(Frame(), Expected({{4, 5, 6, 8, kGreen}, {12, 5, 6, 8, kGreen}, {24, 5, 6, 8, kWhite},
                                 {32, 5, 6, 8, kGreen}}));
}

// A shaded backdrop fades its texts: the fade scales every text's alpha as it is drawn and seen, at
// zero nothing is drawn or seen, and back at full the texts draw as given.
TEST_F(TextDrawTest, AFadeScalesTheTextsAlphaAndAtZeroDrawsAndShowsNothing)
{
    const Color16 none{0, 0, 0, 0};
    const CFont& font = *m_Fonts->FindFont("block");
    std::vector<DrawnText> seen;
    CTextRender::SetDrawObserver(
        [&](const DrawnText& drawn)
        {
            seen.push_back(drawn);
            return true;
        });
    const auto draw = [&](int x)
    {
        return m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), font, u"A", {x, 4, 40, 30}, 0, 0,
                                 Color16{}, none, Color16{}, none, -1, -1);
    };

    // Zero is a case of its own: the call succeeds, but the observer is not asked and nothing
    // reaches the screen.
    CTextRender::SetFade(0);
    EXPECT_TRUE(draw(4)) << "a faded-out text is no refused one";
    EXPECT_TRUE(seen.empty()) << "nor is it seen";
    EXPECT_EQ(Frame(), Expected({}));

    // 255 * 128 / 255 = 128, so the white 0xFFFFFFFF is seen as 0x80FFFFFF.
    CTextRender::SetFade(128);
    ASSERT_TRUE(draw(4));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].color, 0x80FFFFFFu) << "white at half its alpha";
    const std::vector<std::uint32_t> half = Frame();
    // Pixel 4,5 is the glyph's top left one. White at alpha 128 over black gives about 128 in each
    // colour channel; the tolerance of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(int(half[std::size_t(5) * kScreen + 4] & 0xFFu), 128, 2) << "blended at that alpha";

    // Values outside the range are clamped, not wrapped: 300 becomes 255, where keeping the low
    // byte would give 44.
    CTextRender::SetFade(300);
    EXPECT_EQ(CTextRender::GetFade(), 255) << "kept within 0..255";
    CTextRender::SetFade(-5);
    EXPECT_EQ(CTextRender::GetFade(), 0);
    // The fade is static, so it goes back to full here for the tests that follow as well.
    CTextRender::SetFade(255);
    Clear();
    ASSERT_TRUE(draw(24));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].color, kWhite);
    EXPECT_EQ(Frame(), Expected({{24, 5, 6, 8, kWhite}}));
    CTextRender::SetDrawObserver(nullptr);
}

// A name never shows as nothing, whatever the font holds. The block font has neither a replacement
// character nor "?": a character it lacks draws its box, a 4 x 6 frame one pixel into a cell 6
// wide, two pixels below the line's top, in the text's colour; a font with "?" draws that. Known
// glyphs draw where and as they did, and the text measures as it draws.
TEST_F(TextDrawTest, CharactersTheFontLacksDrawAReplacementAndKnownGlyphsStayAsTheyWere)
{
    const Color16 none{0, 0, 0, 0};
    const Color16 green{0, 255, 0, 255};
    // Builds the outline of each replacement box from four strips: rows 6 and 11 across, and
    // columns x and x + 3 for the four rows between. Each left value is one pixel into its cell,
    // so a cell at 4 gives 5. The list passed in is taken by value and extended, so glyph fills
    // can be combined with boxes.
    const auto boxes =
        [](std::initializer_list<int> lefts, std::vector<Fill> more, std::uint32_t color = kWhite)
    {
        for (const int x : lefts)
        {
            more.push_back({x, 6, 4, 1, color});
            more.push_back({x, 11, 4, 1, color});
            more.push_back({x, 7, 1, 4, color});
            more.push_back({x + 3, 7, 1, 4, color});
        }
        return more;
    };
    struct Case
    {
        const char* name;
        const char* font;
        std::u16string text;
        std::int32_t selection; // the one selected character, -1 for none
        std::vector<Fill> expected;
        // The width shows how characters are counted: an emoji is two UTF-16 units but one box, so
        // "A", emoji, "B" is 8 + 6 + 8 = 22, while joiners and a carriage return add 0.
        std::int32_t width;
    } cases[] = {
        {"known glyphs", "block", u"AB", -1, {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}}, 16},
        {"a Hebrew name", "block", u"\u05E9\u05DC\u05D5\u05DD", -1, boxes({5, 11, 17, 23}, {}), 24},
        {"one emoji", "block", u"\U0001F600", -1, boxes({5}, {}), 6},
        {"an emoji between letters", "block", u"A\U0001F600B", -1,
         boxes({13}, {{4, 5, 6, 8, kWhite}, {18, 5, 6, 8, kWhite}}), 22},
        {"joiners and a carriage return take no room",
         "block",
         u"A\u200D\rB\uFE0F",
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}},
         16},
        {"a no-break space is a space",
         "block",
         u"A\u00A0B",
         -1,
         {{4, 5, 6, 8, kWhite}, {20, 5, 6, 8, kWhite}},
         24},
        {"the font's colour", "green", u"\u05D0", -1, boxes({5}, {}, kGreen), 6},
        {"selected", "block", u"A\u05D0", 1, boxes({13}, {{4, 5, 6, 8, kWhite}}, kGreen), 14},
        {"the font's own question mark",
         "question",
         u"\u05D0\U0001F600",
         -1,
         {{4, 5, 6, 8, kWhite}, {12, 5, 6, 8, kWhite}},
         16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        const CFont* font = m_Fonts->FindFont(c.font);
        ASSERT_NE(font, nullptr);
        const IntRect box{4, 4, 56, 30};
        ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), *font, c.text.c_str(), box, 0, 0,
                                      Color16{}, none, green, none, c.selection, c.selection));
        EXPECT_EQ(Frame(), Expected(c.expected));
        TextSize size;
        // Drawing, measuring and the font's own width must treat replacements alike, or aligned
        // and wrapped text would be placed by a width it does not have.
        ASSERT_TRUE(m_Text.MeasureText(*font, c.text.c_str(), box, 0, 0, size));
        EXPECT_EQ(size.w, c.width);
        EXPECT_EQ(font->GetTextWidth(c.text), std::uint32_t(c.width));
    }

    // The observer sees the box where it lands, and holding the draw back leaves the frame black.
    Clear();
    std::vector<DrawnText> seen;
    CTextRender::SetDrawObserver(
        [&](const DrawnText& drawn)
        {
            seen.push_back(drawn);
            return false;
        });
    ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), *m_Fonts->FindFont("block"),
                                  u"\u05D0", {4, 4, 40, 30}, 0, 0, Color16{}, none, Color16{}, none, -1, -1));
    CTextRender::SetDrawObserver(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LE(seen[0].left, 4.5f);
    EXPECT_GE(seen[0].right, 8.5f);
    EXPECT_LE(seen[0].top, 5.5f);
    EXPECT_GE(seen[0].bottom, 11.5f);
    EXPECT_EQ(Frame(), Expected({}));
}

TEST_F(TextDrawTest, LatinAndCyrillicStringsDrawThroughABakedFont)
{
    const std::string strings =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>"
        "<string id=\"1\">Hello</string><string id=\"2\">\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"
        "\xD0\xB5\xD1\x82</string></strings>";
    CStringTable table;
    std::vector<unsigned char> image;
    // The table is filled from memory here, without its files. UseImage() is told the UTF-16 magic
    // because that is what the XML builder writes.
    ASSERT_TRUE(CStringTable::BuildImageFromXml(strings.data(), strings.size(), image));
    ASSERT_TRUE(table.UseImage(image, CStringTable::kUtf16Magic));
    const std::u16string latin = table.GetString(1);
    const std::u16string cyrillic = table.GetString(2);
    ASSERT_EQ(cyrillic, u"\u041F\u0440\u0438\u0432\u0435\u0442");

    tools::FontBakeRequest request;
    request.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    request.pixelSize = 12;
    // Only the letters that occur are baked. Repeated ones, such as the l in "Hello", are passed
    // on as they come.
    for (char16_t c : latin + cyrillic)
        request.codes.push_back(std::uint16_t(c));
    tools::BakedFont baked;
    std::string error;
    ASSERT_TRUE(tools::BakeFont(request, baked, error)) << error;
    ASSERT_TRUE(tools::WritePng("dejavu.png", baked.width, baked.height, baked.pixels, error)) << error;
    m_Files.Add("fonts/dejavu.png", test::ReadBytes("dejavu.png"));
    m_Files.Add("fonts/dejavu.xml", Bytes(baked.descriptionXml));
    const std::string resources = "<?xml version=\"1.0\"?>\n<resources><surfaces>"
                                  "<surface path=\"fonts/dejavu.png\"/></surfaces><group id=\"fonts\">"
                                  "<image id=\"dejavu_tex\" path=\"fonts/dejavu.png\"/></group></resources>";
    CResourcesTable resourcesTable;
    ASSERT_TRUE(
        resourcesTable.BuildFromXmlText(m_Files, resources.data(), resources.size(), "resources.xml"));
    CTextureManager textures;
    textures.SetDevice(CRenderDevice::Instance().GetDevice());
    textures.SetFileSource(&m_Files);
    textures.CreateTextureInfo(resourcesTable);
    CDeclarationSet set;
    const std::string fonts = "<?xml version=\"1.0\"?><fonts><font id=\"dejavu\" image=\"dejavu_tex\" "
                              "file=\"fonts/dejavu.xml\"/></fonts>";
    ASSERT_TRUE(set.Parse(fonts.data(), fonts.size()));
    {
        // The inner scope destroys the font manager before the textures it uses are released
        // below, the same order as in TearDown().
        core::CFontManager manager(textures, m_Files);
        manager.LoadAll(set, nullptr);
        const CFont* font = manager.FindFont("dejavu");
        ASSERT_NE(font, nullptr);

        const std::u16string* texts[2] = {&latin, &cyrillic};
        for (int row = 0; row < 2; ++row)
        {
            const std::u16string& text = *texts[row];
            const IntRect box{2, 4 + row * 24, 60, 20};
            // Without this check a missing letter would draw its replacement box, light some
            // pixels and pass the test below.
            for (char16_t c : text)
                ASSERT_NE(font->FindGlyph(c), nullptr) << int(c);
            ASSERT_TRUE(m_Text.RenderText(*s_Renderer, s_Renderer->GetContext(), *font, text.c_str(), box, 0,
                                          0, Color16{}, Color16{0, 0, 0, 0}, Color16{}, Color16{0, 0, 0, 0},
                                          -1, -1));
        }
        const std::vector<std::uint32_t> frame = Frame();
        // Alpha is masked off, so a pixel counts as soon as it is not black, faint antialiased
        // edges included.
        auto lit = [&](int x, int y) { return (frame[std::size_t(y) * kScreen + x] & 0xFFFFFF) != 0; };
        for (int row = 0; row < 2; ++row)
        {
            const std::u16string& text = *texts[row];
            const IntRect box{2, 4 + row * 24, 60, 20};
            TextSize size;
            ASSERT_TRUE(m_Text.MeasureText(*font, text.c_str(), box, 0, 0, size));
            ASSERT_LE(box.x + size.w, kScreen);
            // Every letter lights pixels inside its own cell.
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                IntRect cell;
                ASSERT_TRUE(m_Text.GetCharPosition(*font, text.c_str(), box, 0, 0, std::int32_t(i), cell));
                bool any = false;
                // The search reaches left of the cell by the font's left padding, clamped to 0 so
                // that the index stays on the screen, and ends at the first lit pixel.
                for (int y = cell.y; y < cell.y + cell.height && !any; ++y)
                    for (int x = std::max(0, cell.x - font->GetPaddingLeft());
                         x < cell.x + cell.width && !any; ++x)
                        any = lit(x, y);
                EXPECT_TRUE(any) << "row " << row << " character " << i;
            }
            // Nothing beyond the measured text.
            for (int y = box.y; y < box.y + 20; ++y)
                for (int x = box.x + size.w + 1; x < kScreen; ++x)
                    EXPECT_FALSE(lit(x, y)) << "row " << row << " at " << x << "," << y;
        }
    }
    textures.ReleaseAllTextures();
}

} // namespace
} // namespace hx::graphics
