/*
 * Follows fonts from their XML declarations to finished CFont objects. CDeclarationSet parses font
 * elements into a tree of groups, and CFontManager walks that tree, finds each font's texture in
 * the texture manager and reads its glyph table from an XML description or a ready-made cache
 * beside it. The fixture supplies all of this from in-memory files, with textures registered
 * before a manager is created. Later tests cover damaged caches, missing files, name matching and
 * reloading while callers still hold font pointers.
 */
#include "engine/graphics/FontManager.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hx
{
namespace
{

// Stands in "<null>" for a missing key, so a failed comparison prints something readable instead
// of dereferencing null.
std::string KeyText(const FixedString* key)
{
    return key ? std::string(reinterpret_cast<const char*>(key->TextBytes()), key->Length()) : "<null>";
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(DeclarationSetTest, GroupsFontsAndRepeatedIds)
{
    test::CLogCapture log;
    CDeclarationSet root;
    // Element and attribute names match in any letter case. Fonts are taken from the root and from
    // group elements only, so the one under sounds and the one nested in another font are skipped.
    // With the repeated "title" refused as well, the root keeps two fonts, "title" and "last", and
    // two groups, "ui" and "colours".
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<Anything>"
        "<FONT ID=\"title\" Image=\"tex\" File=\"fonts\\title.xml\" Color=\"-16711936\" x=\"1\"/>"
        "<group id=\"ui\" other=\"2\"><font id=\"small\" file=\"a/b.xml\"/>"
        "<group id=\"inner\"><font id=\"tiny\"/></group></group>"
        "<sounds><font id=\"hidden\"/></sounds>"
        "<font id=\"title\" image=\"second\"/>"
        "<font id=\"last\"><font id=\"nested\"/></font>"
        "<group id=\"colours\"><font id=\"hex\" color=\"#FFFFFFFF\"/>"
        "<font id=\"negative\" color=\"-2147483648\"/></group>"
        "</Anything>";
    ASSERT_TRUE(root.Parse(xml.data(), xml.size()));
    ASSERT_EQ(root.GetFonts().size(), 2u);
    const core::FontDeclaration& title = root.GetFonts()[0];
    EXPECT_EQ(KeyText(title.GetId()), "title");
    // The first declaration wins: the later "title" with image "second" is only logged.
    EXPECT_EQ(KeyText(title.GetImage()), "tex");
    EXPECT_EQ(title.GetFile(), "fonts/title.xml");
    // -16711936 is 0xFF00FF00: alpha 255, red 0, green 255, blue 0. Color16 lists red, green, blue
    // and then alpha.
    EXPECT_EQ(title.GetColor(), (Color16{0, 255, 0, 255}));
    EXPECT_EQ(KeyText(root.GetFonts()[1].GetId()), "last");
    EXPECT_EQ(root.GetFonts()[1].GetColor(), Color16{}); // opaque white by default
    ASSERT_EQ(root.GetChildren().size(), 2u);
    // Colours are signed decimals read as 0xAARRGGBB; the GUI's "#AARRGGBB" is no number here.
    const CDeclarationSet* colours = root.FindChild("colours");
    ASSERT_NE(colours, nullptr);
    // Text that is not a number counts as 0, which clears all four channels including alpha. It
    // does not fall back to the opaque white of a missing attribute.
    EXPECT_EQ(colours->GetFonts().at(0).GetColor(), (Color16{0, 0, 0, 0}));
    EXPECT_TRUE(log.Contains("font color \"#FFFFFFFF\" is not a number"));
    // -2147483648 is 0x80000000, so only alpha is set, to 128. It is the lowest signed 32-bit
    // value and must not be rejected as out of range.
    EXPECT_EQ(colours->GetFonts().at(1).GetColor(), (Color16{0, 0, 0, 128}));
    CDeclarationSet* ui = root.FindChild("ui");
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetFonts().size(), 1u);
    EXPECT_EQ(KeyText(ui->GetFonts()[0].GetId()), "small");
    ASSERT_NE(ui->FindChild("inner"), nullptr);
    EXPECT_EQ(KeyText(ui->FindChild("inner")->GetFonts().at(0).GetId()), "tiny");
    EXPECT_TRUE(log.Contains("[resdecl][2]: Resource declaration \"title\" already loaded."));

    // Copies are deep.
    CDeclarationSet copy = root;
    root.FindChild("ui")->GetFonts().clear();
    EXPECT_EQ(copy.FindChild("ui")->GetFonts().size(), 1u);
}

// A document the reader refuses keeps the elements it read whole; a font element cut off among
// its attributes was never checked against the ids before it, and must not stand beside them.
TEST(DeclarationSetTest, AFontCutOffByAFaultIsDropped)
{
    const struct
    {
        const char* name;
        std::string xml;
    } cases[] = {
        {"cut inside its attributes", "<?xml version=\"1.0\"?><fonts><font id=\"a\" image=\"first\"/><font "
                                      "id=\"a\" image=\"second\" file"},
        {"a broken attribute", "<?xml version=\"1.0\"?><fonts><font id=\"a\" image=\"first\"/><group "
                               "id=\"g\"><font id=\"a\" image=\"x\"y\"/>"},
        {"a new one cut off",
         "<?xml version=\"1.0\"?><fonts><font id=\"a\" image=\"first\"/><font id=\"b\" image=\"second\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDeclarationSet root;
        // Parse reports the fault but leaves what it had already read in the set, so false does
        // not mean the set is empty.
        EXPECT_FALSE(root.Parse(c.xml.data(), c.xml.size()));
        ASSERT_EQ(root.GetFonts().size(), 1u);
        EXPECT_EQ(KeyText(root.GetFonts()[0].GetImage()), "first");
        // Only the second case opens a group before the fault. Whether or not that group is kept,
        // it must not hold the cut-off font.
        for (const CDeclarationSet& child : root.GetChildren())
            EXPECT_TRUE(child.GetFonts().empty());
    }
}

TEST(DeclarationSetTest, LoadFileIntoANamedGroupAndMissingFiles)
{
    test::CMemoryFiles files;
    files.Add("properties/fonts.xml", Bytes("<?xml version=\"1.0\"?><fonts><font id=\"f\"/></fonts>"));
    CDeclarationSet root;
    // A missing file is not an error for the caller: nothing is added and the set stays usable.
    root.LoadFile(files, "properties/missing.xml");
    EXPECT_TRUE(root.GetFonts().empty());
    root.LoadFile(files, "properties/fonts.xml", "extra");
    root.LoadFile(files, "properties/fonts.xml", "extra"); // another file: no repeat warning, both kept
    ASSERT_NE(root.FindChild("extra"), nullptr);
    EXPECT_EQ(root.FindChild("extra")->GetFonts().size(), 2u);
    // Loading twice under the same group name reuses the existing group and does not add a second
    // one.
    EXPECT_EQ(root.GetChildren().size(), 1u);
    // A file view left open by LoadFile would show up in this count.
    EXPECT_EQ(files.OpenViews(), 0);
}

// Loose files where the names in m_Localized have a language version.
class CLocalizedFiles : public test::CMemoryFiles
{
public:
    bool HasLanguageVersion(std::string_view path) override
    {
        return m_Localized.count(std::string(path)) != 0;
    }
    std::set<std::string> m_Localized;
};

class FontManagerTest : public testing::Test
{
protected:
    // Message boxes are silenced first because some tests provoke errors on purpose; TearDown
    // turns them back on. The two textures differ in size, 64 and 128, so a font sampling the
    // wrong one gives different coordinates. The resource table has to be built before the texture
    // manager can create its entries from it.
    void SetUp() override
    {
        SetMessageBoxSilent(true);
        m_Files.Add("fonts/block.png", test::EncodePng(64, 64, test::BlockFontPixels(), 6));
        m_Files.Add("fonts/big.png",
                    test::EncodePng(128, 128, std::vector<std::uint32_t>(128 * 128, ~0u), 6));
        m_Files.Add("fonts/block.xml", Bytes(test::BlockFontXml()));
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces>"
            "<surface path=\"fonts/block.png\"/><surface path=\"fonts/big.png\"/>"
            "</surfaces><group id=\"fonts\"><image id=\"block_tex\" path=\"fonts/block.png\"/>"
            "<image id=\"big_tex\" path=\"fonts/big.png\"/></group></resources>";
        ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, resources.data(), resources.size(), "resources.xml"));
        m_Textures.SetFileSource(&m_Files);
        m_Textures.CreateTextureInfo(m_Table);
    }
    void TearDown() override { SetMessageBoxSilent(false); }

    void Declare(const std::string& fonts)
    {
        const std::string xml = "<?xml version=\"1.0\"?>\n<fonts>" + fonts + "</fonts>";
        ASSERT_TRUE(m_Set.Parse(xml.data(), xml.size()));
    }

    // Declared first and so destroyed last: the texture manager below holds a pointer to these
    // files.
    CLocalizedFiles m_Files;
    CResourcesTable m_Table;
    CTextureManager m_Textures;
    CDeclarationSet m_Set;
};

// Both declarations name the same description, once with a backslash and once with a slash, and
// must end up with a single table. Colour, name and texture remain each font's own.
TEST_F(FontManagerTest, FontsOnOneDescriptionShareATableButSampleTheirOwnTexture)
{
    Declare(
        "<font id=\"small\" image=\"block_tex\" file=\"fonts\\block.xml\" color=\"-1\"/>"
        "<group id=\"g\"><font id=\"large\" image=\"big_tex\" file=\"fonts/block.xml\" color=\"2130706432\"/>"
        "</group>");
    core::CFontManager manager(m_Textures, m_Files);
    std::uint32_t counter = 0;
    manager.LoadAll(m_Set, &counter);
    // Fonts inside groups are counted too, one step per declaration.
    EXPECT_EQ(counter, 2u);
    EXPECT_EQ(manager.GetTableCount(), 1u);
    graphics::CFont* small = manager.FindFont("small");
    graphics::CFont* large = manager.FindFont("large");
    ASSERT_TRUE(small && large);
    EXPECT_EQ(manager.FindFont("Small"), nullptr);
    EXPECT_EQ(small->GetTable(), large->GetTable());
    EXPECT_STREQ(large->GetName().c_str(), "large");
    // 2130706432 is 0x7F000000, so alpha is 127 and the colour channels are 0.
    EXPECT_EQ(large->GetColor(), (Color16{0, 0, 0, 127}));
    EXPECT_EQ(small->GetPixelHeight(), 10);
    // The description's Baseline of 2 is measured from the bottom: 10 - 2 = 8 from the top.
    EXPECT_EQ(small->GetBaseline(), 8);
    // The line height leaves out the description's LineGap of 2.
    EXPECT_EQ(small->GetLineHeight(), 10);

    // 'B' is the second block in the texture and covers x 8 to 14 and y 0 to 8.
    const graphics::FontGlyph* b = small->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    float l = 0, t = 0, r = 0, bottom = 0;
    small->GetGlyphUV(*b, l, t, r, bottom);
    EXPECT_FLOAT_EQ(l, 8.0f / 64);
    EXPECT_FLOAT_EQ(r, 14.0f / 64);
    // A glyph found through one font can be passed to the other because they share the table. The
    // pixel positions are the same, but each font divides by its own texture's size, so 8 / 64
    // becomes 8 / 128.
    large->GetGlyphUV(*b, l, t, r, bottom);
    EXPECT_FLOAT_EQ(l, 8.0f / 128);
    EXPECT_FLOAT_EQ(r, 14.0f / 128);
    EXPECT_FLOAT_EQ(bottom, 8.0f / 128);
}

TEST_F(FontManagerTest, AWholeCacheIsUsedInPlaceAndADamagedOneFallsBackToTheXml)
{
    // The cache says space advance 20, the XML 8: the space shows which one was read.
    const std::string xml = test::BlockFontXml();
    std::string cacheXml = xml;
    // The 9 is the length of the text Space="8" including its quotes, so exactly that attribute is
    // replaced.
    cacheXml.replace(cacheXml.find("Space=\"8\""), 9, "Space=\"20\"");
    std::vector<std::uint8_t> cache;
    ASSERT_TRUE(graphics::BuildFontImage(cacheXml.data(), cacheXml.size(), 64, 64, cache, "cache"));
    // One extra byte makes the file longer than the size stored in its header, while everything
    // else stays intact.
    std::vector<std::uint8_t> longer = cache;
    longer.push_back(0);
    // Changes the last byte of the four-byte magic, which is enough for the cache to be taken as
    // another format version.
    std::vector<std::uint8_t> wrongMagic = cache;
    wrongMagic[3] = 3;

    // The space value tells which source was used and box tells whether the corruption message was
    // logged. In the last case the cache is whole but is passed over silently, because the
    // description has a language version that the cache does not reflect.
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> cache;
        bool localized;
        int space;
        bool box;
    } cases[] = {
        {"whole cache", cache, false, 20, false},
        {"stored size differs", longer, false, 8, true},
        {"wrong version", wrongMagic, false, 8, true},
        {"language version of the description", cache, true, 8, false},
    };
    for (const Case& c : cases)
    {
        test::CLogCapture log;
        m_Files.Add("fonts/block.xml.bindump", c.cache);
        m_Files.m_Localized.clear();
        if (c.localized)
            m_Files.m_Localized.insert("fonts/block.xml");
        // Starts each case from an empty set, so "f" is declared only once.
        m_Set = CDeclarationSet();
        Declare("<font id=\"f\" image=\"block_tex\" file=\"fonts/block.xml\"/>");
        {
            // The inner block ends the manager's life before the views are counted. A cache used
            // in place needs its file view open for as long as the manager lives.
            core::CFontManager manager(m_Textures, m_Files);
            manager.LoadAll(m_Set, nullptr);
            graphics::CFont* font = manager.FindFont("f");
            ASSERT_NE(font, nullptr) << c.what;
            EXPECT_EQ(font->GetSpaceAdvance(), c.space) << c.what;
            // The space advance is held twice, in the header and in the generated space glyph, and
            // both must come from the same source.
            EXPECT_EQ(font->FindGlyph(' ')->advance, c.space) << c.what;
            EXPECT_EQ(log.Contains("'fonts/block.xml.bindump' has wrong format version or is corrupted."),
                      c.box)
                << c.what;
        }
        EXPECT_EQ(m_Files.OpenViews(), 0) << c.what; // the manager let its cache view go
    }
}

