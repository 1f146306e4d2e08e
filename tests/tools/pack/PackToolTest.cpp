/*
 * Drives the pack tool from the command line and reads its packs back, both through the tool's own
 * "list" and through the engine classes CGamePack and CPackFileSystem. Tests that pack something
 * lay out their input with Write, run the tool through RunPack and compare exit code, streams and
 * contents. Names turns a listing into a vector, so that contents and order are compared at once.
 * Input folders are deleted first, because files left by an earlier run would be packed as well.
 */
#include "engine/core/GamePack.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/PackFormat.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
hx::test::ToolRun RunPack(const std::vector<std::string>& arguments)
{
    return hx::test::RunTool(HX_PACK_TOOL, arguments);
}

// Binary mode keeps the byte count equal to the text's length, which the size checks rely on. The
// temporary stream closes at the end of its statement, so the file is complete before the tool
// starts.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The names a pack holds, one per line of "list".
std::vector<std::string> Names(const std::string& pack)
{
    const hx::test::ToolRun list = RunPack({"list", pack});
    // An ASSERT would not compile here, since it returns without a value; the loop therefore also
    // runs after a failed listing.
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < list.out.size())
    {
        // A last line without a newline gives npos: substr then takes the rest, and the position
        // moves to the end of the text. Adding 1 to npos would wrap to 0 and start the listing
        // over.
        const std::size_t end = list.out.find('\n', at);
        const std::string line = list.out.substr(at, end - at);
        names.push_back(line.substr(22)); // two 10-wide numbers and their blanks
        at = end == std::string::npos ? list.out.size() : end + 1;
    }
    return names;
}
} // namespace

