/*
 * Checks XML saving by writing real files and reading them back, as raw bytes or through ParseXml.
 * Documents are built in a CXmlWriter, directly or through a CXmlElementWriter, and reach the disk
 * only with SaveToFile. The fixture gives each test an empty folder and routes diagnostics into
 * g_Lines, so a failed save can be checked by its log line as well as by its result.
 */
#include "engine/misc/XmlWriter.h"
#include "engine/misc/XmlElementWriter.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace hx
{
namespace
{
namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so the exact comparisons hold on Windows too. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Global because the sink is a plain function pointer and carries no user data; SetUp empties it
// for each test.
std::vector<std::string> g_Lines;
// Formats a message as "category/level: text", the form the failed-save test searches for.
void Capture(const char* category, int level, const char* text)
{
    g_Lines.push_back(std::string(category) + "/" + std::to_string(level) + ": " + text);
}

class XmlWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() /
                ("hx_xmlwriter_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left this folder behind, and its files would
        // distort the checks for absent ones.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        g_Lines.clear();
        misc::SetDiagnosticsSink(&Capture);
    }
    void TearDown() override
    {
        // The sink is removed first, so messages no longer reach g_Lines once the test is over.
        misc::SetDiagnosticsSink(nullptr);
        fs::remove_all(m_Dir);
    }
    WString PathW(const std::string& name) const { return Utf8ToWide((m_Dir / name).string()); }
    fs::path m_Dir;
};

TEST_F(XmlWriterTest, WritesAnAttributeElementAsOneLine)
{
    CXmlWriter writer(true);
    CXmlElementWriter element(writer, "GameSettings");
    element.WriteAttribute("volume", "80");
    element.WriteAttribute("uid", "a\"b");
    element.WriteAttributeW("name", u"<Anna & \"Bo\">\t");
    element.Close();
    // The second Close must add nothing: the expected text holds a single " />" and line end.
    element.Close();
    ASSERT_TRUE(writer.SaveToFile(PathW("settings.xml")));
    EXPECT_EQ(
        ReadFile(m_Dir / "settings.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<GameSettings volume=\"80\" uid=\"a&quot;b\" name=\"&lt;Anna &amp; &quot;Bo&quot;&gt;&#x09;\" />\n");
    EXPECT_FALSE(fs::exists(m_Dir / "settings.xml.tmp"));
}

// A profile-like document goes through the writer and the reader and comes back identical.
TEST_F(XmlWriterTest, ProfileReadsBackIdentical)
{
    const std::map<std::string, WString> values = {
        {"name", u"Zo\u00eb <\"the\" 'great'> & co\r\nline two\ttab"},
        {"uid", u"a1b2c3d4"},
        {"emoji", u"\U0001F600 \u20AC\u4E2D"},
        {"empty", u""},
    };
    // The declaration is needed here: ParseXml refuses a document without one, and its UTF-8
    // encoding is what sets the flag checked in the callback.
    CXmlWriter writer(true);
    CXmlElementWriter profile(writer, "profile");
    for (const auto& [key, value] : values)
        profile.WriteAttributeW(key.c_str(), value);
    profile.Close();
    ASSERT_TRUE(writer.SaveToFile(PathW("profile.xml")));

    const std::string doc = ReadFile(m_Dir / "profile.xml");
    struct Reader
    {
        std::map<std::string, WString> read;
        static void Attribute(void* user, XmlStackEntry*, int, XmlSpan name, XmlSpan value, bool utf8)
        {
            // A failed assertion here leaves only this callback; the value is then missing from
            // the map, so the final comparison fails as well.
            ASSERT_TRUE(utf8);
            static_cast<Reader*>(user)->read[std::string(name.data, name.length)] =
                Utf8ToWide(std::string_view(value.data, value.length));
        }
    } reader;
    ASSERT_TRUE(
        ParseXml(doc.data(), doc.size(), &reader, nullptr, &Reader::Attribute, nullptr, nullptr, nullptr));
    EXPECT_EQ(reader.read, values);
}

TEST_F(XmlWriterTest, LongDocumentsSpanChunks)
{
    // Passing false leaves out the declaration, so the file must equal the appended text alone.
    CXmlWriter writer(false);
    std::string expected;
    const std::string piece(1000, 'x');
    for (int i = 0; i < 600; ++i)
    {
        writer.Append(piece.c_str(), static_cast<std::ptrdiff_t>(piece.size()));
        writer.Append("\n");
        expected += piece + "\n";
    }
    // The loop makes 600 * 1001 = 600600 bytes. If the chunk size ever reached 300300, this stops
    // the test instead of letting it pass without spanning more than two chunks.
    ASSERT_GT(expected.size(), 2 * CXmlWriter::kChunkSize);
    ASSERT_TRUE(writer.SaveToFile(PathW("big.xml")));
    EXPECT_EQ(ReadFile(m_Dir / "big.xml"), expected);
}

TEST_F(XmlWriterTest, BackslashPathsWork)
{
    fs::create_directories(m_Dir / "sub");
    CXmlWriter writer(false);
    writer.Append("<a/>\n");
    // The path mixes the folder's own separators with backslashes, and the file must still land in
    // "sub", not under a name containing backslashes.
    const WString path = Utf8ToWide(m_Dir.string()) + u"\\sub\\a.xml";
    ASSERT_TRUE(writer.SaveToFile(path));
    EXPECT_EQ(ReadFile(m_Dir / "sub" / "a.xml"), "<a/>\n");
}

TEST_F(XmlWriterTest, FailedSaveKeepsTheOldFileAndLogs)
{
    {
        std::ofstream(m_Dir / "keep.xml") << "old";
    }
    CXmlWriter writer(true);
    // Saving does not create missing folders, so the open fails.
    EXPECT_FALSE(writer.SaveToFile(PathW("missing/folder/x.xml")));
    // This has to be an ASSERT, since the next lines index g_Lines[0].
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_NE(g_Lines[0].find("xmlwriter/3: Cannot open file to save (\""), std::string::npos);
    EXPECT_NE(g_Lines[0].find("missing/folder/x.xml\")"), std::string::npos);

    // A target that is a folder cannot be replaced: the save fails, nothing is left behind.
    fs::create_directories(m_Dir / "dir.xml" / "inner");
    // The inner folder keeps dir.xml from being empty, so it cannot be removed like an empty
    // directory to make room for the file.
    EXPECT_FALSE(writer.SaveToFile(PathW("dir.xml")));
    EXPECT_FALSE(fs::exists(m_Dir / "dir.xml.tmp"));
    EXPECT_EQ(ReadFile(m_Dir / "keep.xml"), "old");
}
} // namespace
} // namespace hx