// A font whose texture or description is missing is logged and left out, and loading goes on with
// the next one. The counter still reaches 3, since it counts declarations handled and not fonts
// created.
TEST_F(FontManagerTest, MissingTextureOrDescriptionLeavesTheFontOut)
{
    test::CLogCapture log;
    Declare("<font id=\"notex\" image=\"nope\" file=\"fonts/block.xml\"/>"
            "<font id=\"nofile\" image=\"block_tex\" file=\"fonts/missing.xml\"/>"
            "<font id=\"ok\" image=\"block_tex\" file=\"fonts/block.xml\"/>");
    core::CFontManager manager(m_Textures, m_Files);
    std::uint32_t counter = 0;
    manager.LoadAll(m_Set, &counter);
    EXPECT_EQ(counter, 3u);
    EXPECT_EQ(manager.FindFont("notex"), nullptr);
    EXPECT_EQ(manager.FindFont("nofile"), nullptr);
    EXPECT_NE(manager.FindFont("ok"), nullptr);
    EXPECT_TRUE(log.Contains("[font][3]: Cannot find 'notex' font's texture 'nope'"));
    EXPECT_TRUE(log.Contains("[font][3]: Cannot find 'nofile' font's properties file 'fonts/missing.xml'"));
}

TEST_F(FontManagerTest, NamesAreMatchedAsTheirKeysHoldThem)
{
    // A declared id is a key, cut at its capacity, so a longer name finds the font its cut text
    // names; a name holding a NUL finds what its key finds. Letter case counts.
    const std::string longName(120, 'L');
    Declare(
        "<font id=\"" + longName +
        "\" image=\"block_tex\" file=\"fonts/block.xml\"/>"
        "<font id=\"ab\" image=\"block_tex\" file=\"fonts/block.xml\"/>"
        "<font id=\"a_font_name_of_a_few_words/in_a_path\" image=\"block_tex\" file=\"fonts/block.xml\"/>");
    core::CFontManager manager(m_Textures, m_Files);
    manager.LoadAll(m_Set, nullptr);
    graphics::CFont* cut = manager.FindFont(longName);
    ASSERT_NE(cut, nullptr);
    // The capacity includes one place for the terminator, so a key holds kCapacity - 1 characters.
    // A name of exactly that length equals the cut key; one letter fewer is a different name and
    // finds nothing.
    EXPECT_EQ(manager.FindFont(longName.substr(0, NameKey::kCapacity - 1)), cut);
    EXPECT_EQ(manager.FindFont(longName.substr(0, NameKey::kCapacity - 2)), nullptr);
    graphics::CFont* ab = manager.FindFont("ab");
    ASSERT_NE(ab, nullptr);
    // The lengths are given explicitly because a view built from the literal alone would stop at
    // the first NUL.
    for (const std::string_view withNul : {std::string_view("ab\0cd", 5), std::string_view("ab\0", 3)})
    {
        const NameKey key(withNul);
        // Compares with a lookup by the key's own text, so the test does not fix how a key treats
        // a NUL, only that both ways agree.
        EXPECT_EQ(manager.FindFont(withNul), manager.FindFont(key.View()));
    }
    EXPECT_EQ(manager.FindFont("AB"), nullptr);
    EXPECT_EQ(manager.FindFont("abc"), nullptr);
    EXPECT_NE(manager.FindFont("a_font_name_of_a_few_words/in_a_path"), nullptr);
    // Differs from the declared name only in its last letter, so a comparison that stopped after a
    // prefix would wrongly match.
    EXPECT_EQ(manager.FindFont("a_font_name_of_a_few_words/in_a_patH"), nullptr);
    EXPECT_EQ(manager.FindFont(""), nullptr);
}

