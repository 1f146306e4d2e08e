/*
 * Loads short XML documents into CSettingsGroup trees and checks lookup, order, number conversion,
 * cloning and the special named_object element. Most tests parse a string through Load, while the
 * SettingsFileTest fixture writes real files and also reads back the log. A load appends the
 * document's top element to the receiving group, so the tests look below the root rather than at
 * it. References and pointers obtained from a tree are used only while its root is alive.
 */
#include "engine/core/SettingsGroup.h"

#include "engine/core/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/TextConversion.h"
#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace hx::core
{
namespace
{
// The returned group is a nameless container and the document's top element is its child. A parse
// failure is reported with the document text, yet the container is still returned. The caller must
// hold on to it for as long as it uses groups found inside.
std::unique_ptr<CSettingsGroup> Load(const std::string& doc)
{
    auto root = std::make_unique<CSettingsGroup>();
    EXPECT_TRUE(CSettings::LoadXmlBuffer(*root, doc.data(), doc.size(), "test.xml")) << doc;
    return root;
}

TEST(SettingsGroup, MissesYieldTheSharedFallbacks)
{
    auto root = Load("<?xml?><game title=\"T\"/>");
    const CSettingsGroup& game = root->FindChild("game");
    EXPECT_EQ(game.GetAttribute("title"), "T");
    EXPECT_EQ(game.GetAttribute("nope"), "");
    EXPECT_FALSE(game.HasAttribute("nope"));
    EXPECT_EQ(game.FindAttribute("nope"), nullptr);

    const CSettingsGroup& missing = root->FindChild("window");
    // Comparing addresses proves that a miss returns the one shared empty group, not a fresh
    // object. Chained lookups therefore need no null checks, as a lookup on the empty group gives
    // the empty group again. The OrNull forms are for callers that must tell a miss from a group
    // without content.
    EXPECT_EQ(&missing, &CSettingsGroup::Empty());
    EXPECT_EQ(&missing.FindChild("x"), &CSettingsGroup::Empty());
    EXPECT_EQ(missing.GetAttribute("id"), "");
    EXPECT_EQ(missing.GetFirstChildOrNull(), nullptr);
    EXPECT_EQ(&missing.GetFirstChild(), &CSettingsGroup::Empty());
    EXPECT_EQ(root->FindChildOrNull("window"), nullptr);
    EXPECT_EQ(root->FindChildByAttributeOrNull("game", "title", "U"), nullptr);
    EXPECT_EQ(root->FindNamedChildOrNull("x"), nullptr);
    EXPECT_EQ(&root->FindNamedChild("x"), &CSettingsGroup::Empty());
    // An index outside the range, on either side, gives an empty name.
    EXPECT_EQ(game.GetAttributeName(5).Length(), 0);
    EXPECT_EQ(game.GetAttributeName(-1).Length(), 0);
}

TEST(SettingsGroup, AttributesAreSortedAndDuplicatesKept)
{
    auto root = Load("<?xml?><e b=\"2\" a=\"1\" c=\"3\" a=\"again\"/>");
    const CSettingsGroup& e = root->GetFirstChild();
    // Both a attributes are kept, so the sorted names are a, a, b, c and index 3 is c.
    ASSERT_EQ(e.GetAttributeCount(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetAttributeName(0).TextBytes())), "a");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetAttributeName(1).TextBytes())), "a");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetAttributeName(3).TextBytes())), "c");
    const std::string& a = e.GetAttribute("a");
    // Either value is accepted because the order among equal keys is not promised.
    EXPECT_TRUE(a == "1" || a == "again") << a;
    EXPECT_EQ(e.GetAttribute("b"), "2");
    EXPECT_EQ(e.GetAttribute("c"), "3");
}

TEST(SettingsGroup, BinarySearchFindsEveryKey)
{
    // Trying each size from 0 to 17 covers empty, odd and even ranges, where a binary search is
    // easily off by one.
    for (int count = 0; count <= 17; ++count)
    {
        CSettingsGroup group("g");
        // 7 and 17 share no factor, so i * 7 % 17 gives a different number for each i below 17: 0,
        // 7, 14, 4, 11 and so on. The keys are unique and arrive out of order, so the group has to
        // sort them itself.
        for (int i = 0; i < count; ++i)
            group.AddAttribute("key" + std::to_string(i * 7 % 17), std::to_string(i));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(group.GetAttribute("key" + std::to_string(i * 7 % 17)), std::to_string(i)) << count;
        // These misses fall at the ends of the sorted keys: the empty string and "key" come before
        // them all, "key99" after them all, as the last possible one is "key9".
        EXPECT_FALSE(group.HasAttribute("key"));
        EXPECT_FALSE(group.HasAttribute("key99"));
        EXPECT_FALSE(group.HasAttribute(""));
    }
}

