/*
 * Checks that the baked resources table has the same bytes as the one CResourcesTable builds from
 * properties/resources.xml. There is no fixture: each test clears and fills its own root folder,
 * which serves as both content and output root. The first test needs a real image on disk, because
 * the XML gives only a grid and the frame size has to come from the picture.
 */
#include "tools/bake/ResourcesBakeModule.h"

#include "engine/graphics/ResourcesTable.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace hx::bake
{
namespace
{

// The unnamed namespace keeps this apart from the function of the same name in the fonts test, so
// both can be linked into one program.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ResourcesBakeModule, TheCacheIsWhatTheEngineBuildsFromTheXml)
{
    const std::filesystem::path root = std::filesystem::current_path() / "content";
    std::filesystem::remove_all(root);
    // 800 pixels are 40 times 20; the pixel count has to follow the size.
    const std::vector<uint8_t> png = test::EncodePng(40, 20, std::vector<uint32_t>(800, 0xFFFFFFFF), 2);
    std::filesystem::create_directories(root / "tex");
    std::ofstream(root / "tex/sheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    WriteText(
        root / "properties/resources.xml",
        "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"tex\\sheet.png\"/></surfaces>"
        "<group id=\"g\"><image id=\"walk\" path=\"tex\\sheet.png\" cols=\"4\" rows=\"2\" anim_type=\"loop\" "
        "frame_delay=\"40\"/></group></resources>\n");

    std::vector<std::string> messages;
    BakeContext context{root, root, &messages, {}};
    CResourcesBakeModule module;
    ASSERT_TRUE(module.Bake(context));

    CContentFiles files(root);
    CResourcesTable fromCache;
    ASSERT_TRUE(fromCache.LoadBindump(files, "properties/resources.bindump"));
    // The baked grid was sized from the image, as the engine does when it builds from the XML.
    const ImageIndexRecord* rec = fromCache.FindImage(NameKey("walk"));
    ASSERT_NE(rec, nullptr);
    // Four columns across 40 pixels make frames 10 wide, and 4 columns by 2 rows make 8 frames.
    EXPECT_EQ(fromCache.ImageAt(*rec)->m_Width, 10);
    EXPECT_EQ(fromCache.ImageAt(*rec)->m_FrameCount, 8);

    CResourcesTable fromXml;
    // Names the XML directly, so the cache now lying beside it plays no part.
    ASSERT_TRUE(fromXml.BuildFromXml(files, "properties/resources.xml"));
    EXPECT_EQ(std::vector<uint8_t>(fromCache.GetData(), fromCache.GetData() + fromCache.GetSize()),
              std::vector<uint8_t>(fromXml.GetData(), fromXml.GetData() + fromXml.GetSize()));
}

TEST(ResourcesBakeModule, ABrokenSourceWritesNothingAndAnAbsentOneIsNoWork)
{
    const std::filesystem::path root = std::filesystem::current_path() / "broken";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::vector<std::string> messages;
    BakeContext context{root, root, &messages, {}};
    CResourcesBakeModule module;
    // The root is still empty here, without even a properties folder, so this must run before the
    // broken source is written.
    EXPECT_TRUE(module.Bake(context));

    WriteText(root / "properties/resources.xml", "<?xml version=\"1.0\"?>\n<resources><surfaces>");
    EXPECT_FALSE(module.Bake(context));
    EXPECT_FALSE(std::filesystem::exists(root / "properties/resources.bindump"));
}

} // namespace
} // namespace hx::bake