// Callers keep the pointers that FindFont gives them, so loading a known id again must change that
// font object and not replace it.
TEST_F(FontManagerTest, ReloadsOverwriteInPlaceSoHandedOutFontsStayValid)
{
    Declare("<font id=\"f\" image=\"block_tex\" file=\"fonts/block.xml\" color=\"-1\"/>");
    core::CFontManager manager(m_Textures, m_Files);
    manager.LoadAll(m_Set, nullptr);
    graphics::CFont* before = manager.FindFont("f");
    ASSERT_NE(before, nullptr);
    CDeclarationSet changed;
    const std::string xml =
        "<?xml version=\"1.0\"?><fonts><font id=\"f\" image=\"big_tex\" "
        "file=\"fonts/block.xml\" color=\"-16777216\"/><font id=\"new\" image=\"block_tex\" "
        "file=\"fonts/block.xml\"/></fonts>";
    ASSERT_TRUE(changed.Parse(xml.data(), xml.size()));
    // Loads a second set into the same manager: "f" is updated where it stands and "new" is added
    // beside it.
    EXPECT_TRUE(manager.Get(changed, nullptr));
    EXPECT_EQ(manager.FindFont("f"), before);
    // -16777216 is 0xFF000000, opaque black, which shows that the old pointer sees the new
    // declaration.
    EXPECT_EQ(before->GetColor(), (Color16{0, 0, 0, 255}));
    EXPECT_NE(manager.FindFont("new"), nullptr);
    // Reload applies one declaration directly to a font the caller already holds, without looking
    // it up by name.
    EXPECT_TRUE(manager.Reload(changed.GetFonts()[0], *before));
}

} // namespace
} // namespace hx
