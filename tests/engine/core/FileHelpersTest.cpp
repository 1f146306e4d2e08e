/*
 * Exercises the file helpers on real files: mapping whole files, opening, checking and deleting
 * them, joining paths, creating folders, listing by wildcard and reading the user's language. The
 * fixture makes its own folder the current one, so the relative names used here land inside it.
 * Path lookups are expected to ignore case and accept both separators even where the file system
 * does not. Mapped views occupy a table shared by the process, so a test that maps a file has to
 * unmap it, or the counts checked elsewhere would be off.
 */
#include "engine/core/FileHelpers.h"

#include "tests/engine/core/PackTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace hx;
namespace fs = std::filesystem;

namespace
{
class FileHelpersTest : public test::PackFolderTest
{
};

// Widens byte by byte without decoding UTF-8, so it is right for ASCII text only.
WString W(const std::string& text)
{
    return WString(text.begin(), text.end());
}
} // namespace

TEST_F(FileHelpersTest, LooseViewsAreLimitedToTheSlotTable)
{
    test::WriteText("one.bin", "1");
    std::vector<const unsigned char*> views;
    // The same file is mapped again and again, and each call takes a slot of its own; views of one
    // file are not shared.
    for (std::size_t i = 0; i < kMaxLooseMappings; ++i)
    {
        std::size_t size = 0;
        views.push_back(MapWholeFile("one.bin", size));
        ASSERT_NE(views.back(), nullptr) << "view " << i;
    }
    std::size_t size = 0;
    EXPECT_EQ(MapWholeFile("one.bin", size), nullptr) << "every slot is taken";
    EXPECT_NE(LogText().find("all 256 loose file views in use"), std::string::npos);
    // Frees one slot of the full table. The view leaves the list as well, so that the clean-up
    // loop does not unmap it twice.
    UnmapWholeFile(views.back());
    views.pop_back();
    const unsigned char* again = MapWholeFile("one.bin", size);
    EXPECT_NE(again, nullptr) << "a released slot serves again";
    views.push_back(again);
    for (const unsigned char* view : views)
        UnmapWholeFile(view);
    EXPECT_EQ(CountLooseMappings(), 0u);
    UnmapWholeFile(&size); // not a view: ignored
}

TEST_F(FileHelpersTest, EmptyAndMissingFilesCannotBeMapped)
{
    test::WriteText("empty.bin", "");
    std::size_t size = 7;
    // A file without bytes has nothing to map, so it gives null just as a missing one does, and
    // neither may keep a slot.
    EXPECT_EQ(MapWholeFile("empty.bin", size), nullptr);
    EXPECT_EQ(MapWholeFileW(u"missing.bin", size), nullptr);
    EXPECT_EQ(CountLooseMappings(), 0u);
}

TEST_F(FileHelpersTest, WidePathsReachUtf8Names)
{
    // The name is written as raw UTF-8 bytes and opened through UTF-16 below, so the helper has to
    // convert between the two.
    test::WriteText("\xD0\xBF\xD1\x80\xD0\xB8.txt", "cyrillic name"); // "при.txt"
    std::size_t size = 0;
    const unsigned char* view = MapWholeFileW(u"\u043F\u0440\u0438.txt", size);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), size), "cyrillic name");
    UnmapWholeFile(view);
    EXPECT_EQ(CheckFileAccessW(u"\u043F\u0440\u0438.txt", 4), 0);
}

TEST_F(FileHelpersTest, OpenCheckAndDeleteForgiveCaseAndSeparators)
{
    test::WriteText("Saves/Slot.xml", "save");
    EXPECT_EQ(CheckFileAccess("saves\\slot.xml", 0), 0);
    EXPECT_EQ(CheckFileAccess("saves/none.xml", 0), -1);
    // Both the folder and the file name differ in case from what is on disk, so each part of the
    // path has to be resolved.
    std::FILE* file = OpenFileW(u"SAVES/slot.XML", "rt");
    ASSERT_NE(file, nullptr);
    // Zero-filled and larger than the four bytes read, which leaves the text terminated for the
    // comparison.
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, 4, file), 4u);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer), "save");

    // The file does not exist yet, so only its folder can be matched. Without that, a
    // case-sensitive file system would find no "saves" to write into.
    std::FILE* written = OpenFile("saves/new.xml", "wt");
    ASSERT_NE(written, nullptr);
    std::fputs("line\n", written);
    std::fclose(written);
    EXPECT_TRUE(fs::exists("Saves/new.xml")) << "a new file goes into the folder that exists";
    EXPECT_EQ(fs::file_size("Saves/new.xml"), 5u) << "text mode writes plain LF";

    EXPECT_TRUE(DeleteFilePath(u"saves/SLOT.xml"));
    EXPECT_FALSE(fs::exists("Saves/Slot.xml"));
    EXPECT_FALSE(DeleteFilePath(u"saves/SLOT.xml"));
}

TEST_F(FileHelpersTest, PathsJoinWithOneSeparator)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        const char16_t* joined;
    };
    // A separator that already ends the first part is kept as it is, even a backslash, and those
    // that lead the second part are dropped, however many there are. If one part is empty, the
    // other comes back with no separator added.
    const Case cases[] = {
        {u"user", u"saves", u"user/saves"},
        {u"user/", u"saves", u"user/saves"},
        {u"user\\", u"saves", u"user\\saves"},
        {u"user", u"/saves", u"user/saves"},
        {u"user", u"\\\\saves", u"user/saves"},
        {u"", u"saves", u"saves"},
        {u"user", u"", u"user"},
        {u"/home/ann", u"Company/Product", u"/home/ann/Company/Product"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), WString(c.joined));
    WString path = u"a";
    EXPECT_TRUE(AppendPath(path, u"b"));
    EXPECT_TRUE(AppendPath(path, u"c.xml"));
    EXPECT_EQ(path, u"a/b/c.xml");
}