// The wrapper element disappears on loading: y becomes a direct child of t and can be found under
// the wrapper's name x as well as by its own tag. Three spellings of the tag are tried because its
// case must not matter.
TEST(SettingsGroup, NamedObjectHandsItsChildrenToTheGroupAround)
{
    for (const char* tag : {"named_object", "Named_Object", "NAMED_OBJECT"})
    {
        const std::string doc =
            std::string("<?xml?><t><") + tag + " name=\"x\"><y v=\"1\"/></" + tag + "></t>";
        auto root = Load(doc);
        const CSettingsGroup& t = root->FindChild("t");
        EXPECT_EQ(t.CountChildren(""), 1) << tag;
        const CSettingsGroup* y = t.GetFirstChildOrNull();
        ASSERT_NE(y, nullptr);
        // The lookup by tag, the lookup by name and the first child must all be the same object,
        // not copies.
        EXPECT_EQ(y, t.FindChildOrNull("y"));
        EXPECT_EQ(y, t.FindNamedChildOrNull("x")) << tag;
        EXPECT_EQ(y->GetAttribute("v"), "1");
        EXPECT_EQ(y->GetParent(), &t);
    }
}

TEST(SettingsGroup, NamedObjectEdgeCasesLoadWithoutHarm)
{
    // Without a name the children join unnamed; at the top or nested directly in another
    // named_object there is no group to join, so it stands as an ordinary element.
    auto unnamed = Load("<?xml?><t><named_object><y/></named_object></t>");
    EXPECT_EQ(unnamed->FindChild("t").CountChildren("y"), 1);
    // Although y has no name, searching for the empty name does not find it.
    EXPECT_EQ(unnamed->FindChild("t").FindNamedChildOrNull(""), nullptr);

    auto top = Load("<?xml?><named_object name=\"n\"><y/></named_object>");
    const CSettingsGroup* asGroup = top->FindChildOrNull("named_object");
    ASSERT_NE(asGroup, nullptr);
    EXPECT_EQ(asGroup->GetAttribute("name"), "n");
    EXPECT_EQ(asGroup->CountChildren("y"), 1);

    auto nested = Load("<?xml?><t><named_object name=\"a\"><named_object name=\"b\"><y/></named_object>"
                       "</named_object></t>");
    // The outer wrapper dissolves and passes its name a to its child. That child is the inner
    // named_object, which stays an ordinary element, keeps b as a plain attribute and still holds
    // y.
    const CSettingsGroup& t = nested->FindChild("t");
    const CSettingsGroup* inner = t.FindNamedChildOrNull("a");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetAttribute("name"), "b");
    EXPECT_EQ(inner->CountChildren("y"), 1);
}

// The name contains an entity, and a later attribute of the same element has one too. Decoding the
// second value must not disturb the first, which is still needed as a&b when the child is joined
// to t.
TEST(SettingsGroup, NamedObjectNameSurvivesLaterEntities)
{
    auto root = Load("<?xml?><t><named_object name=\"a&amp;b\" other=\"&lt;\"><y/></named_object></t>");
    EXPECT_NE(root->FindChild("t").FindNamedChildOrNull("a&b"), nullptr);
}