TEST(PackTool, BuildsListsAndChecks)
{
    fs::remove_all("content");
    Write("content/properties/fonts.xml", "<fonts/>");
    Write("content/!langs/de/properties/fonts.xml", "<fonts de/>");

    const hx::test::ToolRun build = RunPack({"build", "content", "level.pack"});
    EXPECT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(build.out, "level.pack: 2 files\n");
    EXPECT_EQ(build.err, "");

    const hx::test::ToolRun list = RunPack({"list", "level.pack"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // "<fonts de/>" is 11 bytes long; the blanks on both sides keep 11 from matching inside a
    // longer number.
    EXPECT_NE(list.out.find(" 11 "), std::string::npos) << list.out;
    const std::size_t language = list.out.find("!langs/de/properties/fonts.xml\n");
    // The leading blank matters: without it the search would also match the tail of the
    // "!langs/de/" entry, where a slash comes before "properties".
    const std::size_t plain = list.out.find(" properties/fonts.xml\n");
    ASSERT_NE(language, std::string::npos) << list.out;
    ASSERT_NE(plain, std::string::npos) << list.out;
    // Entries are sorted by bytes, and '!' (0x21) comes before 'p' (0x70).
    EXPECT_LT(language, plain);

    const hx::test::ToolRun check = RunPack({"check", "level.pack"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out,
              "level.pack: valid, 2 entries, " + std::to_string(fs::file_size("level.pack")) + " bytes\n");
}

TEST(PackTool, CheckAndListRefuseADamagedPack)
{
    fs::remove_all("content");
    Write("content/a.txt", "a");
    ASSERT_EQ(RunPack({"build", "content", "broken.pack"}).exitCode, 0);
    {
        // Opening for both in and out keeps the existing contents, where out alone would empty the
        // file. The inner block closes the stream, so the change is on disk before "check" reads
        // it.
        std::fstream file("broken.pack", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12 + 4);
        file.put('\0').put('\0'); // the stored hash
    }
    const hx::test::ToolRun check = RunPack({"check", "broken.pack"});
    EXPECT_EQ(check.exitCode, 1);
    // The pack holds a single file, so the damaged entry can only be number 0.
    EXPECT_EQ(check.err, "broken.pack: invalid: entry name hash missing or wrong (entry 0)\n");
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(RunPack({"list", "broken.pack"}).exitCode, 1);
}

TEST(PackTool, HelpPrintsTheUsageAndSucceeds)
{
    for (const char* option : {"--help", "-h"})
    {
        const hx::test::ToolRun run = RunPack({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_NE(run.out.find("usage: hx_pack build"), std::string::npos) << option;
        EXPECT_EQ(run.err, "") << option;
    }
}

// Every bad argument and input ends with a message on standard error and a failing exit code,
// never with an abort, and writes no pack.
TEST(PackTool, BadArgumentsAndInputsFailWithAMessage)
{
    fs::remove_all("bad");
    fs::create_directories("bad/folder");
    Write("bad/folder/a.txt", "a");
    Write("bad/empty.pack", "");
    // Three bytes of text, so that a file which is short but not empty is covered too.
    Write("bad/short.pack", "HXP");
    Write("bad/file.txt", "not a folder");
    ::mkfifo("bad/fifo.pack", 0644);
    // Exit code 2 goes with a wrong command or number of arguments, 1 with a command that was
    // understood but failed. The pipe row matters because a plain open of a pipe without a writer
    // blocks: a tool that opened before looking at the file type would hang here.
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message; // part of what standard error must say
    } cases[] = {
        {{}, 2, "usage:"},
        {{"pack", "everything"}, 2, "usage:"},
        {{"build", "bad/folder"}, 2, "usage:"},
        {{"check"}, 2, "usage:"},
        {{"list", "a", "b"}, 2, "usage:"},
        {{"check", "bad/folder"}, 1, "a folder, not a pack file"},
        {{"list", "bad/folder"}, 1, "a folder, not a pack file"},
        {{"check", "bad/missing.pack"}, 1, "no such file"},
        {{"check", "bad/fifo.pack"}, 1, "not a regular file"},
        {{"check", "bad/empty.pack"}, 1, "invalid"},
        {{"list", "bad/short.pack"}, 1, "invalid"},
        {{"check", ""}, 1, "cannot read"},
        {{"build", "bad/missing", "bad/out.pack"}, 1, "cannot read folder bad/missing"},
        {{"build", "bad/file.txt", "bad/out.pack"}, 1, "cannot read folder bad/file.txt"},
        {{"build", "", "bad/out.pack"}, 1, "cannot read folder"},
        {{"build", "bad/folder", "bad/no/such/dir/out.pack"}, 1, "cannot write bad/no/such/dir/out.pack.tmp"},
        {{"build", "bad/folder", "bad/folder"}, 1, "cannot replace bad/folder"},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " '" + argument + "'";
        const hx::test::ToolRun run = RunPack(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
        // No row may leave this file behind; the folder is emptied only once, so a pack written by
        // one row would fail the later rows too.
        EXPECT_FALSE(fs::exists("bad/out.pack")) << shown;
    }
}

// Links are never followed out of the folder: one to a file inside is packed as that file, one
// that leads outside, to a folder or nowhere is skipped with a warning; a pipe is skipped too.
TEST(PackTool, LinksStayInsideTheFolder)
{
    fs::remove_all("linked");
    fs::remove_all("outside");
    Write("outside/secret.txt", "secret");
    Write("linked/data/real.txt", "real");
    fs::create_directories("linked/sub");
    // A relative link is resolved from the folder that holds it: from linked/sub this one leads to
    // linked/data/real.txt, which is inside. The "../.." of climbing.txt below goes one level
    // higher and ends in outside/.
    fs::create_symlink("../data/real.txt", "linked/sub/alias.txt");
    fs::create_symlink(fs::absolute("outside/secret.txt"), "linked/absolute.txt");
    fs::create_symlink("../../outside/secret.txt", "linked/sub/climbing.txt");
    fs::create_symlink("/etc/hostname", "linked/hostname");
    fs::create_symlink("../outside", "linked/folder");
    // This target lies inside the folder, yet the link is expected to be skipped: following it
    // would pack real.txt a second time as inner_folder/real.txt.
    fs::create_symlink("data", "linked/inner_folder");
    fs::create_symlink("nowhere.txt", "linked/dangling.txt");
    ::mkfifo("linked/pipe", 0644);

    const hx::test::ToolRun build = RunPack({"build", "linked", "linked.pack"});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(build.out, "linked.pack: 2 files\n");
    // The slash and the colon pin the whole last part of the path, so "folder" is not satisfied by
    // the warning for "inner_folder".
    for (const char* skipped :
         {"absolute.txt", "climbing.txt", "hostname", "folder", "inner_folder", "dangling.txt", "pipe"})
        EXPECT_NE(build.err.find(std::string("/") + skipped + ": "), std::string::npos) << skipped << "\n"
                                                                                        << build.err;
    EXPECT_NE(build.err.find("points outside the folder"), std::string::npos) << build.err;
    EXPECT_EQ(Names("linked.pack"), (std::vector<std::string>{"data/real.txt", "sub/alias.txt"}));

    hx::CGamePack pack("linked.pack", "", false);
    ASSERT_TRUE(pack.IsValid());
    std::size_t size = 0;
    // The alias has to hold the target's four bytes "real", not the text of the link.
    const unsigned char* data = pack.GetFileData("sub/alias.txt", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "real");
}

// A pack written into the folder it packs leaves itself and its temporary out, so building it
// again gives the same pack.
TEST(PackTool, APackInsideItsFolderNeverHoldsItself)
{
    fs::remove_all("self");
    Write("self/a.txt", "a");
    // Stands for the temporary file of an interrupted build of the same pack. It sits in the
    // packed folder under the name the next build uses, and must not turn up as an entry.
    Write("self/game.pack.tmp", "left over by a run that was stopped");
    ASSERT_EQ(RunPack({"build", "self", "self/game.pack"}).exitCode, 0);
    const std::uintmax_t first = fs::file_size("self/game.pack");
    // The second build starts with the pack already in the folder and names it by another spelling
    // of the same path, so comparing path texts would not be enough to leave it out. An equal size
    // and a single entry show that it was.
    const hx::test::ToolRun again = RunPack({"build", "self", "./self/../self/game.pack"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "./self/../self/game.pack: 1 files\n");
    EXPECT_EQ(fs::file_size("self/game.pack"), first);
    EXPECT_EQ(Names("self/game.pack"), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(fs::exists("self/game.pack.tmp.tmp"));
}

// What the tool writes is what the game mounts: "game.pack" in the working folder, the language
// version chosen by the locale.
TEST(PackTool, ThePackItBuildsServesTheGame)
{
    fs::remove_all("content");
    // A pack left by another test would otherwise be mounted if the build wrote nothing.
    fs::remove("game.pack");
    Write("content/properties/fonts.xml", "<fonts/>");
    Write("content/!langs/de/properties/fonts.xml", "<fonts de/>");
    Write("content/images/logo.png", "png");
    ASSERT_EQ(RunPack({"build", "content", "game.pack"}).exitCode, 0);

    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The locale is set only while the constructor runs, so the language has to be chosen there;
    // the lookups below come after the variable is gone.
    hx::CPackFileSystem files;
    ::unsetenv("LC_ALL");
    ASSERT_TRUE(files.IsPackMounted("game.pack"));
    // The first path asks for the plain name and gets the German text. The second uses a backslash
    // and still finds the entry packed as images/logo.png.
    for (const auto& [path, text] :
         {std::pair<const char*, const char*>{"properties/fonts.xml", "<fonts de/>"},
          {"images\\logo.png", "png"}})
    {
        std::size_t size = 0;
        const unsigned char* data = files.MapFile(path, size);
        ASSERT_NE(data, nullptr) << path;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), text);
        files.UnmapFile(data);
    }
    EXPECT_TRUE(files.HasLanguageVersion("properties/fonts.xml"));
}
