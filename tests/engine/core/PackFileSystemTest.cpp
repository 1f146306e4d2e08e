/*
 * Checks how a path is resolved to bytes across mounted packs and loose files, with and without a
 * user language. The tests write packs and files into a test folder, set the locale and only then
 * build a CPackFileSystem, because a new one finds the language and mounts game.pack by itself.
 * Files are read through MapFile and given back through UnmapFile, and a count of loose mappings
 * shows whether views were released. Further tests cover mounting, damaged packs and opening a
 * packed file as a stream.
 */
#include "engine/core/PackFileSystem.h"

#include "engine/core/FileHelpers.h"
#include "tests/engine/core/PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace hx;

namespace
{
class PackFileSystemTest : public test::PackFolderTest
{
protected:
    void SetUp() override
    {
        test::PackFolderTest::SetUp();
        // Russian is the default for these tests; those that need plain paths only switch to "C".
        // Either has to happen before the file system object is built, which is when the language
        // is found.
        SetLanguage("ru_RU.UTF-8");
    }
    void TearDown() override
    {
        ::unsetenv("LC_ALL");
        test::PackFolderTest::TearDown();
    }
    // The last argument makes setenv replace a value that is already there, so a test can override
    // the language chosen in SetUp.
    static void SetLanguage(const char* locale) { ::setenv("LC_ALL", locale, 1); }

    // What MapFile gives for a path, released again; "<null>" when nothing.
    static std::string Read(CPackFileSystem& files, const std::string& path)
    {
        std::size_t size = 0;
        const unsigned char* data = files.MapFile(path, size);
        if (data == nullptr)
            return "<null>";
        std::string text(reinterpret_cast<const char*>(data), size);
        // The text was copied out just before, because a loose file's bytes must not be used after
        // this call.
        files.UnmapFile(data);
        return text;
    }
};
} // namespace

TEST_F(PackFileSystemTest, DetectsTheLanguageAndMountsGamePack)
{
    test::WritePack("game.pack", {{"a.txt", "from pack"}});
    CPackFileSystem files;
    EXPECT_TRUE(files.IsLanguageKnown());
    EXPECT_EQ(files.GetLanguage(), "ru");
    EXPECT_TRUE(files.IsPackMounted("game.pack"));
    EXPECT_EQ(Read(files, "a.txt"), "from pack");
    EXPECT_NE(LogText().find("[gamepack][1]: User preferred language: ru\n"), std::string::npos);
}

TEST_F(PackFileSystemTest, WithoutALanguageOnlyPlainPathsAreUsed)
{
    SetLanguage("C");
    // Both the pack and the folder hold a Russian version, yet the plain ones are read: without a
    // known language the "!langs" paths are never tried.
    test::WritePack("game.pack", {{"!langs/ru/a.txt", "ru"}, {"a.txt", "plain"}});
    test::WriteText("!langs/ru/b.txt", "loose ru");
    test::WriteText("b.txt", "loose plain");
    CPackFileSystem files;
    EXPECT_FALSE(files.IsLanguageKnown());
    EXPECT_NE(LogText().find("[gamepack][1]: GetCurrentUserPreferredLanguage() returned false\n"),
              std::string::npos);
    EXPECT_EQ(Read(files, "a.txt"), "plain");
    EXPECT_EQ(Read(files, "b.txt"), "loose plain");
    EXPECT_FALSE(files.HasLanguageVersion("a.txt"));
}