TEST(SettingsGroup, SearchesGoDepthFirstInDocumentOrder)
{
    auto root =
        Load("<?xml?><r><a id=\"1\"><w id=\"deep\"/></a><w id=\"shallow\"/>"
             "<b><named_object name=\"n\"><c id=\"c1\"><named_object name=\"m\"><d/></named_object></c>"
             "</named_object></b></r>");
    const CSettingsGroup& r = root->FindChild("r");
    // Without the recursive flag only direct children count, so the w below a is passed over. With
    // it, a is searched to the bottom before its next sibling is looked at, so "deep" comes before
    // "shallow".
    EXPECT_EQ(r.FindChild("w").GetAttribute("id"), "shallow");
    EXPECT_EQ(r.FindChild("w", true).GetAttribute("id"), "deep");
    EXPECT_EQ(r.FindChildByAttribute("w", "id", "deep", true).GetAttribute("id"), "deep");
    EXPECT_EQ(r.FindChildByAttributeOrNull("w", "id", "deep", false), nullptr);
    // Attribute values are compared whole, so the beginning "dee" does not match "deep".
    EXPECT_EQ(r.FindChildByAttributeOrNull("w", "id", "dee", true), nullptr);
    // The name n belongs to a child of b, one level further down than a plain search from r goes.
    EXPECT_EQ(r.FindNamedChildOrNull("n"), nullptr);
    const CSettingsGroup& b = r.FindChild("b");
    EXPECT_EQ(b.FindNamedChild("n").GetAttribute("id"), "c1");
    // The group named m is d, which lies inside c, so from b it takes the recursive search to
    // reach it.
    EXPECT_EQ(b.FindNamedChildOrNull("m"), nullptr);
    ASSERT_NE(b.FindNamedChildOrNull("m", true), nullptr);
    EXPECT_EQ(b.FindNamedChildOrNull("m", true)->GetName().Length(), 1);
}

TEST(SettingsGroup, SiblingIterationAndCounting)
{
    auto root = Load("<?xml?><r><i n=\"1\"/><j/><i n=\"2\"/></r>");
    const CSettingsGroup& r = root->FindChild("r");
    std::string order;
    for (const CSettingsGroup* child = r.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        order += std::string(reinterpret_cast<const char*>(child->GetName().TextBytes())) + ",";
    EXPECT_EQ(order, "i,j,i,");
    EXPECT_EQ(r.CountChildren("i"), 2);
    // An empty tag counts every child, whatever it is called.
    EXPECT_EQ(r.CountChildren(""), 3);
    EXPECT_EQ(r.GetNextSibling(), nullptr); // the last (only) top group

    CSettingsGroup parent("p");
    auto unnamed = std::make_shared<CSettingsGroup>();
    parent.AddChild(unnamed, "");
    parent.AddChild(std::make_shared<CSettingsGroup>("q"), "");
    // The group q was added after it, yet a group without a tag of its own reports no next
    // sibling. Code that walks siblings would stop at such a group.
    EXPECT_EQ(unnamed->GetNextSibling(), nullptr);
}

TEST(SettingsGroup, SeveralFilesStackAsSiblings)
{
    CSettingsGroup root;
    const std::string a = "<?xml?><game/>";
    const std::string b = "<?xml?><gui/>";
    ASSERT_TRUE(CSettings::LoadXmlBuffer(root, a.data(), a.size(), "a.xml"));
    ASSERT_TRUE(CSettings::LoadXmlBuffer(root, b.data(), b.size(), "b.xml"));
    EXPECT_EQ(root.CountChildren(""), 2);
    // Each loaded group remembers the file it came from, even when several files share one root.
    EXPECT_EQ(root.FindChild("gui").GetSourceFile(), "b.xml");

    const std::string broken = "<?xml?><extra><half>";
    EXPECT_FALSE(CSettings::LoadXmlBuffer(root, broken.data(), broken.size(), "c.xml"));
    // The extra element had been opened before the error was found. A failed load must leave
    // nothing of it in the receiver.
    EXPECT_EQ(root.CountChildren(""), 2);
}

TEST(SettingsGroup, NumbersAndText)
{
    auto root =
        Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><n f=\"2.5\" neg=\"-3\" plus=\"+4\" empty=\"\" "
             "bad=\"12px\" word=\"abc\" big=\"1e99\" w=\"Gr\xC3\xBC\xC3\x9F &amp; \xE2\x82\xAC\" "
             "space=\" 5\" nan=\"nan\"/>");
    const CSettingsGroup& n = root->FindChild("n");
    EXPECT_FLOAT_EQ(n.GetAttributeFloat("f"), 2.5f);
    EXPECT_FLOAT_EQ(n.GetAttributeFloat("neg"), -3.0f);
    EXPECT_FLOAT_EQ(n.GetAttributeFloat("plus"), 4.0f);
    EXPECT_EQ(n.GetAttributeInt("neg"), -3);
    EXPECT_EQ(n.GetAttributeInt("plus"), 4);
    // The whole text has to be a number: trailing letters, a leading space, an empty value and
    // "nan" all give 0, the same as a missing attribute. A caller who must tell these apart has to
    // ask HasAttribute.
    for (const char* zero : {"empty", "bad", "word", "missing", "space", "nan"})
    {
        EXPECT_EQ(n.GetAttributeFloat(zero), 0.0f) << zero;
        EXPECT_EQ(n.GetAttributeInt(zero), 0) << zero;
    }
    // Text with a fraction is not cut down to an integer: "2.5" gives 0, not 2.
    EXPECT_EQ(n.GetAttributeInt("f"), 0);
    EXPECT_EQ(n.GetAttributeInt("big"), 0);
    // 1e99 is beyond the range of a float and still comes out as a huge value, whereas the integer
    // form gives 0.
    EXPECT_GT(n.GetAttributeFloat("big"), 1e38f);
    // The UTF-8 bytes C3 BC, C3 9F and E2 82 AC become U+00FC, U+00DF and U+20AC, and the entity
    // becomes a plain ampersand. GetString gives the same text as UTF-8.
    EXPECT_EQ(n.GetWString("w"), u"Gr\u00fc\u00df & \u20AC");
    EXPECT_EQ(n.GetString("w"), "Gr\xC3\xBC\xC3\x9F & \xE2\x82\xAC");
    EXPECT_EQ(n.GetWString("missing"), u"");
}

