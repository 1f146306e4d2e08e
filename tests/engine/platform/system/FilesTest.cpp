/*
 * Exercises the path and folder functions against real files. The fixture builds a fresh folder
 * per test under the working folder; Write fills it and Path turns a relative name into the full
 * string handed to the functions. The tests separate two kinds of lookup: plain queries take the
 * exact case of a name, while the loose ones search the disk for a spelling that differs in case.
 */
#include "engine/platform/system/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace hx::platform;

namespace
{
class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = fs::current_path() /
                 ("files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run left, since the tests count entries and expect some names
        // to be missing.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }

    std::string Path(const std::string& relative) const { return (m_Root / relative).string(); }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        // Creating the parents first lets a test write "list/sub/c.xml" in one call.
        fs::create_directories((m_Root / relative).parent_path());
        std::ofstream(m_Root / relative, std::ios::binary) << bytes;
    }

    fs::path m_Root;
};
} // namespace

TEST(FilePaths, BackslashesBecomeSlashes)
{
    // Separators are converted one for one: the doubled backslash before d becomes two slashes and
    // is not collapsed.
    EXPECT_EQ(NormalizeSeparators("a\\b/c\\\\d"), "a/b/c//d");
    EXPECT_EQ(NormalizeSeparators(""), "");
}

TEST_F(FilesTest, QueriesTellFilesFromFoldersAndMissingPaths)
{
    Write("Data/one.bin", "12345");
    EXPECT_EQ(GetPathKind(Path("Data/one.bin")), PathKind::File);
    EXPECT_EQ(GetPathKind(Path("Data\\one.bin")), PathKind::File) << "a backslash separates too";
    EXPECT_EQ(GetPathKind(Path("Data")), PathKind::Folder);
    EXPECT_EQ(GetPathKind(Path("data/one.bin")), PathKind::Missing) << "queries take the exact case";
    std::uint64_t size = 0;
    ASSERT_TRUE(GetFileSize(Path("Data/one.bin"), size));
    EXPECT_EQ(size, 5u);
    // A folder exists but has no file size, so the query fails instead of giving a number.
    EXPECT_FALSE(GetFileSize(Path("Data"), size));
    EXPECT_EQ(CheckAccess(Path("Data/one.bin"), 0), 0);
    EXPECT_EQ(CheckAccess(Path("Data/one.bin"), 4), 0);
    EXPECT_EQ(CheckAccess(Path("Data/none.bin"), 0), -1);
}

TEST_F(FilesTest, CaseInsensitiveLookupFindsTheNameOnDisk)
{
    Write("Props/Strings.XML", "x");
    std::string onDisk;
    ASSERT_TRUE(FindPathIgnoringCase(Path("props\\strings.xml"), onDisk));
    // The result carries the spelling on disk for the folder as well as for the file.
    EXPECT_EQ(onDisk, Path("Props/Strings.XML"));
    // The asked name is one letter short; a prefix must not count as a match.
    EXPECT_FALSE(FindPathIgnoringCase(Path("props/strings.xm"), onDisk));
    EXPECT_FALSE(FindPathIgnoringCase(Path("nothing/strings.xml"), onDisk));
}

TEST_F(FilesTest, CaseInsensitiveLookupPrefersTheExactName)
{
    Write("dir/name.txt", "lower");
    // Two names that differ in case alone need a case-sensitive file system. Either would satisfy
    // a loose search, so the exact one has to win.
    Write("dir/NAME.txt", "upper");
    std::string onDisk;
    ASSERT_TRUE(FindPathIgnoringCase(Path("dir/NAME.txt"), onDisk));
    EXPECT_EQ(onDisk, Path("dir/NAME.txt"));
    EXPECT_EQ(ResolveLoosePath(Path("dir/name.txt")), Path("dir/name.txt"));
}

TEST_F(FilesTest, LoosePathsResolveForReadingAndForCreating)
{
    Write("Saves/Slot1.xml", "x");
    struct Case
    {
        std::string asked;
        std::string expected;
    };
    const Case cases[] = {
        {"Saves/Slot1.xml", "Saves/Slot1.xml"},  // exact
        {"saves\\slot1.XML", "Saves/Slot1.xml"}, // separators and case forgiven
        {"saves/new.xml", "Saves/new.xml"},      // a new file goes into the folder that exists
        {"other/new.xml", "other/new.xml"},      // nothing to match: the path as asked
    };
    // When the last part is new, the part that exists is still corrected: "saves/new.xml" becomes
    // "Saves/new.xml", so no second folder "saves" appears.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLoosePath(Path(c.asked)), Path(c.expected)) << c.asked;
}

TEST_F(FilesTest, ListingIsSortedAndMarksFolders)
{
    // b is written before a, so creation order cannot pass for sorted order.
    Write("list/b.xml", "");
    Write("list/a.xml", "");
    Write("list/sub/c.xml", "");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(Path("list"), entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.xml");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "b.xml");
    EXPECT_EQ(entries[2].name, "sub");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_FALSE(ListFolder(Path("missing"), entries));
}

TEST_F(FilesTest, MakeFolderReportsCreatedExistingAndFailed)
{
    EXPECT_EQ(MakeFolder(Path("made")), MakeFolderResult::Created);
    EXPECT_EQ(MakeFolder(Path("made")), MakeFolderResult::AlreadyExists);
    // One level is made per call; the missing parent "no" is not created.
    EXPECT_EQ(MakeFolder(Path("no/parent")), MakeFolderResult::Failed);
    Write("plain", "x");
    EXPECT_EQ(MakeFolder(Path("plain")), MakeFolderResult::Failed) << "a file of that name is no folder";
    EXPECT_EQ(GetPathKind(Path("made")), PathKind::Folder);
}

TEST_F(FilesTest, DeleteRemovesFilesOnly)
{
    Write("gone.txt", "x");
    EXPECT_TRUE(DeleteFile(Path("gone.txt")));
    EXPECT_EQ(GetPathKind(Path("gone.txt")), PathKind::Missing);
    // A second delete finds nothing and reports failure, not success.
    EXPECT_FALSE(DeleteFile(Path("gone.txt")));
    fs::create_directories(m_Root / "folder");
    EXPECT_FALSE(DeleteFile(Path("folder")));
}

TEST_F(FilesTest, WorkingFolderIsTheProcessFolder)
{
    std::string folder;
    ASSERT_TRUE(GetWorkingFolder(folder));
    EXPECT_EQ(folder, fs::current_path().string());
}
