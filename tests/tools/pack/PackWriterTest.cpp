/*
 * Tests the pack writer directly, without the command line tool, and reads its result with the
 * engine's CGamePack and CheckPackImage. Files enter through AddFolder or AddFile, and the pack
 * leaves through WriteTo as a file or through Build as bytes in memory. A refused name or folder
 * shows as a false result together with a text from GetError.
 */
#include "tools/pack/PackWriter.h"

#include "engine/core/GamePack.h"
#include "engine/core/PackFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace hx;
namespace fs = std::filesystem;

namespace
{
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing entry gives "<null>" and an empty file gives "", so the check of empty.txt also proves
// that a file of no bytes still has a non-null address.
std::string Get(const CGamePack& pack, const std::string& path)
{
    std::size_t size = 0;
    const unsigned char* data = pack.GetFileData(path, size);
    return data == nullptr ? "<null>" : std::string(reinterpret_cast<const char*>(data), size);
}
} // namespace

TEST(PackWriter, AFolderBecomesAPackTheEngineReads)
{
    const fs::path source = fs::current_path() / "source";
    fs::remove_all(source);
    Write(source / "properties/strings.xml", "<strings/>");
    Write(source / "!langs/ru/properties/strings.xml", "<strings ru/>");
    Write(source / "images/Logo.png", std::string(1000, '\x89'));
    Write(source / "empty.txt", "");

    tools::CPackWriter writer;
    ASSERT_TRUE(writer.AddFolder(source.string())) << writer.GetError();
    EXPECT_EQ(writer.GetFileCount(), 4u);
    ASSERT_TRUE(writer.WriteTo("game.pack")) << writer.GetError();
    // The temporary must be gone once the pack stands under its final name.
    EXPECT_FALSE(fs::exists("game.pack.tmp"));

    CGamePack pack("game.pack", "ru", true);
    ASSERT_TRUE(pack.IsValid());
    // The plain name is asked for, and the pack opened with "ru" answers with the entry under
    // !langs/ru.
    EXPECT_EQ(Get(pack, "properties/strings.xml"), "<strings ru/>");
    EXPECT_EQ(Get(pack, "images/Logo.png"), std::string(1000, '\x89'));
    EXPECT_EQ(Get(pack, "empty.txt"), "");
    std::vector<std::string> names;
    for (const PackEntry* entry = pack.EntriesBegin(); entry != pack.EntriesEnd(); ++entry)
    {
        names.push_back(entry->NameText());
        EXPECT_EQ(entry->offset % tools::CPackWriter::kDataAlignment, 0u) << entry->NameText();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"!langs/ru/properties/strings.xml", "empty.txt",
                                               "images/Logo.png", "properties/strings.xml"}))
        << "sorted by bytes, upper case before lower case";
}

TEST(PackWriter, RefusesNamesAPackCannotHold)
{
    // A name of 111 bytes is the longest accepted here and 112 is refused. The name with a zero
    // byte needs its length of 8 spelled out, or the string would stop at "nul" and be a valid
    // name.
    struct Case
    {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {std::string(111, 'a'), true},        {std::string(112, 'b'), false}, {"", false},
        {std::string("nul\0name", 8), false}, {"dir\\file.txt", true},
    };
    for (const Case& c : cases)
    {
        // A new writer for each name, so that no earlier error or entry affects the result.
        tools::CPackWriter writer;
        EXPECT_EQ(writer.AddFile(c.name, Bytes("x")), c.accepted) << c.name.size() << " bytes";
        EXPECT_EQ(writer.GetError().empty(), c.accepted);
    }
    tools::CPackWriter writer;
    ASSERT_TRUE(writer.AddFile("dir\\file.txt", Bytes("1")));
    EXPECT_FALSE(writer.AddFile("dir/file.txt", Bytes("2"))) << "the same name under the other separator";
}

TEST(PackWriter, SameFilesGiveTheSameBytes)
{
    // Both calls add the files in the same order, so this checks repeatability: a time stamp or
    // unset padding in the image would make the two differ.
    auto build = []
    {
        tools::CPackWriter writer;
        writer.AddFile("b", Bytes("two"));
        writer.AddFile("a", Bytes("one"));
        return writer.Build();
    };
    const std::vector<unsigned char> first = build();
    EXPECT_EQ(first, build());
    EXPECT_TRUE(CheckPackImage(first.data(), first.size()).Ok());
}

TEST(PackWriter, MissingFolderIsAnError)
{
    tools::CPackWriter writer;
    EXPECT_FALSE(writer.AddFolder("no-such-folder"));
    EXPECT_NE(writer.GetError().find("no-such-folder"), std::string::npos);
}
