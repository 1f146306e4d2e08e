/*
 * Checks how CQuestData gets its scene and script images: from a bindump cache if a valid one is
 * there, else built from quest.xml. The tests write real files, load them through a holder and
 * look at the bytes, the ownership flag and the dialogs shown. Good caches are made by loading the
 * XML first and writing the result back to disk. The damage tests then change one field at a time
 * and expect one message and a rebuilt image.
 */
#include "qe/QuestData.h"

#include "engine/platform/dialog/Dialog.h"
#include "qe/QuestImageFormat.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qe
{
namespace
{
namespace fs = std::filesystem;
using test::QuestXml;

// The damage tests address the built images by byte offset, so the first level, its first scene,
// that scene's first object and its first action block must keep their shape. The hint "a key" has
// 5 characters and is stored in 8 bytes, and the hall has four top-level objects; some cases rely
// on exactly that. The guid attributes tie each scene to its scene_content.
const std::string kXml = QuestXml(R"(<Structure>
  <level id="level1"><scene id="hall" guid="S1" flags="1"/></level>
  <level id="level2"><scene id="attic" guid="T1"/></level>
</Structure>
<scene_content guid="S1"><objects><image id="key" guid="O1" hint="a key"/><group id="g"><clip id="c"/></group>
  <area id="a"><point offset="1 2"/></area><video id="v"/></objects>
  <scripts><action_block id="take" object="key"><correct_commands><sequence><a/><b x="1"/></sequence>
  </correct_commands><commands active_object="i"><c/></commands></action_block>
  <minigame_block id="m"><arguments><a key="k" value="v"/></arguments></minigame_block>
  <scene_block id="s"><preopen_commands><p/></preopen_commands></scene_block>
  <scene_event_block id="e" event="open"/><group id="g"><column><or_block id="o"/></column></group>
  <cycle id="c"/><environment_block id="env"><commands active_object="z"/></environment_block>
  <auto_action_block id="aa"/></scripts></scene_content>
<scene_content guid="T1"><objects/><scripts/></scene_content>
)");

// Files go to the work folder's "properties/", where the process-wide file system finds them.
class QuestDataTest : public ::testing::Test
{
protected:
    // Starts from an empty folder and drops dialogs left by earlier tests, which would otherwise
    // be counted as this test's messages.
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties");
        hx::platform::TakeShownDialogs();
    }
    void TearDown() override { fs::remove_all("properties"); }

    static void Write(const char* path, const void* bytes, std::size_t size)
    {
        // Binary mode keeps the bytes unchanged on Windows too. The temporary stream closes at the
        // end of the statement, so the file is complete before a test loads it.
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
    }
    static void Write(const char* path, const std::vector<unsigned char>& bytes)
    {
        Write(path, bytes.data(), bytes.size());
    }
    static void WriteXml() { Write("properties/quest.xml", kXml.data(), kXml.size()); }
    static std::vector<std::string> ShownTexts()
    {
        // Taking the dialogs also removes them, so a second call returns only what was shown in
        // between. The damage loops depend on this when they expect exactly one message per case.
        std::vector<std::string> texts;
        for (const auto& shown : hx::platform::TakeShownDialogs())
            texts.push_back(shown.caption + ": " + shown.text);
        return texts;
    }
};

TEST_F(QuestDataTest, ScenesComeFromTheXmlWithoutACacheAndFromTheCacheInPlace)
{
    WriteXml();
    CQuestData data;
    data.LoadScenes();
    ASSERT_NE(data.GetData(), nullptr);
    EXPECT_TRUE(data.IsOwned());
    ASSERT_EQ(data.GetLevelCount(), 2u);
    // A copy, because the next LoadScenes replaces the holder's image.
    const std::vector<unsigned char> built(data.GetData(), data.GetData() + data.GetSize());

    Write("properties/quest.bindump", built);
    // With the XML gone, the second load can only succeed from the cache. The holder then reports
    // that it doesn't own the bytes, and they must equal the built image exactly.
    fs::remove("properties/quest.xml");
    data.LoadScenes();
    EXPECT_FALSE(data.IsOwned());
    ASSERT_EQ(data.GetSize(), built.size());
    EXPECT_EQ(std::vector<unsigned char>(data.GetData(), data.GetData() + data.GetSize()), built);
    EXPECT_EQ(data.GetLevelRecord(1)->id.View(), "level2");
    EXPECT_EQ(data.GetLevelRecord(2), nullptr);
    EXPECT_EQ(data.FindLevelRecord("level2"), data.GetLevelRecord(1));
    // Ids match as a whole: neither a prefix of "level1" nor an extension of "level2" finds a
    // record.
    EXPECT_EQ(data.FindLevelRecord("level"), nullptr);
    EXPECT_EQ(data.FindLevelRecord("level22"), nullptr);
    EXPECT_TRUE(ShownTexts().empty());
    data.Free();
    EXPECT_EQ(data.GetData(), nullptr);
    EXPECT_EQ(data.GetLevelCount(), 0u);
    // Freeing an already empty holder must be accepted.
    data.Free();
}

TEST_F(QuestDataTest, NothingToLoadLeavesOnlyTheMagic)
{
    // No file exists here, neither cache nor XML. The holder still gets a valid image of 4 bytes,
    // and lookups in it answer null instead of failing.
    CQuestData data;
    data.LoadScenes();
    EXPECT_EQ(data.GetSize(), 4u);
    EXPECT_EQ(data.GetLevelCount(), 0u);
    EXPECT_EQ(data.GetLevelRecord(0), nullptr);
    EXPECT_EQ(data.FindLevelRecord(""), nullptr);
    data.LoadScripts();
    EXPECT_EQ(data.GetSize(), 4u);
    EXPECT_EQ(data.FindScriptRecord(hx::NameKey("level1")), nullptr);
}

TEST_F(QuestDataTest, AnOlderSceneCacheIsReportedWithBothVersions)
{
    WriteXml();
    // The fourth byte of the magic is the version, here 1 instead of 2. It must be recognised
    // before the rest is read, as the remaining zeros form no level record.
    const unsigned char older[] = {'Q', 'S', 'T', 1, 0, 0, 0, 0};
    Write("properties/quest.bindump", older, sizeof(older));
    CQuestData data;
    data.LoadScenes();
    const auto shown = ShownTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Error: quest.bindump is corrupted or has incompatible version.Supported version 2, "
                        "version in bindump 1.\n");
    // The refused cache is replaced by the source.
    EXPECT_TRUE(data.IsOwned());
    EXPECT_EQ(data.GetLevelCount(), 2u);
}