// The whole lookup order: pack by pack in path order (language version, then plain), then the
// loose language version, then the loose plain file.
TEST_F(PackFileSystemTest, LookupOrderAcrossPacksAndLooseFiles)
{
    test::WritePack("game.pack", {{"!langs/ru/lang-in-first.txt", "game ru"},
                                  {"lang-in-first.txt", "game plain"},
                                  {"plain-in-first.txt", "game plain"}});
    test::WritePack("packs/game10.pack", {{"!langs/ru/plain-in-first.txt", "game10 ru"},
                                          {"only-in-level.txt", "game10"},
                                          {"both.txt", "game10"}});
    test::WritePack("packs/game2.pack", {{"both.txt", "game2"}, {"!langs/ru/only-in-level.txt", "game2 ru"}});
    test::WriteText("!langs/ru/loose.txt", "loose ru");
    test::WriteText("loose.txt", "loose plain");
    test::WriteText("!langs/ru/plain-in-first.txt", "loose ru");
    test::WriteText("plain-only.txt", "loose plain");

    CPackFileSystem files;
    // Mounted in the reverse of path order, so the results below can only come from sorting by
    // path and not from the order of the calls.
    ASSERT_TRUE(files.MountPack("packs/game2.pack"));
    ASSERT_TRUE(files.MountPack("packs/game10.pack"));
    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"lang-in-first.txt", "game ru"},     // a pack's language version beats its plain file
        {"plain-in-first.txt", "game plain"}, // an earlier pack's plain file beats later language versions
        {"only-in-level.txt", "game10"},      // "packs/game10.pack" sorts before "packs/game2.pack"
        {"both.txt", "game10"},
        {"loose.txt", "loose ru"},
        {"plain-only.txt", "loose plain"},
        {"missing.txt", "<null>"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Read(files, c.path), c.expected) << c.path;
        // FileExists has to agree with MapFile for each path, including the one that is found
        // nowhere.
        EXPECT_EQ(files.FileExists(c.path), std::string(c.expected) != "<null>") << c.path;
    }
    EXPECT_TRUE(files.HasLanguageVersion("lang-in-first.txt"));
    // This asks whether a language version exists anywhere, not whether it would be read: MapFile
    // still gives game.pack's plain file for this path.
    EXPECT_TRUE(files.HasLanguageVersion("plain-in-first.txt")) << "game10 holds one";
    EXPECT_TRUE(files.HasLanguageVersion("loose.txt"));
    EXPECT_FALSE(files.HasLanguageVersion("both.txt"));
    EXPECT_EQ(CountLooseMappings(), 0u) << "every loose view was released";
}

TEST_F(PackFileSystemTest, LooseFilesForgiveCaseAndSeparatorsPacksDoNot)
{
    SetLanguage("C");
    test::WritePack("game.pack", {{"Images/A.png", "pack"}});
    test::WriteText("Props/Strings.xml", "loose");
    CPackFileSystem files;
    // A backslash is accepted for packed names too. Only letter case is strict in a pack, so the
    // next lookup finds nothing, while the loose file is found with both case and separator
    // changed.
    EXPECT_EQ(Read(files, "Images\\A.png"), "pack");
    EXPECT_EQ(Read(files, "images/a.png"), "<null>");
    EXPECT_EQ(Read(files, "props\\strings.XML"), "loose");
}

TEST_F(PackFileSystemTest, MountingTwiceKeepsOnePackAndUnmountReleasesIt)
{
    // A pack without entries still mounts. It serves at the end to show that unmounting an unknown
    // pack leaves the others alone.
    test::WritePack("game.pack", {});
    test::WritePack("packs/game0.pack", {{"level.txt", "level 0"}});
    CPackFileSystem files;
    EXPECT_TRUE(files.MountPack("packs/game0.pack"));
    // Mounting again succeeds but does not count up: a single UnmountPack below is enough to take
    // the pack away after three mounts.
    EXPECT_TRUE(files.MountPack("packs/game0.pack"));
    EXPECT_TRUE(files.MountPack("packs\\game0.pack")) << "the same pack under the other separator";
    EXPECT_EQ(Read(files, "level.txt"), "level 0");
    files.UnmountPack("packs/game0.pack");
    EXPECT_FALSE(files.IsPackMounted("packs/game0.pack"));
    EXPECT_EQ(Read(files, "level.txt"), "<null>");
    files.UnmountPack("packs/never.pack");
    EXPECT_TRUE(files.IsPackMounted("game.pack"));
}

