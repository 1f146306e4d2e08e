/*
 * Checks that baking a font description gives the same bytes as graphics::BuildFontImage makes
 * from the same XML and texture size. The fixture writes a real PNG, the description and a
 * resources.xml that ties the id block_tex to the PNG; each test adds the properties/fonts.xml
 * that lists the fonts to bake. The cache lands beside the description, as
 * fonts/block.xml.bindump.
 */
#include "tools/bake/FontsBakeModule.h"

#include "engine/graphics/FontImage.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/bake/BakeOutput.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace hx::bake
{
namespace
{

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given; in text mode Windows would write each newline byte as
    // two and spoil the PNG.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

class FontsBakeModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = std::filesystem::current_path() / "content";
        // There is no teardown, so whatever an earlier test left, old caches included, is cleared
        // here.
        std::filesystem::remove_all(m_Root);
        // A 128-texel texture: the cache's coordinates must come from it, not from a guess.
        WriteBytes(m_Root / "fonts/block.png",
                   test::EncodePng(128, 64, std::vector<std::uint32_t>(128 * 64, 0xFFFFFFFFu), 6));
        WriteText(m_Root / "fonts/block.xml", test::BlockFontXml());
        WriteText(
            m_Root / "properties/resources.xml",
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"fonts\\block.png\"/></surfaces>"
            "<group id=\"g\"><image id=\"block_tex\" path=\"fonts\\block.png\"/></group></resources>\n");
        m_Context.contentRoot = m_Root;
        m_Context.outputRoot = m_Root;
        m_Context.messages = &m_Messages;
    }

    std::filesystem::path m_Root;
    BakeContext m_Context;
    std::vector<std::string> m_Messages;
    CFontsBakeModule m_Module;
};

TEST_F(FontsBakeModuleTest, TheCacheIsWhatTheEngineBuildsFromTheDescription)
{
    // Both fonts name the same description, one with a backslash and one with a slash, and the
    // second sits in a group, so both lead to the one cache checked below.
    WriteText(
        m_Root / "properties/fonts.xml",
        "<?xml version=\"1.0\"?><fonts><font id=\"a\" image=\"block_tex\" file=\"fonts\\block.xml\"/>"
        "<group id=\"g\"><font id=\"b\" image=\"block_tex\" file=\"fonts/block.xml\"/></group></fonts>");
    ASSERT_TRUE(m_Module.Bake(m_Context));
    std::vector<unsigned char> cache;
    ASSERT_TRUE(ReadSourceFile(m_Root / "fonts/block.xml.bindump", cache));
    EXPECT_TRUE(graphics::IsValidFontImage(cache.data(), cache.size()));
    const std::string xml = test::BlockFontXml();
    std::vector<std::uint8_t> expected;
    // 128 by 64 is the size of the PNG from SetUp.
    ASSERT_TRUE(graphics::BuildFontImage(xml.data(), xml.size(), 128, 64, expected, "block.xml"));
    EXPECT_EQ(std::vector<std::uint8_t>(cache.begin(), cache.end()), expected);
}

TEST_F(FontsBakeModuleTest, BrokenSourcesFailAndWriteNothing)
{
    struct Case
    {
        const char* what;
        std::string fonts;
    } cases[] = {
        {"unknown texture", "<font id=\"a\" image=\"nope\" file=\"fonts/other.xml\"/>"},
        {"missing description", "<font id=\"a\" image=\"block_tex\" file=\"fonts/none.xml\"/>"},
        {"broken description", "<font id=\"a\" image=\"block_tex\" file=\"fonts/cut.xml\"/>"},
    };
    // other.xml is whole, so in the first case the texture id is the only fault. cut.xml stops
    // inside a tag, and none.xml is never written.
    WriteText(m_Root / "fonts/other.xml", test::BlockFontXml());
    WriteText(m_Root / "fonts/cut.xml", "<?xml version=\"1.0\"?><Font><Char Code=\"a\"");
    for (const Case& c : cases)
    {
        // The good font comes first in each list, so a module that wrote each cache as soon as it
        // was built would leave block.xml.bindump behind and fail the check below.
        WriteText(
            m_Root / "properties/fonts.xml",
            "<?xml version=\"1.0\"?><fonts><font id=\"ok\" image=\"block_tex\" file=\"fonts/block.xml\"/>" +
                c.fonts + "</fonts>");
        EXPECT_FALSE(m_Module.Bake(m_Context)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(m_Root / "fonts/block.xml.bindump")) << c.what;
    }
    // The descriptions and resources.xml stay in place; without the list no font is asked for, and
    // that counts as success.
    std::filesystem::remove(m_Root / "properties/fonts.xml");
    EXPECT_TRUE(m_Module.Bake(m_Context)); // nothing to bake
}

} // namespace
} // namespace hx::bake
