/*
 * Checks that the baked string caches give the engine the same texts as the XML they are made
 * from. The fixture clears the folder "properties" and points both roots of the bake context at
 * the current folder, so a test writes its XML there, bakes, and then looks at the files or loads
 * a CStringTable from them. One test reaches the module by name through the registry; the others
 * call it directly.
 */
#include "tools/bake/StringsBakeModule.h"

#include "engine/graphics/StringTable.h"
#include "engine/platform/dialog/Dialog.h"
#include "tools/bake/BakeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hx::bake
{
namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The baked caches land in the work folder's "properties/", where the engine looks for them.
class StringsBakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties");
        platform::ForceDialogHeadless(true);
        // Emptied here because the first test ends by expecting no shown dialog; one left from an
        // earlier test would fail it.
        platform::TakeShownDialogs();
        m_Context.contentRoot = fs::current_path();
        m_Context.outputRoot = fs::current_path();
        m_Context.messages = &m_Messages;
    }
    void TearDown() override { fs::remove_all("properties"); }
    static void WriteXml(const std::string& text)
    {
        std::ofstream(CStringTable::kXmlPath, std::ios::binary) << text;
    }

    BakeContext m_Context;
    std::vector<std::string> m_Messages;
};

TEST_F(StringsBakeTest, EngineReadsEveryFormTheSame)
{
    // The id 10 stands twice and the table counts four strings, so the duplicate is kept, but a
    // lookup must find the first text. String 11 is "$10!": the reference ends at the "!" and the
    // whole expands to "Start & go!".
    WriteXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n"
             "<string id=\"10\">Start &amp; go</string>\n<string "
             "id=\"-4\">\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
             "</string>\n<string id=\"11\">$10!</string>\n<string id=\"10\">later "
             "duplicate</string>\n</strings>\n");
    CStringsBakeModule module;
    ASSERT_TRUE(module.Bake(m_Context));
    ASSERT_TRUE(fs::exists(CStringTable::kBindumpPath));
    ASSERT_TRUE(fs::exists(CStringTable::kUtf16Path));
    EXPECT_EQ(m_Messages.size(), 2u);

    const std::string bindump = ReadAll(CStringTable::kBindumpPath);
    const std::string utf16 = ReadAll(CStringTable::kUtf16Path);
    EXPECT_EQ(bindump.substr(0, 4), std::string("S16\x01", 4));
    EXPECT_EQ(utf16.substr(0, 4), "S16L");
    // Past the four-byte mark the two caches must agree byte for byte.
    EXPECT_EQ(bindump.substr(4), utf16.substr(4));

    auto check = [](const char* form)
    {
        CStringTable table;
        table.Load();
        EXPECT_EQ(table.GetCount(), 4u) << form;
        EXPECT_EQ(WString(table.GetString(10)), u"Start & go") << form;
        EXPECT_EQ(WString(table.GetString(-4)), u"\u041F\u0440\u0438\u0432\u0435\u0442") << form;
        EXPECT_EQ(table.ExpandReferences(table.GetString(11)), u"Start & go!") << form;
    };
    check("bindump");
    // Taking the tested form away forces the next load to use another one, down to the XML itself.
    fs::remove(CStringTable::kBindumpPath);
    check("utf16 cache");
    fs::remove(CStringTable::kUtf16Path);
    check("xml");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(StringsBakeTest, BrokenSourceWritesNothing)
{
    WriteXml("<?xml?><strings><string id=\"1\">cut off");
    const CBakeRegistry registry = CBakeRegistry::WithBuiltinModules();
    EXPECT_FALSE(registry.Run({"strings"}, m_Context));
    EXPECT_FALSE(fs::exists(CStringTable::kBindumpPath));
    EXPECT_FALSE(fs::exists(CStringTable::kUtf16Path));
    EXPECT_FALSE(fs::exists(std::string(CStringTable::kBindumpPath) + ".tmp"));
}

TEST_F(StringsBakeTest, MissingSourceIsNothingToDo)
{
    CStringsBakeModule module;
    EXPECT_TRUE(module.Bake(m_Context));
    EXPECT_FALSE(fs::exists(CStringTable::kBindumpPath));
}

TEST_F(StringsBakeTest, RebakeReplacesTheOldCaches)
{
    CStringsBakeModule module;
    WriteXml("<?xml?><s><t id=\"1\">old</t></s>");
    ASSERT_TRUE(module.Bake(m_Context));
    WriteXml("<?xml?><s><t id=\"1\">new</t></s>");
    ASSERT_TRUE(module.Bake(m_Context));
    // With the XML gone the text can come from the caches alone, so "new" shows that the second
    // bake replaced them.
    fs::remove(CStringTable::kXmlPath);
    CStringTable table;
    table.Load();
    EXPECT_EQ(WString(table.GetString(1)), u"new");
}

TEST_F(StringsBakeTest, WritesIntoASeparateOutputFolder)
{
    WriteXml("<?xml?><s><t id=\"1\">x</t></s>");
    // The XML is still read from contentRoot; the caches keep their relative path below the new
    // root.
    m_Context.outputRoot = fs::current_path() / "out";
    CStringsBakeModule module;
    ASSERT_TRUE(module.Bake(m_Context));
    EXPECT_TRUE(fs::exists(fs::path("out") / CStringTable::kBindumpPath));
    EXPECT_FALSE(fs::exists(CStringTable::kBindumpPath));
    fs::remove_all("out");
}
} // namespace
} // namespace hx::bake
