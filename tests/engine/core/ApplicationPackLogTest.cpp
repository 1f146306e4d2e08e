// Damaged packs met by a starting program: each refusal reaches the program's real log under the
// pack's own file name, with the reason, also for "game.pack", which is mounted while the
// application is constructed, before the log is opened.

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
    // This process's first file access mounts this "game.pack": one byte short of its stored size.
    std::vector<unsigned char> main = BuildPack({{"a", "1"}});
    main.pop_back();
    WriteBytes("game.pack", main);
    WriteGameXml("company=\"Pack Co\" product=\"Damaged\"");
    WriteBytes("packs/level1.pack", Bytes(std::string(200, 'x')));

    core::CStandaloneApplicationWindows system(false);
    CTestApplication app;
    app.SetSystemIntegration(&system);
    ASSERT_TRUE(app.Init());
    EXPECT_FALSE(CPackFileSystem::Instance().MountPack("packs/level1.pack"));
    EXPECT_FALSE(CPackFileSystem::Instance().MountPack("packs/missing.pack"));

    const std::string log = ReadLog();
    const std::size_t created = log.find("[log][1]: log created\n");
    ASSERT_NE(created, std::string::npos) << log;
    const std::size_t mainLine =
        log.find("[gamepack][3]: game.pack is invalid: stored total size differs from the file size\n");
    EXPECT_NE(mainLine, std::string::npos) << log;
    EXPECT_GT(mainLine, created) << "held until the log opened, then written after its first line";
    EXPECT_NE(log.find("[gamepack][3]: packs/level1.pack is invalid: not a pack (wrong magic or version)\n"),
              std::string::npos)
        << log;
    const std::size_t named = log.find(" game.pack is invalid");
    EXPECT_EQ(log.find(" game.pack is invalid", named + 1), std::string::npos)
        << "named once, by its own file";
    EXPECT_EQ(log.find("missing.pack"), std::string::npos) << "a missing pack is no error";
    app.Shutdown();
    platform::StopVideo();
}
} // namespace
} // namespace hx::test
