/*
 * Runs resource loading against real loose files, with a German version of one texture placed
 * beside the default one. SetUp writes the files and sets the locale, then builds the file system
 * and the views on top of it. The tests load the table through those views, once without a cache
 * file and once with one that is refused, and the first also creates images from it.
 */
#include "engine/graphics/PackFileViews.h"

#include "engine/core/PackFileSystem.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed by the end of this statement and can be
    // read at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Loose files in the test's work folder, read through a file system of the test's own with a
// German player.
class PackFileViewsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the file system is constructed, which is expected to know the player's
        // language.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        // Clears what an earlier test left behind. A leftover resources.bindump would spoil the
        // test that expects no cache.
        std::filesystem::remove_all("properties");
        std::filesystem::remove_all("tex");
        std::filesystem::remove_all("!langs");
        WriteFile("tex/sign.png", test::EncodePng(32, 16, std::vector<uint32_t>(32 * 16, 0xFF00FF00), 2));
        // Differs from the default 32 x 16 file in size, so the sizes alone show which of the two
        // was used.
        WriteFile("!langs/de/tex/sign.png",
                  test::EncodePng(64, 24, std::vector<uint32_t>(64 * 24, 0xFFFF0000), 2));
        WriteFile("tex/plain.png", test::EncodePng(8, 8, std::vector<uint32_t>(64, 0xFF0000FF), 2));
        WriteFile("properties/resources.xml",
                  Text("<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"tex\\sign.png\"/>"
                       "<surface path=\"tex/plain.png\"/></surfaces><group id=\"g\">"
                       "<image id=\"sign\" path=\"tex\\sign.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\"/>"
                       "<image id=\"plain\" path=\"tex/plain.png\"/></group></resources>\n"));
        m_Files = std::make_unique<CPackFileSystem>();
        m_Views = std::make_unique<CPackFileViews>(*m_Files);
    }
    // The environment belongs to the whole process, so the setting must not reach later tests.
    void TearDown() override { unsetenv("LC_ALL"); }

    std::unique_ptr<CPackFileSystem> m_Files;
    // Built on a reference to m_Files and declared after it, so it is destroyed first.
    std::unique_ptr<CPackFileViews> m_Views;
};

TEST_F(PackFileViewsTest, TheTableIsBuiltFromLooseFilesAndLocalizedSurfacesTakeTheirFileSize)
{
    ASSERT_TRUE(m_Files->IsLanguageKnown());
    EXPECT_TRUE(m_Views->HasLanguageVersion("tex/sign.png"));
    EXPECT_FALSE(m_Views->HasLanguageVersion("tex/plain.png"));

    CResourcesTable table;
    ASSERT_TRUE(table.LoadBindump(*m_Views, CResourcesTable::kBindumpPath)); // no cache: the XML
    const ImageInfo* sign = table.ImageAt(*table.FindImage(NameKey("sign")));
    // The German file is 64 wide and split in 2 columns, giving 32; the default file would give
    // 16.
    EXPECT_EQ(sign->m_Width, 32); // the grid is sized from the file the player sees
    EXPECT_EQ(sign->m_FrameCount, 2);

    CTextureManager manager;
    manager.SetFileSource(m_Views.get());
    manager.CreateTextureInfo(table);
    CImage* image = manager.GetImage("sign");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTexture()->GetWidth(), 64);
    EXPECT_EQ(image->GetTexture()->GetHeight(), 24);
    EXPECT_EQ(image->GetWidth(), 64);
    // The table's record has two frames, but the localized image gets one that covers the whole 64
    // x 24 texture.
    EXPECT_EQ(image->GetInfo()->m_FrameCount, 1);
    CImage* plain = manager.GetImage("plain");
    ASSERT_NE(plain, nullptr);
    // An ordinary image points straight at the table's record, so the table must outlive the
    // manager.
    EXPECT_EQ(plain->GetInfo(), table.ImageAt(*table.FindImage(NameKey("plain"))));
}

TEST_F(PackFileViewsTest, ARefusedCacheFallsBackToTheXml)
{
    WriteFile("properties/resources.bindump", {0x54, 0x45, 0x58, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    CResourcesTable table;
    ASSERT_TRUE(table.LoadBindump(*m_Views, CResourcesTable::kBindumpPath));
    // Eight bytes are too few to describe this image, so finding it shows that the XML was read.
    EXPECT_NE(table.FindImage(NameKey("plain")), nullptr);
}

} // namespace
} // namespace hx
