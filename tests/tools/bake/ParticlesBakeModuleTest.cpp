/*
 * Checks that the particle library ends up with the same image whether it reads the XML or the
 * baked cache. Each case writes its sources, loads them through the shared library, bakes, and
 * loads again, so the order matters: once the cache exists, the library takes it instead of the
 * XML. Sources, cache and library are shared by the tests, which therefore have to run one at a
 * time.
 */
#include "tools/bake/ParticlesBakeModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/misc/anim/ParticleLibrary.h"

namespace hx::bake
{
namespace
{
namespace fs = std::filesystem;
using misc::anim::CParticleLibrary;

const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Sources and cache in the work folder's "properties/", where the engine looks for them.
class ParticlesBakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties/particles");
        m_Context.contentRoot = fs::current_path();
        m_Context.outputRoot = fs::current_path();
        m_Context.messages = &m_Messages;
    }
    void TearDown() override
    {
        // The loaded image may be the cache used in place, so it is released before its folder is
        // removed.
        CParticleLibrary::Instance().Release();
        fs::remove_all("properties");
    }
    static void Write(const fs::path& path, const std::string& body)
    {
        std::ofstream(path, std::ios::binary) << kXmlHeader << body;
    }
    // The library's image as loaded now.
    static std::vector<unsigned char> Loaded()
    {
        CParticleLibrary& library = CParticleLibrary::Instance();
        EXPECT_TRUE(library.Load());
        // Returns a copy, because the next load replaces the image and the two have to be compared
        // afterwards.
        return std::vector<unsigned char>(library.GetImage(), library.GetImage() + library.GetSize());
    }

    BakeContext m_Context;
    std::vector<std::string> m_Messages;
};

TEST_F(ParticlesBakeTest, TheCacheLoadsLikeTheXmlItCameFrom)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // The first case has both kinds of source at once, so the module and the library must treat
    // the pair alike. In the second, b.xml is written before A.xml, so writing order and name
    // order differ, and the two "dup" records carry different emissions, so taking the files in
    // another order would show up in the bytes.
    const Case cases[] = {
        {"the single file",
         {{"properties/particle.xml",
           "<p><particle id=\"smoke\" emission=\"12.5\" size=\"1 2 3 4 5\" start_color=\"-16711936\" "
           "tex_id=\"puff\"/><particle id=\"ash\" pos=\"3 4\" flags=\"2048\"/></p>"},
          {"properties/particles/ignored.xml", "<p><particle id=\"ignored\"/></p>"}}},
        {"the folder",
         {{"properties/particles/b.xml",
           "<p><particle id=\"dup\" emission=\"2\"/><particle id=\"rain\"/></p>"},
          {"properties/particles/A.xml", "<p><particle id=\"dup\" emission=\"1\"/></p>"}}},
    };
    for (const Case& c : cases)
    {
        // Clears the sources of the case before, or its particle.xml would still be there when the
        // folder is tested.
        fs::remove_all("properties");
        fs::create_directories("properties/particles");
        for (const auto& [path, body] : c.files)
            Write(path, body);
        const std::vector<unsigned char> fromXml = Loaded();
        // Two empty images would compare equal, so the case has to load something first.
        ASSERT_FALSE(CParticleLibrary::Instance().GetCount() == 0) << c.what;

        CParticlesBakeModule module;
        ASSERT_TRUE(module.Bake(m_Context)) << c.what;
        ASSERT_TRUE(fs::exists("properties/particles.bindump")) << c.what;
        const std::vector<unsigned char> fromCache = Loaded();
        EXPECT_FALSE(CParticleLibrary::Instance().OwnsImage()) << c.what; // the cache, in place
        EXPECT_EQ(fromCache, fromXml) << c.what;
        fs::remove("properties/particles.bindump");
    }
    // The library still holds the last case's image, although the cache file is gone by now.
    EXPECT_EQ(std::string(CParticleLibrary::Instance().GetRecords()[0].m_Id.c_str()), "dup");
}

TEST_F(ParticlesBakeTest, NoSourceIsNothingToDoAndABrokenOneWritesNothing)
{
    // Even the folder is missing here, and the bake still succeeds.
    fs::remove_all("properties");
    CParticlesBakeModule module;
    EXPECT_TRUE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/particles.bindump"));

    fs::create_directories("properties/particles");
    Write("properties/particles/good.xml", "<p><particle id=\"fine\"/></p>");
    Write("properties/particles/torn.xml", "<p><particle id=\"cut");
    // Leaves only the second bake's messages, the last of which must name the torn file and not
    // just report a failure.
    m_Messages.clear();
    EXPECT_FALSE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/particles.bindump"));
    ASSERT_FALSE(m_Messages.empty());
    EXPECT_NE(m_Messages.back().find("torn.xml"), std::string::npos) << m_Messages.back();
}
} // namespace
} // namespace hx::bake