TEST(SettingsGroup, CloneKeepsStructureNamesAndValues)
{
    auto root = Load("<?xml?><t a=\"1\"><named_object name=\"x\"><y b=\"2\"/></named_object><z/></t>");
    CSettingsGroup copy;
    root->FindChild("t").CloneInto(copy);
    // The original is destroyed before the copy is examined, so a copy that still leaned on the
    // source tree would fail here.
    root.reset();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.GetName().TextBytes())), "t");
    EXPECT_EQ(copy.GetAttribute("a"), "1");
    EXPECT_EQ(copy.CountChildren(""), 2);
    ASSERT_NE(copy.FindNamedChildOrNull("x"), nullptr);
    EXPECT_EQ(copy.FindNamedChild("x").GetAttribute("b"), "2");
    // Children must point to the copy as their parent, not to the group they were cloned from.
    EXPECT_EQ(copy.FindNamedChild("x").GetParent(), &copy);
    EXPECT_EQ(copy.FindChildOrNull("z")->GetNextSibling(), nullptr);
}

TEST(SettingsGroup, LongNamesAreCutNotOverrun)
{
    const std::string longName(200, 'k');
    auto root = Load("<?xml?><" + longName + " " + longName + "=\"v\"/>");
    const CSettingsGroup* group = root->GetFirstChildOrNull();
    ASSERT_NE(group, nullptr);
    // A tag of 200 characters is stored as its first 87. The attribute lookup still succeeds with
    // the full key, so callers need not shorten it themselves.
    EXPECT_EQ(group->GetName().Length(), 87);
    EXPECT_EQ(group->GetAttribute(longName), "v");
}
// Real files on disk, with the log open, so the messages a content author sees are checked too.
class SettingsFileTest : public ::testing::Test
{
protected:
    // The folder must exist before the log is opened in it. The log and most test files are named
    // relative to the current folder, which therefore must not change during a test. The folder
    // stays after the test, so a file meant to be missing needs a name that no test writes.
    void SetUp() override
    {
        m_Dir = std::filesystem::current_path() / "settings_files";
        std::filesystem::create_directories(m_Dir);
        m_LogPath = m_Dir / "log.hxlog";
        ASSERT_TRUE(CLog::Instance().Open(u"settings_files/log.hxlog"));
    }
    void TearDown() override { CLog::Instance().Close(); }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before it is loaded. Binary mode keeps line ends as given.
        std::ofstream(m_Dir / name, std::ios::binary) << text;
    }
    std::string LogText()
    {
        CLog::Instance().Flush();
        std::ifstream in(m_LogPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path m_Dir;
    std::filesystem::path m_LogPath;
};

TEST_F(SettingsFileTest, LoadsGameXmlLikeFilesByBothPathForms)
{
    Write("game.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<game debug=\"2\" title=\"$1\">\r\n"
                      "  <window width=\"1280\" height=\"720\"/>\r\n</game>\r\n");
    CSettingsGroup root;
    // The same file is loaded through a narrow path with a backslash, a wide relative path and a
    // wide absolute path. Each load adds another game element, which gives the count of 3.
    ASSERT_TRUE(CSettings::LoadXml(root, "settings_files\\game.xml"));
    ASSERT_TRUE(CSettings::LoadXml(root, WStringView(u"settings_files/game.xml")));
    ASSERT_TRUE(CSettings::LoadXml(root, Utf8ToWide((m_Dir / "game.xml").string())));
    EXPECT_EQ(root.CountChildren("game"), 3);
    const CSettingsGroup& game = root.FindChild("game");
    EXPECT_EQ(game.GetAttributeInt("debug"), 2);
    EXPECT_FLOAT_EQ(game.FindChild("window").GetAttributeFloat("width"), 1280.0f);
    const std::string log = LogText();
    // The log repeats the path as the caller spelled it, so the backslash is still there.
    EXPECT_NE(log.find("[core][0]: CSettings::LoadXml loading settings_files\\game.xml"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[core][0]: CSettings::LoadXml loading settings_files/game.xml"), std::string::npos);
}

TEST_F(SettingsFileTest, MissingAndBrokenFilesAreLoggedAndLeaveTheReceiver)
{
    Write("broken.xml", "<?xml?><a><b x=\"1\"></a");
    // This document is well formed but has no XML declaration, and that alone makes the load fail.
    Write("nodecl.xml", "<root/>");
    CSettingsGroup root;
    root.AddAttribute("kept", "yes");
    EXPECT_FALSE(CSettings::LoadXml(root, "settings_files/none.xml"));
    EXPECT_FALSE(CSettings::LoadXml(root, "settings_files/broken.xml"));
    EXPECT_FALSE(CSettings::LoadXml(root, WStringView(u"settings_files/nodecl.xml")));
    // Nothing of the broken file remains, although its a and b elements had been opened, and the
    // receiver keeps the attribute it had before.
    EXPECT_EQ(root.CountChildren(""), 0);
    EXPECT_EQ(root.GetAttribute("kept"), "yes");
    const std::string log = LogText();
    for (const char* name : {"none.xml", "broken.xml", "nodecl.xml"})
        EXPECT_NE(
            log.find(std::string("[core][3]: CSettings::LoadXml failed on file settings_files/") + name),
            std::string::npos)
            << name << "\n"
            << log;
}

TEST_F(SettingsFileTest, NarrowPathsReadPacksFirstWidePathsOnlyTheDisk)
{
    Write("game.xml", "<?xml?><game source=\"loose\"/>");
    tools::CPackWriter writer;
    const std::string packed = "<?xml?><game source=\"pack\"/>";
    ASSERT_TRUE(
        writer.AddFile("settings_files/game.xml", std::vector<unsigned char>(packed.begin(), packed.end())));
    ASSERT_TRUE(writer.WriteTo("settings_test.pack"));
    CPackFileSystem& files = CPackFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("settings_test.pack"));
    CSettingsGroup root;
    // These checks are non-fatal on purpose: leaving the test here would skip the unmount, and the
    // pack would stay mounted in the shared file system for later tests.
    EXPECT_TRUE(CSettings::LoadXml(root, "settings_files/game.xml"));
    EXPECT_TRUE(CSettings::LoadXml(root, WStringView(u"settings_files/game.xml")));
    files.UnmountPack("settings_test.pack");
    std::filesystem::remove("settings_test.pack");
    ASSERT_EQ(root.CountChildren("game"), 2);
    // Children stand in load order, so the first comes from the narrow path and its sibling from
    // the wide one.
    EXPECT_EQ(root.GetFirstChild().GetAttribute("source"), "pack");
    ASSERT_NE(root.GetFirstChild().GetNextSibling(), nullptr);
    EXPECT_EQ(root.GetFirstChild().GetNextSibling()->GetAttribute("source"), "loose");
}

TEST_F(SettingsFileTest, MalformedNumberIsLoggedWithFileAndKey)
{
    Write("gui.xml", "<?xml?><gui><label size=\"12pt\"/></gui>");
    CSettingsGroup root;
    // Loading accepts the value as plain text. It is the float getter below that has to treat
    // "12pt" as a number, so the log is read only after that call.
    ASSERT_TRUE(CSettings::LoadXml(root, "settings_files/gui.xml"));
    EXPECT_EQ(root.FindChild("gui").FindChild("label").GetAttributeFloat("size"), 0.0f);
    const std::string log = LogText();
    EXPECT_NE(log.find("settings_files/gui.xml: value \"12pt\" of key \"size\" in <label> is not a number"),
              std::string::npos)
        << log;
}
} // namespace
} // namespace hx::core
