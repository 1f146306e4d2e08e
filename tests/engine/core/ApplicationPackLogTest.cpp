// Packs met by a starting program: a refused level pack reaches the program's real log under its
// own file name, with the reason, and what the file system logs while it mounts "game.pack"
// during the application's construction, before the log is opened, is written after the log's
// first line.

#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/core/PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hx::test
{
namespace
{
std::string ReadLog()
{
    CLog::Instance().Flush();
    std::ifstream in(std::string(std::getenv("XDG_DATA_HOME")) + "/Pack Co/Damaged/log.hxlog");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ApplicationPackLog, EveryRefusedPackIsNamedWithItsReasonInTheLog)
{
    // This process's first file access mounts this "game.pack".
    WritePack("game.pack", {{"a", "1"}});
    WriteGameXml("company=\"Pack Co\" product=\"Damaged\"");
    WriteBytes("packs/level1.pack", Bytes(std::string(200, 'x')));
    std::vector<unsigned char> level2 = BuildPack({{"b", "2"}});
    level2.pop_back();
    WriteBytes("packs/level2.pack", level2);

    core::CStandaloneApplicationWindows system(false);
    CTestApplication app;
    app.SetSystemIntegration(&system);
    ASSERT_TRUE(app.GetRefusal().empty());
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(CPackFileSystem::Instance().IsPackMounted("game.pack"));
    EXPECT_FALSE(CPackFileSystem::Instance().MountPack("packs/level1.pack"));
    EXPECT_FALSE(CPackFileSystem::Instance().MountPack("packs/level2.pack"));
    EXPECT_FALSE(CPackFileSystem::Instance().MountPack("packs/missing.pack"));

    const std::string log = ReadLog();
    const std::size_t created = log.find("[log][1]: log created\n");
    ASSERT_NE(created, std::string::npos) << log;
    // The language the file system found (or not) while it mounted the main pack.
    std::size_t early = log.find("[gamepack][1]: User preferred language: ");
    if (early == std::string::npos)
        early = log.find("[gamepack][1]: GetCurrentUserPreferredLanguage() returned false\n");
    EXPECT_NE(early, std::string::npos) << log;
    EXPECT_GT(early, created) << "held until the log opened, then written after its first line";
    EXPECT_NE(log.find("[gamepack][3]: packs/level1.pack is invalid: not a pack (wrong magic or version)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[gamepack][3]: packs/level2.pack is invalid: stored total size differs from the file "
                       "size\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("game.pack is invalid"), std::string::npos) << "each named by its own file";
    EXPECT_EQ(log.find("missing.pack"), std::string::npos) << "a missing pack is no error";
    app.Shutdown();
    platform::StopVideo();
}
} // namespace
} // namespace hx::test