// Each damage, done to a good cache, must be refused before anything walks it.
TEST_F(QuestDataTest, DamagedSceneCachesAreRefusedAsAWhole)
{
    WriteXml();
    CQuestData source;
    source.LoadScenes();
    const std::vector<unsigned char> good(source.GetData(), source.GetData() + source.GetSize());
    // Overwrites one 32-bit field; memcpy puts no demand on the alignment of the offset.
    const auto word = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
    { std::memcpy(b.data() + at, &v, 4); };
    // Skips the 4-byte magic and the first level's 104-byte header, giving 112.
    const std::size_t scene = 4 + 104;
    // The scene header takes 140 bytes, so the first object starts at 252.
    const std::size_t object = scene + 140;
    // Level fields: scene count at 96, size at 100. Scene fields: object count at 132, size at
    // 136. Object fields: hint size at 204, kind at 208, hint text from 212. A key starts with its
    // length and has its hash at offset 4, so b[4 + 4] is the hash of the first level's id.
    // Filling all 8 hint bytes with 'x' leaves no zero to end the text.
    const struct
    {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"shorter than the magic", [](auto& b) { b.resize(2); }},
        {"cut in a record", [](auto& b) { b.resize(b.size() - 8); }},
        {"level size 0", [&](auto& b) { word(b, 4 + 100, 0); }},
        {"level size past the end", [&](auto& b) { word(b, 4 + 100, 0x7FFFFFF0); }},
        {"scene count too high", [&](auto& b) { word(b, 4 + 96, 2); }},
        {"scene size 0", [&](auto& b) { word(b, scene + 136, 0); }},
        {"object count too low", [&](auto& b) { word(b, scene + 132, 3); }},
        {"unknown object kind", [&](auto& b) { word(b, object + 208, 0); }},
        {"hint without terminator", [&](auto& b) { std::memset(b.data() + object + 212, 'x', 8); }},
        {"hint size odd", [&](auto& b) { word(b, object + 204, 7); }},
        {"key length past capacity", [&](auto& b) { b[4] = 200; }},
        {"key hash wrong", [&](auto& b) { b[4 + 4] ^= 1; }},
        {"key hash missing", [&](auto& b) { b[4 + 4] = b[4 + 5] = 0; }},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an intact copy, so the damages don't add up.
        std::vector<unsigned char> bad = good;
        c.damage(bad);
        std::string reason;
        // Asks the validator directly first, then goes through the file, which shows that the
        // holder acts on a refusal.
        EXPECT_FALSE(ValidateSceneImage(bad.data(), bad.size(), &reason)) << c.what;
        Write("properties/quest.bindump", bad);
        CQuestData data;
        data.LoadScenes();
        EXPECT_EQ(ShownTexts().size(), 1u) << c.what;
        // An owned image with both levels means it was rebuilt from the XML, not taken from the
        // bad cache.
        EXPECT_TRUE(data.IsOwned()) << c.what;
        EXPECT_EQ(data.GetLevelCount(), 2u) << c.what;
    }
}