TEST_F(FileHelpersTest, DirectoryTreesAreCreatedWithTheirParents)
{
    EXPECT_TRUE(CreateDirectoryTree(u"user/Company/Product"));
    EXPECT_TRUE(fs::is_directory("user/Company/Product"));
    // False covers both "already there" and "could not be made", so a caller that needs the folder
    // has to test for it separately.
    EXPECT_FALSE(CreateDirectoryTree(u"user/Company/Product")) << "it exists already";
    EXPECT_FALSE(CreateDirectoryTree(u"user\\Company")) << "an existing parent exists too";
    EXPECT_TRUE(CreateDirectoryTree(u"user\\Company\\Other\\"));
    EXPECT_TRUE(fs::is_directory("user/Company/Other"));
    // An absolute path whose parent is missing too: the leading slash must survive while "abs" and
    // "deep" are created in turn.
    const std::string absolute = (m_Folder / "abs" / "deep").string();
    EXPECT_TRUE(CreateDirectoryTree(W(absolute)));
    test::WriteText("plain", "x");
    EXPECT_FALSE(CreateDirectoryTree(u"plain/below")) << "a file stands in the way";
    EXPECT_FALSE(CreateDirectoryTree(u""));
}

TEST_F(FileHelpersTest, PathTests)
{
    test::WriteText("Data/x.txt", "x");
    EXPECT_TRUE(PathExists(u"Data"));
    EXPECT_TRUE(PathExists(u"data\\X.txt"));
    EXPECT_FALSE(PathExists(u"data/y.txt"));
    EXPECT_TRUE(IsRelativePath(u"data/x.txt"));
    EXPECT_FALSE(IsRelativePath(u"/data/x.txt"));
    // A leading backslash roots a path just as a slash does.
    EXPECT_FALSE(IsRelativePath(u"\\data"));
    WString folder;
    ASSERT_TRUE(GetCurrentDir(folder));
    EXPECT_EQ(folder, W(m_Folder.string()));
}

TEST_F(FileHelpersTest, ListingMatchesWildcardsInTheFolderPart)
{
    test::WriteText("clips/b.xml", "");
    test::WriteText("clips/A.XML", "");
    test::WriteText("clips/c.xml.bak", "");
    test::WriteText("clips/sub/d.xml", "");
    // A folder whose name fits the pattern, which must be left out because the listing gives files
    // only. The file in "sub" is left out too, as the search does not descend.
    fs::create_directories("clips/folder.xml");
    std::vector<WString> list;
    ListMatchingFiles(list, u"clips/*.xml");
    // Results keep the folder as it was typed but join the name with a backslash, whatever
    // separator the pattern used.
    EXPECT_EQ(list, (std::vector<WString>{u"clips\\A.XML", u"clips\\b.xml"}));
    ListFiles(list, u"CLIPS\\?.xml");
    EXPECT_EQ(list.size(), 4u) << "appended, and the folder found ignoring case";
    EXPECT_EQ(list[2], u"CLIPS\\A.XML");
    std::vector<WString> none;
    ListMatchingFiles(none, u"clips/*.png");
    ListMatchingFiles(none, u"nowhere/*.xml");
    EXPECT_TRUE(none.empty());
    std::vector<WString> here;
    test::WriteText("top.xml", "");
    // A pattern without a folder searches the current one and gives bare names, with no separator
    // in front.
    ListMatchingFiles(here, u"*.xml");
    EXPECT_EQ(here, std::vector<WString>{u"top.xml"});
}

TEST(Wildcards, MatchLikeTheWindowsListing)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern has to cover the whole name, which is why "a.xml.bak" fails "*.xml". A star may
    // have to give up its first try: for "a.b.c" against "*.c" the first dot is followed by "b",
    // so the star stretches to "a.b". "*.*" also accepts a name without a dot, as Windows does.
    const Case cases[] = {
        {"a.xml", "*.xml", true},
        {"A.XML", "*.xml", true},
        {"a.xml.bak", "*.xml", false},
        {"a.xml", "?.xml", true},
        {"ab.xml", "?.xml", false},
        {"a.xml", "*", true},
        {"noext", "*.*", true},
        {"a.b.c", "*.c", true},
        {"abc", "a*b*c", true},
        {"abxc", "a*b*d", false},
        {"", "*", true},
        {"x", "", false},
        {"save1.xml", "save*.xml", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FileHelpersTest, PreferredLanguageComesFromTheLocale)
{
    ::setenv("LC_ALL", "de_AT.UTF-8", 1);
    std::string code;
    // LC_ALL takes precedence over the other locale variables, so the result does not depend on
    // the machine. Territory and encoding are cut off, leaving "de" from "de_AT.UTF-8".
    ASSERT_TRUE(GetCurrentUserPreferredLanguage(code));
    EXPECT_EQ(code, "de");
    ::setenv("LC_ALL", "POSIX", 1);
    // The POSIX locale names no language, so the call reports failure instead of inventing a code.
    EXPECT_FALSE(GetCurrentUserPreferredLanguage(code));
    ::unsetenv("LC_ALL");
}
