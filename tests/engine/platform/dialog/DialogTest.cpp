#include "engine/platform/dialog/Dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace hx::platform
{
namespace
{
volatile std::sig_atomic_t g_Ended = 0;
extern "C" void NoteEnd(int)
{
    g_Ended = 1;
}

// A real box on a display server: SIGTERM while it waits must not be lost, and the box must let
// the program go on to its quit-time writes. Needs a display (run under xvfb-run); skipped without.
TEST(Dialog, AnOpenBoxGivesWayToTheEndOfTheSession)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        GTEST_SKIP() << "no display server to show a real box";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ForceDialogHeadless(false);
        std::signal(SIGTERM, NoteEnd);
        ShowMessageDialog("Error", "Cannot load the game.");
        const auto shown = TakeShownDialogs();
        _exit(g_Ended != 0 && shown.size() == 1 && shown[0].displayed ? 7 : 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(child, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 300 && done == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        done = waitpid(child, &status, WNOHANG);
    }
    if (done == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_EQ(done, child) << "the box kept the program from ending";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the program saw the signal, after a box that was on screen";
}

// The processes whose parent is the given one, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return children;
    while (const dirent* entry = readdir(proc))
    {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// Polls for a pid to end and reaps it (this process is its subreaper); false when it lives on.
bool EndsWithin(pid_t pid, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A process that is not this one's child any more is gone once it cannot be signalled.
        if (done == pid || (done < 0 && errno == ECHILD && kill(pid, 0) != 0))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// SDL draws an X11 box in a child process of its own. Whether the program ends on the session's
// SIGTERM or is killed outright, that child and its box must go with it, not stay on screen with
// no parent. Needs a display (run under xvfb-run); skipped without.
TEST(Dialog, TheBoxEndsWithTheProgram)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        GTEST_SKIP() << "no display server to show a real box";
    // Orphans come to this process rather than to init, so the test can see them end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const struct
    {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGKILL, "SIGKILL"}};
    for (const auto& c : cases)
    {
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0)
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            ForceDialogHeadless(false);
            std::signal(SIGTERM, NoteEnd);
            ShowMessageDialog("Error", "Cannot load the game.");
            _exit(g_Ended != 0 ? 7 : 1);
        }
        // A loaded machine (two cores under the sanitizers) can take seconds to start the box.
        std::vector<pid_t> boxes;
        for (int i = 0; i < 3000 && boxes.empty(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            boxes = ChildrenOf(program);
        }
        // Let the box reach the screen before the signal comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(program, c.signal);
        EXPECT_TRUE(EndsWithin(program, 3000)) << c.name << ": the box kept the program from ending";
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        ASSERT_FALSE(boxes.empty()) << c.name << ": SDL shows its box in a child process";
        for (pid_t box : boxes)
        {
            EXPECT_TRUE(EndsWithin(box, 3000))
                << c.name << ": the box's process " << box << " outlived the program";
            kill(box, SIGKILL);
            waitpid(box, nullptr, 0);
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(Dialog, HeadlessBoxesAreRecordedAndAnsweredAtOnce)
{
    ASSERT_TRUE(IsDialogHeadless()) << "tests run on SDL's offscreen driver";
    TakeShownDialogs();
    EXPECT_EQ(ShowMessageDialog("Error", "file missing"), DialogAnswer::Ok);
    EXPECT_EQ(ShowMessageDialog("Message", "second"), DialogAnswer::Ok);
    const auto shown = TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "file missing");
    EXPECT_FALSE(shown[0].displayed);
    EXPECT_EQ(shown[1].caption, "Message");
    EXPECT_TRUE(TakeShownDialogs().empty()) << "taking forgets them";
}

TEST(Dialog, HeadlessDecision)
{
    // Without a display server no box can show, whatever the driver.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(IsDialogHeadless());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(IsDialogHeadless()) << "the dummy driver cannot show a box";
    ForceDialogHeadless(true);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_TRUE(IsDialogHeadless()) << "forced for tests";
    ForceDialogHeadless(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (saved.empty())
    {
        unsetenv("DISPLAY");
    }
    else
    {
        setenv("DISPLAY", saved.c_str(), 1);
    }
}

TEST(Dialog, BoxesFromSeveralThreads)
{
    TakeShownDialogs();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 25; ++i)
                {
                    ShowMessageDialog("Warning", "from a worker");
                }
            });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(TakeShownDialogs().size(), 100u);
}

TEST(Dialog, RecordKeepsOnlyTheLatestBoxes)
{
    TakeShownDialogs();
    for (int i = 0; i < 300; ++i)
    {
        ShowMessageDialog("Error", std::to_string(i));
    }
    const auto shown = TakeShownDialogs();
    ASSERT_EQ(shown.size(), 256u);
    EXPECT_EQ(shown.back().text, "299");
    EXPECT_EQ(shown.front().text, "44");
}
} // namespace
} // namespace hx::platform
