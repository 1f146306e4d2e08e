/*
 * Checks the bake of properties/quest.xml into two caches, quest.bindump for the scenes and
 * quest_script.bindump for the scripts. The engine's CQuestData serves as the reference: it loads
 * from the XML while no cache exists and from the caches after the bake, and both images must
 * match. The other tests cover sources that are cut short, that parse but would lose content, or
 * that are absent; in none of them may either cache appear. The fixture gives each test an empty
 * properties/ folder and collects the module's messages.
 */
#include "tools/bake/QuestBakeModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/dialog/Dialog.h"
#include "qe/QuestData.h"

namespace hx::bake
{
namespace
{
namespace fs = std::filesystem;

// The caches land in the work folder's "properties/", where the engine looks for them.
class QuestBakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties");
        m_Context.contentRoot = fs::current_path();
        m_Context.outputRoot = fs::current_path();
        m_Context.messages = &m_Messages;
        // Throws away dialogs recorded before this test, so that a later check for an empty list
        // speaks for this test alone.
        platform::TakeShownDialogs();
    }
    void TearDown() override { fs::remove_all("properties"); }
    static void WriteXml(const std::string& text)
    {
        std::ofstream("properties/quest.xml", std::ios::binary) << text;
    }
    static std::vector<unsigned char> Image(const qe::CQuestData& data)
    {
        // Copies the image into a vector, so that a comparison covers both length and bytes.
        return {data.GetData(), data.GetData() + data.GetSize()};
    }

    BakeContext m_Context;
    std::vector<std::string> m_Messages;
};

TEST_F(QuestBakeTest, TheEngineLoadsBothCachesAsItWouldBuildTheXml)
{
    // The text starts right after the opening parenthesis because an XML declaration must be the
    // very first thing in the document. The quest mixes grouped scenes and objects, an or_block
    // nested in a cycle, and blocks that refer to others by guid.
    WriteXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<quest>
 <Structure>
  <level id="level1">
   <scene id="hall" guid="S1" flags="1" size="1280 800" work_area="0 0 1280 800"/>
   <group id="closeups"><scene id="box" guid="S2" flags="2"/></group>
  </level>
 </Structure>
 <scene_content guid="S1">
  <objects>
   <image id="key" guid="O1" image_id="key_img" color="-1" offset="400 600" size="64 32" hint="key"/>
   <group id="door" guid="O2"><clip id="c" clip_id="tick"/><video id="v" video_id="tv.webm"/></group>
   <area id="exit" guid="O7"><point offset="1 2"/><point offset="3 4"/></area>
  </objects>
  <scripts>
   <auto_action_block id="intro" guid="B1"><commands><say text="100"/></commands></auto_action_block>
   <action_block id="take" guid="B2" object="key"><unblock_inputs><i guid="B1"/></unblock_inputs>
    <correct_commands><parallel><take_inventory object="key" text="101"/><play_sound sound="s"/></parallel>
    </correct_commands></action_block>
   <cycle id="loop" guid="B7"><column><or_block id="any" guid="B6"><inputs><i guid="B2"/></inputs></or_block>
   </column></cycle>
  </scripts>
 </scene_content>
 <scene_content guid="S2"><objects/><scripts/></scene_content>
</quest>
)");
    // These loads come before the bake, while there is no cache to prefer. The ownership check
    // below proves that they built their images from the XML, since an image read from a cache is
    // not owned.
    qe::CQuestData scenesFromXml;
    scenesFromXml.LoadScenes();
    qe::CQuestData scriptsFromXml;
    scriptsFromXml.LoadScripts();
    ASSERT_TRUE(scenesFromXml.IsOwned() && scriptsFromXml.IsOwned());

    CQuestBakeModule module;
    ASSERT_TRUE(module.Bake(m_Context));
    // One message for each cache written.
    ASSERT_EQ(m_Messages.size(), 2u);
    ASSERT_TRUE(fs::exists("properties/quest.bindump"));
    ASSERT_TRUE(fs::exists("properties/quest_script.bindump"));

    qe::CQuestData scenes;
    scenes.LoadScenes();
    qe::CQuestData scripts;
    scripts.LoadScripts();
    EXPECT_FALSE(scenes.IsOwned()) << "read from the cache";
    EXPECT_FALSE(scripts.IsOwned()) << "read from the cache";
    EXPECT_EQ(Image(scenes), Image(scenesFromXml));
    EXPECT_EQ(Image(scripts), Image(scriptsFromXml));
    EXPECT_EQ(scenes.GetLevelCount(), 1u);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(QuestBakeTest, ABrokenSourceFailsAndWritesNothing)
{
    WriteXml("<?xml version=\"1.0\"?>\n<quest><Structure><level id=\"l\">");
    CQuestBakeModule module;
    EXPECT_FALSE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists("properties/quest.bindump"));
    EXPECT_FALSE(fs::exists("properties/quest_script.bindump"));
    // A document that does not parse gives a single message, unlike the content errors below,
    // which add a closing count.
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_NE(m_Messages[0].find("not a complete XML document"), std::string::npos) << m_Messages[0];
}

// Each source builds an image the engine could play, but with something of the author's work lost.
TEST_F(QuestBakeTest, ACutOrLeftOutElementIsAContentErrorThatNamesIt)
{
    // 100 bytes, 13 over the limit of 87 that the message quotes.
    const std::string longId(100, 'x');
    const struct
    {
        std::string objects;
        std::string scripts;
        const char* named;
    } cases[] = {
        {"", "<action_block id=\"" + longId + "\" guid=\"B1\"/>", "is longer than 87 bytes"},
        {"", std::string("<action_block id=\"a\0b\" guid=\"B1\"/>", 34), "holds a NUL byte"},
        {"", "<note_block id=\"n\"/>", "<note_block> in scripts is no block"},
        {"", "<cycle id=\"c\"><loop_inputs/><column><i guid=\"M\"/></column></cycle>",
         "<loop_inputs> in block \"c\" is not read"},
        {"", "<or_block id=\"o\"><unblock_inputs/></or_block>",
         "<unblock_inputs> in block \"o\" is not read"},
        {"<sprite id=\"s\"/>", "", "of unknown kind <sprite>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        m_Messages.clear();
        // Apart from the case's own elements the quest is the same valid frame each time, so a
        // case yields exactly one content error.
        WriteXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"l\">"
                 "<scene id=\"hall\" guid=\"S1\"/></level></Structure><scene_content guid=\"S1\"><objects>" +
                 c.objects + "</objects><scripts>" + c.scripts + "</scripts></scene_content></quest>");
        CQuestBakeModule module;
        EXPECT_FALSE(module.Bake(m_Context));
        EXPECT_FALSE(fs::exists("properties/quest.bindump"));
        EXPECT_FALSE(fs::exists("properties/quest_script.bindump"));
        // The first message names the element at fault and the second gives the total, so a second
        // error in the same source would break the count.
        ASSERT_EQ(m_Messages.size(), 2u);
        EXPECT_NE(m_Messages[0].find(c.named), std::string::npos) << m_Messages[0];
        EXPECT_NE(m_Messages[1].find("1 content errors"), std::string::npos) << m_Messages[1];
    }
}

TEST_F(QuestBakeTest, NoSourceIsNothingToBake)
{
    CQuestBakeModule module;
    EXPECT_TRUE(module.Bake(m_Context));
    // The folder must stay empty altogether, which also rules out a partial or temporary file.
    EXPECT_TRUE(fs::is_empty("properties"));
}
} // namespace
} // namespace hx::bake
