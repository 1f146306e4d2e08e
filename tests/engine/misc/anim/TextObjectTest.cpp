/*
 * Checks how a text object fits its box, quad and key points to its text while it loads a
 * declaration. The declarations come from small XML clips that are parsed, built into an image and
 * adopted by the shared clip library, which the fixture empties after each test. The font has to
 * be set before Load, because the fitting happens there; without one the declared box stays. The
 * last test looks at how the text flags turn into renderer flags.
 */
#include "engine/misc/anim/TextObject.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Font.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"

#include <gtest/gtest.h>

namespace hx::misc::anim
{
namespace
{
// Glyphs advance 8 units; lines are 10 high, 12 apart.
class TextObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Image = hx::test::BlockFontImage();
        ASSERT_FALSE(m_Image.empty());
        // The table is read in place from m_Image. That member is declared before m_Font and so
        // destroyed after it, which keeps any pointer into the bytes good for as long as the font
        // lives.
        m_Font.UseTable(reinterpret_cast<const graphics::FontImageHeader*>(m_Image.data()));
    }
    // The library is one instance for the whole program, and the tests here reuse the clip id "c",
    // so one test's clip must not stay for the next.
    void TearDown() override { CClipLibrary::Instance().Clear(); }

    // A text object declared with a 100 x 20 box on a quad of the same size around (200, 100), and
    // one key point with that quad.
    const ObjectDeclaration& Declare(std::uint32_t flags, const char* text)
    {
        // The key point repeats the position and quad of the object itself, so a test can see
        // whether both were changed alike. The py list holds x, y pairs from the top left corner,
        // going round by the top right.
        const std::string xml =
            test::ClipXml("<Clip id=\"c\"><text id=\"t\" vis=\"true\" ft=\"none\" tx_fl=\"" +
                          std::to_string(flags) + "\" tx=\"" + text +
                          "\" bnd=\"0 0 100 20\" p=\"200 100\" py=\"-50 -10 50 -10 50 10 -50 10\">"
                          "<kp t=\"0\" p=\"200 100\" py=\"-50 -10 50 -10 50 10 -50 10\"/></text></Clip>");
        ClipsLoader loader;
        EXPECT_TRUE(loader.LoadText(xml.data(), xml.size(), "text.xml"));
        EXPECT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
        // The reference leads into the library's clip, so use it only before TearDown clears the
        // library.
        return *CClipLibrary::Instance().FindClip("c")->FirstObject();
    }

    struct NoPaths : CClipObject::LoadPathHelper
    {
        CPathObject* FindPath(const FixedString&) override { return nullptr; }
    } m_Paths;
    std::vector<std::uint8_t> m_Image;
    graphics::CFont m_Font;
};

TEST_F(TextObjectTest, ALongerTextWidensTheQuadAndTheKeysAboutTheCentre)
{
    // The wrap bit 0x1000 is not among these flags, so the box must widen: fifteen letters at 8
    // units come to about 120, against the declared 100.
    const ObjectDeclaration& d = Declare(0x1 | 0x80 | 0x400, "ABCDEFGHIJKLMNO");
    CTextObject text;
    text.SetFont(&m_Font);
    text.Load(d, m_Paths);
    const float width = float(m_Font.GetTextWidth(u"ABCDEFGHIJKLMNO"));
    // Guards the test's own premise: a text that fitted into 100 units would leave nothing to
    // widen.
    ASSERT_GT(width, 100.0f);
    EXPECT_FLOAT_EQ(text.GetBox().width, width);
    EXPECT_FLOAT_EQ(text.GetBox().height, 20.0f) << "the declared height holds";
    float quad[8];
    text.GetQuad(quad);
    // Entries 0 and 2 are the left and right x of the top edge, relative to the position. A width
    // of 120 gives -60 and 60, and with the position still at 200 the text has grown equally to
    // both sides.
    EXPECT_NEAR(quad[0], -width / 2, 1e-3f);
    EXPECT_NEAR(quad[2], width / 2, 1e-3f);
    EXPECT_NEAR(quad[1], -10.0f, 1e-3f);
    EXPECT_NEAR(text.GetPosition().x, 200.0f, 1e-3f);
    const KeyPoint& key = text.GetKeys()[0];
    EXPECT_NE(&key, &d.Keys()[0]) << "the keys were copied before they changed";
    EXPECT_NEAR(key.py[0], -width / 2, 1e-3f);
    EXPECT_NEAR(key.py[2], width / 2, 1e-3f);
    EXPECT_FLOAT_EQ(d.Keys()[0].py[0], -50.0f) << "the declaration is never written";
}

