/*
 * Checks that the sound table baked from properties/sounds.xml is the one the engine would build
 * from the same text. One table is built from the XML in memory, another is loaded from the cache,
 * and size, bytes and a few fields are compared. A torn source must fail without leaving a cache,
 * and a missing one must succeed without making one.
 */
#include "tools/bake/SoundsBakeModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/sound/SoundDeclarationTable.h"

namespace hx::bake
{
namespace
{
namespace fs = std::filesystem;

// The cache lands in the work folder's "properties/", where the engine looks for it.
class SoundsBakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties");
        m_Context.contentRoot = fs::current_path();
        m_Context.outputRoot = fs::current_path();
        m_Context.messages = &m_Messages;
    }
    void TearDown() override { fs::remove_all("properties"); }
    static void WriteXml(const std::string& text)
    {
        std::ofstream("properties/sounds.xml", std::ios::binary) << text;
    }

    BakeContext m_Context;
    std::vector<std::string> m_Messages;
};

TEST_F(SoundsBakeTest, TheEngineLoadsTheCacheAsItWouldBuildTheXml)
{
    // One sound sits in a group with flags and one stands alone. The mixed case and the backslash
    // in the first path are there to be normalised.
    const std::string xml = R"(<?xml version="1.0"?>
<sounds>
  <sound_group flags="load_on_demand">
    <sound id="click" file="Sounds\Click.OGG" group_template="sound" volume="80" repeat="1"
           max_concurrent_sound_play="-1" concurrent_sound_play_delay="50"/>
  </sound_group>
  <sound id="theme" file="music/theme.ogg" group_template="music" repeat="-1" balance="-0.25"/>
</sounds>
)";
    WriteXml(xml);
    sound::SoundDeclarationTable fromXml;
    fromXml.BuildFromXml(xml.data(), xml.size(), "sounds.xml");

    CSoundsBakeModule module;
    ASSERT_TRUE(module.Bake(m_Context));
    ASSERT_TRUE(fs::exists("properties/sounds.bindump"));
    ASSERT_EQ(m_Messages.size(), 1u);

    sound::SoundDeclarationTable loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_FALSE(loaded.IsOwned()); // the cache, not the XML beside it
    // Checked before memcmp, which reads fromXml's size from both images.
    ASSERT_EQ(loaded.GetSize(), fromXml.GetSize());
    EXPECT_EQ(std::memcmp(loaded.GetImage(), fromXml.GetImage(), fromXml.GetSize()), 0);
    ASSERT_EQ(loaded.GetCount(), 2u);
    // Sounds\Click.OGG is stored in lower case with a forward slash.
    EXPECT_STREQ(loaded.GetRecord(0).file.c_str(), "sounds/click.ogg");
    EXPECT_EQ(loaded.GetRecord(0).groupFlags, 1u);
}

TEST_F(SoundsBakeTest, ABrokenSourceFailsAndWritesNothing)
{
    // The first sound is complete and the text breaks off inside the second, so a whole record
    // before the break must not be enough for a cache.
    WriteXml(R"(<?xml version="1.0"?><sounds><sound id="a" file="a.ogg"/><sound id="b" fi)");
    CSoundsBakeModule module;
    EXPECT_FALSE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/sounds.bindump"));
    ASSERT_EQ(m_Messages.size(), 1u);
}

TEST_F(SoundsBakeTest, NoSourceIsNothingToDo)
{
    CSoundsBakeModule module;
    EXPECT_TRUE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/sounds.bindump"));
}
} // namespace
} // namespace hx::bake
