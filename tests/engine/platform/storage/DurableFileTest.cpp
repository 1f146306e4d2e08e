/*
 * Checks on a real folder that ReplaceFileDurably swaps a file's content as a whole or leaves the
 * old state alone. The fixture gives a test an empty folder and removes it afterwards. A test then
 * calls the function with a path and a list of byte pieces, and compares the result code, the
 * bytes read back and the folder's listing.
 */
#include "engine/platform/storage/DurableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using hx::platform::DurableWriteResult;
using hx::platform::ReplaceFileDurably;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class DurableFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name gives each test of this fixture its own folder, so their listings cannot
        // mix.
        m_Dir = fs::temp_directory_path() /
                ("hx_durable_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and its leftovers would show up in
        // Listing.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Everything in the folder, so that a stray temporary file shows.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_Dir;
};

TEST_F(DurableFileTest, ReplacesTheFileWithThePiecesInOrder)
{
    const fs::path target = m_Dir / "profile.xml";
    WriteFile(target, "the old profile, longer than the new one");
    // A temporary file left by a crash, longer again: what it held must not trail the new bytes.
    WriteFile(m_Dir / "profile.xml.tmp", "half a profile from before the crash, and then some more");
    // The explicit length 3 keeps the zero byte inside the piece. The sizes 3 + 0 + 3 + 5 give the
    // 11 bytes expected below.
    const std::vector<std::string_view> pieces = {"<a>", "", std::string_view("b\0c", 3), "</a>\n"};
    EXPECT_EQ(ReplaceFileDurably(target.string(), pieces), DurableWriteResult::Written);
    EXPECT_EQ(ReadFile(target), std::string("<a>b\0c</a>\n", 11));
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.xml"});
}

TEST_F(DurableFileTest, NoPiecesMakeAnEmptyFile)
{
    const fs::path target = m_Dir / "empty";
    EXPECT_EQ(ReplaceFileDurably(target.string(), {}), DurableWriteResult::Written);
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(DurableFileTest, BackslashesSeparateFolders)
{
    fs::create_directories(m_Dir / "saves");
    // On Linux a backslash is an ordinary name character. Unconverted, it would create a file
    // called "saves\slot1.sav" beside the folder, which the listing below would show.
    std::string path = (m_Dir / "saves").string() + "\\slot1.sav";
    const std::vector<std::string_view> pieces = {"saved"};
    EXPECT_EQ(ReplaceFileDurably(path, pieces), DurableWriteResult::Written);
    EXPECT_EQ(ReadFile(m_Dir / "saves" / "slot1.sav"), "saved");
    EXPECT_EQ(Listing(), std::vector<std::string>{"saves"});
}

TEST_F(DurableFileTest, MissingFolderChangesNothing)
{
    const std::vector<std::string_view> pieces = {"x"};
    EXPECT_EQ(ReplaceFileDurably((m_Dir / "gone" / "settings.xml").string(), pieces),
              DurableWriteResult::CannotCreate);
    // The missing parent is not created on the way to the failure either.
    EXPECT_TRUE(Listing().empty());
}

// The rename fails where a folder stands under the file's name: the folder and what it holds stay,
// and the new bytes do not linger beside it.
TEST_F(DurableFileTest, FailedRenameLeavesTheOldEntryAndNoTemporaryFile)
{
    const fs::path target = m_Dir / "settings.xml";
    // A plain file cannot be renamed over a folder, so the new bytes get written but the last step
    // fails.
    fs::create_directories(target);
    WriteFile(target / "kept", "kept");
    const std::vector<std::string_view> pieces = {"new settings"};
    EXPECT_EQ(ReplaceFileDurably(target.string(), pieces), DurableWriteResult::CannotWrite);
    EXPECT_EQ(ReadFile(target / "kept"), "kept");
    EXPECT_EQ(Listing(), std::vector<std::string>{"settings.xml"});
}
} // namespace