TEST_F(TextObjectTest, WrappedTextKeepsItsWidthAndGrowsDown)
{
    // With 0x1000 set the text wraps: a 100 wide box holds twelve letters of 8 units, so fifteen
    // need a second line, and two lines (12 + 10 = 22) pass the declared height of 20.
    const ObjectDeclaration& d = Declare(0x1000 | 0x1 | 0x40 | 0x200, "ABCDEFGHIJKLMNO");
    CTextObject text;
    text.SetFont(&m_Font);
    text.Load(d, m_Paths);
    EXPECT_FLOAT_EQ(text.GetBox().width, 100.0f);
    EXPECT_GT(text.GetBox().height, 20.0f);
    float quad[8];
    text.GetQuad(quad);
    // The declared top is 100 - 10 = 90. The sum is compared because the quad is relative to the
    // position, and growing downwards may shift both.
    EXPECT_NEAR(text.GetPosition().y + quad[1], 90.0f, 1e-3f) << "the top edge is kept";
    EXPECT_NEAR(quad[5] - quad[1], text.GetBox().height, 1e-3f);
}

TEST_F(TextObjectTest, WithoutAFontTheBoxStaysAsDeclared)
{
    // The same text would be too wide for the box if it were measured; with no font there is
    // nothing to measure it with.
    const ObjectDeclaration& d = Declare(CTextObject::kDefaultFlags, "ABCDEFGHIJKLMNO");
    CTextObject text;
    text.Load(d, m_Paths);
    EXPECT_EQ(text.GetFont(), nullptr);
    EXPECT_FLOAT_EQ(text.GetBox().width, 100.0f);
    EXPECT_EQ(text.GetText(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(text.GetKeys(), d.Keys());
}

TEST_F(TextObjectTest, AnEmptyWrappedTextKeepsTheDeclaredSizeAtTheOrigin)
{
    const std::string xml =
        test::ClipXml(R"(<Clip id="c"><text id="t" vis="true" tx_fl="4096" bnd="7 9 100 20"/></Clip>)");
    ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "text.xml"));
    ASSERT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
    CTextObject text;
    text.SetFont(&m_Font);
    text.Load(*CClipLibrary::Instance().FindClip("c")->FirstObject(), m_Paths);
    EXPECT_EQ(text.GetBox().x, 0.0f);
    EXPECT_EQ(text.GetBox().y, 0.0f);
    EXPECT_EQ(text.GetBox().width, 100.0f);
    EXPECT_EQ(text.GetBox().height, 20.0f);
}

TEST_F(TextObjectTest, RendererFlagsComeFromTheLayoutAndWrapBits)
{
    CTextObject text;
    // These are the flags of a fresh object, before any Load.
    EXPECT_EQ(text.GetTextFlags(), 0x1492u);
    // The low six bits of 0x1492 are 0x12 and move up by five; the wrap bit 0x1000 becomes 8.
    // Together that is 0x248, and the other bits do not reach the renderer.
    EXPECT_EQ(text.RendererFlags(), (0x12u << 5) | 8u);
    text.SetTextFlags(0x3F);
    EXPECT_EQ(text.RendererFlags(), 0x3Fu << 5);
}
} // namespace
} // namespace hx::misc::anim