TEST_F(PackFileSystemTest, MissingAndDamagedPacksAreNotMounted)
{
    std::vector<unsigned char> bytes = test::BuildPack({{"a", "1"}});
    // Only the hash is damaged and the rest of the pack stays whole, so the refusal and the logged
    // reason come from the hash check alone.
    bytes[12 + 4] = 0; // zero the stored hash
    bytes[12 + 5] = 0;
    test::WriteBytes("packs/game1.pack", bytes);
    CPackFileSystem files;
    // This test writes no game.pack. Its absence is normal and stays silent, unlike a damaged
    // pack, which is logged at level 3.
    EXPECT_FALSE(files.IsPackMounted("game.pack"));
    EXPECT_EQ(LogText().find("invalid"), std::string::npos) << "a missing pack logs nothing";
    EXPECT_FALSE(files.MountPack("packs/game1.pack"));
    EXPECT_FALSE(files.IsPackMounted("packs/game1.pack"));
    EXPECT_NE(LogText().find(
                  "[gamepack][3]: packs/game1.pack is invalid: entry name hash missing or wrong (entry 0)\n"),
              std::string::npos)
        << LogText();
    // The leading space matters: it matches a name that directly follows the log prefix, and
    // "packs/game1.pack" does not contain this text.
    EXPECT_EQ(LogText().find(" game.pack is invalid"), std::string::npos)
        << "a level pack is not the main pack";
    EXPECT_EQ(Read(files, "a"), "<null>");
}

TEST_F(PackFileSystemTest, UnmapFileReleasesLooseViewsOnly)
{
    SetLanguage("C");
    test::WritePack("game.pack", {{"p.txt", "pack"}});
    test::WriteText("l.txt", "loose");
    CPackFileSystem files;
    std::size_t size = 0;
    const unsigned char* packed = files.MapFile("p.txt", size);
    const unsigned char* loose = files.MapFile("l.txt", size);
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(CountLooseMappings(), 1u);
    // Giving back a pointer into a pack is allowed and releases nothing, so callers need not know
    // where a file came from. The pack's bytes stay readable while it is mounted.
    files.UnmapFile(packed);
    EXPECT_EQ(CountLooseMappings(), 1u);
    EXPECT_EQ(packed[0], 'p') << "the pack's bytes are still mapped";
    files.UnmapFile(loose);
    EXPECT_EQ(CountLooseMappings(), 0u);
}

TEST_F(PackFileSystemTest, OpenPackedFileFindsPackedFilesOnly)
{
    test::WritePack("game.pack", {{"!langs/ru/v.ogv", "russian video"}, {"v.ogv", "video"}});
    test::WriteText("loose.ogv", "loose");
    CPackFileSystem files;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    // Returns a stream together with the place and length of the entry inside it. The reader has
    // to seek to the offset, stop after size bytes and close the stream itself. The language
    // version is preferred here as it is in MapFile.
    std::FILE* file = files.OpenPackedFile("v.ogv", offset, size);
    ASSERT_NE(file, nullptr);
    std::string text(size, '\0');
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    ASSERT_EQ(std::fread(text.data(), 1, size, file), size);
    std::fclose(file);
    EXPECT_EQ(text, "russian video");
    // Loose files are not opened this way even though they exist, so a caller has to be ready for
    // null and open them by other means.
    EXPECT_EQ(files.OpenPackedFile("loose.ogv", offset, size), nullptr);
}

TEST_F(PackFileSystemTest, WarmUpIsOffUnlessSwitchedOn)
{
    CPackFileSystem files;
    EXPECT_FALSE(files.IsWarmUpEnabled());
    files.SetWarmUpEnabled(true);
    test::WritePack("packs/game3.pack", {{"x", std::string(100000, 'x')}});
    EXPECT_TRUE(files.MountPack("packs/game3.pack"));
    // The unmount follows the mount directly, with warm-up switched on and a 100000-byte entry to
    // go through; the pack has to be gone all the same.
    files.UnmountPack("packs/game3.pack");
    EXPECT_FALSE(files.IsPackMounted("packs/game3.pack"));
}

TEST_F(PackFileSystemTest, InstanceIsOneForTheProcess)
{
    // The other tests build objects of their own, so their packs and language do not reach this
    // shared one.
    CPackFileSystem& files = CPackFileSystem::Instance();
    EXPECT_EQ(&files, &CPackFileSystem::Instance());
}
