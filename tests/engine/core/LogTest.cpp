/*
 * Checks the log by writing through the process-wide CLog and reading the file back from disk. The
 * fixture puts a hand-set tick counter under the log and opens a fresh file for each test, so the
 * time prefixes are exact. Lines wait in a buffer until Flush or an error-level write, which is
 * why tests flush before they read. The tests also cover wide formats, writes without an open
 * file, a second process that opens the same log, and several threads writing at once.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/misc/FixedString.h"

namespace hx
{
namespace
{
// The log's clock in milliseconds. It is global because the tick source installed by the fixture
// captures nothing; tests add to it to make time pass.
std::uint64_t g_Now = 0;

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Now = 5000;
        // Has to come before Open, which already stamps the "log created" line. The prefix counts
        // from that moment, so a clock starting at 5000 still prints 00:00:00:000.
        CLog::Instance().SetTickSource([] { return g_Now; });
        m_Path = std::filesystem::current_path() / "log.hxlog";
        ASSERT_TRUE(CLog::Instance().Open(Wide(m_Path.string())));
    }
    void TearDown() override
    {
        CLog::Instance().Close();
        CLog::Instance().SetTickSource(nullptr);
    }
    // Widens byte by byte, which is right only for ASCII paths.
    static WString Wide(const std::string& s) { return WString(s.begin(), s.end()); }
    // Reads through a stream of its own and so sees only what the log has already handed to the
    // file.
    std::string Read() const
    {
        std::ifstream in(m_Path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path m_Path;
};

TEST_F(LogTest, LinesCarryTheExactPrefix)
{
    // 3600000 + 2 * 60000 + 3 * 1000 + 4 = 3723004.
    g_Now += 3723004; // 1 h 2 min 3 s 4 ms
    CLog::Instance().Write("core", 1, "value %d", 7);
    CLog::Instance().Flush();
    EXPECT_EQ(Read(), "[00:00:00:000][log][1]: log created\n"
                      "[01:02:03:004][core][1]: value 7\n");
}

// The player starts the game again while the last instance is still ending: the new start opens
// the log, and the ending one writes its last lines after that. They must not land in the new log.
TEST_F(LogTest, ANewOpenIsNotWrittenOverByTheProcessThatHadTheLog)
{
    CLog::Instance().Write("app", 1, "running");
    // Flushed before the fork, since the child gets a copy of the memory and would otherwise carry
    // this line in its own buffer as well.
    CLog::Instance().Flush();
    const pid_t start = ::fork();
    // The child plays the newly started game. It leaves through _exit, so it never returns into
    // the test runner or the fixture's TearDown.
    if (start == 0)
    {
        CLog::Instance().Open(Wide(m_Path.string()));
        CLog::Instance().Write("app", 1, "app created");
        CLog::Instance().Flush();
        ::_exit(0);
    }
    ASSERT_GT(start, 0);
    // Waiting here fixes the order: the old process writes its last line only after the new log is
    // complete.
    ASSERT_EQ(::waitpid(start, nullptr, 0), start);
    CLog::Instance().Write("app", 1, "app destroyed");
    CLog::Instance().Flush();
    EXPECT_EQ(Read(), "[00:00:00:000][log][1]: log created\n"
                      "[00:00:00:000][app][1]: app created\n");
}

TEST_F(LogTest, HoursAreNotWrappedAtADay)
{
    g_Now += 25ull * 3600000 + 59 * 60000 + 59 * 1000 + 999;
    CLog::Instance().Write("app", 2, "late");
    CLog::Instance().Flush();
    EXPECT_NE(Read().find("[25:59:59:999][app][2]: late\n"), std::string::npos) << Read();
}

TEST_F(LogTest, OnlyErrorsAreFlushedAtOnce)
{
    CLog::Instance().Flush();
    CLog::Instance().Write("sound", 2, "warning line");
    EXPECT_EQ(Read().find("warning line"), std::string::npos) << "level 2 stays buffered";
    // An error writes out the whole buffer, so the earlier warning reaches the file with it and
    // keeps its place in front.
    CLog::Instance().Write("sound", 3, "error line");
    const std::string text = Read();
    EXPECT_NE(text.find("warning line"), std::string::npos);
    EXPECT_NE(text.find("[sound][3]: error line\n"), std::string::npos);
}

TEST_F(LogTest, WideFormatPrintsUtf8)
{
    // %5.2f pads 1.50 to five characters, hence the two spaces after "(12)" in the expected line.
    CLog::Instance().WriteW("font", 1, u"file %s (%d) %5.2f%%", u"sch\u00F6n.xml", 12, 1.5);
    CLog::Instance().Flush();
    // Within a wide format %S and %hs take narrow text, while %ls takes wide text as %s does.
    CLog::Instance().WriteW("font", 1, u"%S|%hs|%ls|%c|%-4s|%x|%lld", "narrow", "also", u"wide", u'\u00E9',
                            u"ab", 255u, -5ll);
    CLog::Instance().Flush();
    const std::string text = Read();
    EXPECT_NE(text.find("[font][1]: file sch\xC3\xB6n.xml (12)  1.50%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[font][1]: narrow|also|wide|\xC3\xA9|ab  |ff|-5\n"), std::string::npos) << text;
}

TEST_F(LogTest, WritesWithoutAnOpenFileAreIgnored)
{
    CLog::Instance().Close();
    CLog::Instance().Write("core", 3, "lost");
    EXPECT_FALSE(CLog::Instance().IsOpen());
    // Open fails because the folder does not exist, and the log stays without a file. Even
    // error-level writes are then dropped, and the file closed before keeps its content.
    EXPECT_FALSE(CLog::Instance().Open(u"/nonexistent-folder/x/log.hxlog"));
    CLog::Instance().Write("core", 3, "lost too");
    EXPECT_EQ(Read().find("lost"), std::string::npos);
}

TEST_F(LogTest, LowerLayersLogThroughTheHook)
{
    // A 40-character name does not fit the key's capacity of 24. The cut is reported by the lower
    // layer, which reaches the log through its hook; at level 2 the line needs the Flush.
    GroupNameKey name(std::string(40, 'g').c_str());
    CLog::Instance().Flush();
    EXPECT_NE(Read().find("[misc][2]: name cut at capacity 24"), std::string::npos) << Read();
}

TEST_F(LogTest, ConcurrentWritersKeepLinesWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    CLog::Instance().Write("sound", 1, "thread %d line %d %s", t, i,
                                           "payload-payload-payload");
                }
            });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    CLog::Instance().Flush();
    std::istringstream lines(Read());
    std::string line;
    // The whole line has to match, so two lines mixed together or a line cut in half fails here.
    const std::regex shape(
        R"(\[\d\d:\d\d:\d\d:\d\d\d\]\[(log|sound)\]\[1\]: (log created|thread \d line \d+ payload-payload-payload))");
    int count = 0;
    while (std::getline(lines, line))
    {
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
        ++count;
    }
    // 4 threads with 200 lines each, plus the "log created" line.
    EXPECT_EQ(count, 801);
}
} // namespace
} // namespace hx