TEST_F(QuestDataTest, ScriptsComeFromTheCacheOrTheXmlAndAreFoundByLevelId)
{
    WriteXml();
    CQuestData data;
    data.LoadScripts();
    ASSERT_TRUE(data.IsOwned());
    EXPECT_EQ(data.GetLevelCount(), 2u);
    EXPECT_EQ(data.GetLevelRecord(0), nullptr) << "a script image holds no scene records";
    const ScriptLevelRecord* level = data.FindScriptRecord(hx::NameKey("level1"));
    ASSERT_NE(level, nullptr);
    // <scripts> has only eight direct children, so the count also takes in what is nested in the
    // <group>.
    EXPECT_EQ(level->blockCount, 9u);
    EXPECT_EQ(data.FindScriptRecord(hx::NameKey("level3")), nullptr);

    const std::vector<unsigned char> built(data.GetData(), data.GetData() + data.GetSize());
    Write("properties/quest_script.bindump", built);
    // A fresh holder, so that nothing of the built image can stand in for the cached one.
    CQuestData cached;
    cached.LoadScripts();
    EXPECT_FALSE(cached.IsOwned());
    EXPECT_EQ(std::vector<unsigned char>(cached.GetData(), cached.GetData() + cached.GetSize()), built);
    EXPECT_NE(cached.FindScriptRecord(hx::NameKey("level2")), nullptr);
    EXPECT_TRUE(ShownTexts().empty());
    // Repeated calls must hand out the same holder.
    EXPECT_EQ(&GetScriptData(), &GetScriptData());
}

TEST_F(QuestDataTest, DamagedScriptCachesAreRefusedAsAWhole)
{
    WriteXml();
    CQuestData source;
    source.LoadScripts();
    const std::vector<unsigned char> good(source.GetData(), source.GetData() + source.GetSize());
    const auto word = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
    { std::memcpy(b.data() + at, &v, 4); };
    // A script level header is 108 bytes, 4 more than a scene level header, so the first scene
    // script starts at 4 + 108 = 112.
    const std::size_t script = 4 + 108;
    // After the 80-byte scene-script header the first block, the action block "take", starts at
    // 192.
    const std::size_t block = script + 80;
    // Offsets follow the action block: size at 8, condition list at 300, tree flag at 308, first
    // command at 316. A command begins with its size, then its kind. The per-item part comes after
    // the 612-byte tree, so its flag lies at 192 + 316 + 612 + 100 = 1220 in the image.
    const struct
    {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"another version", [](auto& b) { b[3] = 2; }},
        {"cut in a record", [](auto& b) { b.resize(b.size() - 4); }},
        {"block total too low", [&](auto& b) { word(b, 4 + 100, 1); }},
        {"scene-script count too high", [&](auto& b) { word(b, 4 + 96, 5); }},
        {"scene-script size 0", [&](auto& b) { word(b, script + 76, 0); }},
        {"kind run moved", [&](auto& b) { word(b, script + 16, 84); }},
        {"block size 0", [&](auto& b) { word(b, block + 8, 0); }},
        {"condition list past the block", [&](auto& b) { word(b, block + 300, 1000); }},
        {"tree flag without a tree", [&](auto& b) { word(b, block + 308, 3); }},
        {"command kind unknown", [&](auto& b) { word(b, block + 316 + 4, 7); }},
        {"command size 0", [&](auto& b) { word(b, block + 316, 0); }},
        {"named command pair count too high", [&](auto& b) { word(b, block + 316 + 12 + 104, 2); }},
        // The correct tree is a sequence of two empty commands: 12 + 300 + 300 bytes.
        {"per-item flag not 0 or 1", [&](auto& b) { word(b, block + 316 + 612 + 100, 2); }},
        {"per-item size wrong", [&](auto& b) { word(b, block + 316 + 612 + 96, 104); }},
    };
    for (const auto& c : cases)
    {
        std::vector<unsigned char> bad = good;
        c.damage(bad);
        EXPECT_FALSE(ValidateScriptImage(bad.data(), bad.size(), nullptr)) << c.what;
        Write("properties/quest_script.bindump", bad);
        CQuestData data;
        data.LoadScripts();
        // Kept in a variable because reading the dialogs empties the list, and both the count and
        // the text are checked. Unlike the scene message, this one names no version numbers.
        const auto shown = ShownTexts();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0], "Error: quest_script.bindump has incompatible version.");
        EXPECT_TRUE(data.IsOwned()) << c.what;
        EXPECT_NE(data.FindScriptRecord(hx::NameKey("level1")), nullptr) << c.what;
    }
}
} // namespace
} // namespace qe
