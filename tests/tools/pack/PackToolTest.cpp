#include "engine/core/PackFileSystem.h"
#include "engine/core/PackFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
struct ToolRun
{
    int exitCode;
    std::string output;
};

ToolRun RunTool(const std::string& arguments)
{
    const std::string command = std::string(HX_PACK_TOOL) + " " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(PackTool, BuildsListsAndChecks)
{
    fs::remove_all("content");
    Write("content/properties/fonts.xml", "<fonts/>");
    Write("content/!langs/de/properties/fonts.xml", "<fonts de/>");

    const ToolRun build = RunTool("build content level.pack");
    EXPECT_EQ(build.exitCode, 0) << build.output;
    EXPECT_EQ(build.output, "level.pack: 2 files\n");

    const ToolRun list = RunTool("list level.pack");
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find(" 11 "), std::string::npos) << list.output;
    const std::size_t language = list.output.find("!langs/de/properties/fonts.xml\n");
    const std::size_t plain = list.output.find(" properties/fonts.xml\n");
    ASSERT_NE(language, std::string::npos) << list.output;
    ASSERT_NE(plain, std::string::npos) << list.output;
    EXPECT_LT(language, plain);

    const ToolRun check = RunTool("check level.pack");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output,
              "level.pack: valid, 2 entries, " + std::to_string(fs::file_size("level.pack")) + " bytes\n");
}

TEST(PackTool, CheckAndListRefuseADamagedPack)
{
    fs::remove_all("content");
    Write("content/a.txt", "a");
    ASSERT_EQ(RunTool("build content broken.pack").exitCode, 0);
    {
        std::fstream file("broken.pack", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12 + 4);
        file.put('\0').put('\0'); // the stored hash
    }
    const ToolRun check = RunTool("check broken.pack");
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.output, "broken.pack: invalid: entry name hash missing or wrong (entry 0)\n");
    EXPECT_EQ(RunTool("list broken.pack").exitCode, 1);
    EXPECT_EQ(RunTool("check missing.pack").exitCode, 1);
}

TEST(PackTool, WrongArgumentsShowTheUsage)
{
    const ToolRun run = RunTool("pack everything");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: hx_pack build"), std::string::npos);
    const ToolRun missing = RunTool("build no-such-folder out.pack");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(fs::exists("out.pack"));
}

// What the tool writes is what the game mounts: "game.pack" in the working folder, the language
// version chosen by the locale.
TEST(PackTool, ThePackItBuildsServesTheGame)
{
    fs::remove_all("content");
    fs::remove("game.pack");
    Write("content/properties/fonts.xml", "<fonts/>");
    Write("content/!langs/de/properties/fonts.xml", "<fonts de/>");
    Write("content/images/logo.png", "png");
    ASSERT_EQ(RunTool("build content game.pack").exitCode, 0);

    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    hx::CPackFileSystem files;
    ::unsetenv("LC_ALL");
    ASSERT_TRUE(files.IsPackMounted("game.pack"));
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
