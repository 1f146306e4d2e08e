/*
 * Checks that baking the clip XML files under content/clips gives, byte for byte, the image the
 * engine's own loader builds from them. The fixture lays out fresh folders, each test writes its
 * sources and runs the module, and the library then loads the result from properties/. The library
 * is one shared instance and the folders are relative to the work folder, so these tests have to
 * run one after another.
 */
#include "tools/bake/ClipsBakeModule.h"

#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/dialog/Dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace hx::bake
{
namespace
{
namespace fs = std::filesystem;
using misc::anim::CClipLibrary;

// Sources go to a content folder beside the work folder's own "properties/", where the engine
// reads the cache from.
class ClipsBakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ForceDialogHeadless(true);
        fs::remove_all("content");
        fs::remove_all("properties");
        fs::create_directories("content/clips");
        m_Context.contentRoot = fs::current_path() / "content";
        m_Context.outputRoot = fs::current_path();
        m_Context.messages = &m_Messages;
    }
    void TearDown() override
    {
        // The library uses the cache in place and outlives the test, so it lets go of the image
        // before the folder is deleted.
        CClipLibrary::Instance().Clear();
        fs::remove_all("content");
        fs::remove_all("properties");
    }
    static void Write(const std::string& path, const std::string& body)
    {
        // Puts the XML declaration in front, so a test that wants a source without one has to open
        // the file itself.
        std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n" << body;
    }

    BakeContext m_Context;
    std::vector<std::string> m_Messages;
};

TEST_F(ClipsBakeTest, TheCacheIsTheImageTheEngineBuildsFromTheXml)
{
    const std::string walk = R"(<Clip id="walk" w="64" h="48"><path id="road"><p a="0 0"/><p a="1 1"/></path>
        <image id="man" i_id="man" vis="true" path="road"><kp t="0" itpl="true"/><kp t="900" k="1"/>
        <sd k="0" id="step"/></image></Clip>)";
    Write("content/clips/walk.xml", walk);
    Write("content/clips/door.xml", R"(<Clip id="door"><text id="t" tx="Open" vis="true"/></Clip>)");
    // A clip element like the others, but in groups.xml, and its id must not turn up in the
    // library.
    Write("content/clips/groups.xml", R"(<Clip id="not_a_clip"/>)");
    CClipsBakeModule module;
    ASSERT_TRUE(module.Bake(m_Context)) << (m_Messages.empty() ? "" : m_Messages.back());
    ASSERT_TRUE(fs::exists("properties/clips.bindump"));

    misc::anim::ClipsLoader engine;
    engine.LoadSources((m_Context.contentRoot / "").string());
    const std::vector<std::uint8_t> built = engine.BuildImage();
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipLibrary& library = CClipLibrary::Instance();
    EXPECT_FALSE(library.IsOwned()) << "the cache is used in place";
    // The sizes have to agree first, or memcmp could read past the end of the shorter image.
    ASSERT_EQ(library.GetImageSize(), built.size());
    EXPECT_EQ(std::memcmp(library.GetImage(), built.data(), built.size()), 0);
    EXPECT_NE(library.FindClip("walk"), nullptr);
    EXPECT_NE(library.FindClip("door"), nullptr);
    EXPECT_EQ(library.FindClip("not_a_clip"), nullptr);
}

TEST_F(ClipsBakeTest, ABrokenSourceWritesNothing)
{
    // The whole file beside the bad one shows that a single bad source keeps the entire cache from
    // being written.
    Write("content/clips/good.xml", R"(<Clip id="good"/>)");
    std::ofstream("content/clips/bad.xml", std::ios::binary) << "<Clip id=\"no declaration\"/>";
    CClipsBakeModule module;
    EXPECT_FALSE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/clips.bindump"));
}

TEST_F(ClipsBakeTest, NoSourcesIsNothingToBake)
{
    CClipsBakeModule module;
    EXPECT_TRUE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/clips.bindump"));
}
} // namespace
} // namespace hx::bake
