// The instance lock and the broadcast channel between processes of one user.

#include "engine/platform/window/InstanceLock.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hx::platform
{
namespace
{
// The broadcast tests read messages from the queue, so this procedure just has to exist for the
// window class.
std::intptr_t NullProc(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t)
{
    return 0;
}

// Runs body in a child process and returns its exit code.
template <typename Body> int InChild(Body body)
{
    // The child starts with a copy of the parent's memory, so body can use the test's variables,
    // but what it changes there is lost. Only the exit code comes back.
    pid_t child = ::fork();
    // _exit ends the child on the spot: it runs no exit handlers and never returns into the test
    // runner, which would go on to run the remaining tests twice.
    if (child == 0)
    {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no real exit code (0 to 255) equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Used to build lock and message names, so that one test does not meet the lock or channel of
// another.
std::string TestName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(InstanceLock, OneHolderAtATimeUntilReleased)
{
    // Starts with the opposite of the expected value, so the check below proves that TryAcquire
    // wrote it.
    bool elsewhere = true;
    auto first = CInstanceLock::TryAcquire(TestName() + "MutexHX", elsewhere);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(elsewhere);
    // The lock is not re-entrant: a second attempt in the same process fails like one from
    // outside.
    auto second = CInstanceLock::TryAcquire(TestName() + "MutexHX", elsewhere);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(elsewhere);
    // Destroying the holder releases the lock; there is no separate unlock call.
    first.reset();
    auto third = CInstanceLock::TryAcquire(TestName() + "MutexHX", elsewhere);
    EXPECT_NE(third, nullptr);
    EXPECT_FALSE(elsewhere);
}

TEST(InstanceLock, IsHeldAcrossProcessesAndDiesWithItsHolder)
{
    std::string name = TestName() + "MutexHX";
    // One pipe tells the parent that the child has tried the lock, the other tells the child that
    // it may end. Without them the two processes would race.
    int fromChild[2];
    int toChild[2];
    ASSERT_EQ(::pipe(fromChild), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    pid_t child = ::fork();
    if (child == 0)
    {
        bool elsewhere = false;
        auto lock = CInstanceLock::TryAcquire(name, elsewhere);
        char ready = lock != nullptr ? 'y' : 'n';
        (void)!::write(fromChild[1], &ready, 1);
        // The read blocks until the parent writes, which keeps the lock held while the parent
        // tries for it.
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        // Dies holding the lock, without releasing it.
        ::_exit(0);
    }
    char ready = 0;
    // Waits for the child's answer; trying earlier could take the lock before the child does.
    ASSERT_EQ(::read(fromChild[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');
    bool elsewhere = false;
    EXPECT_EQ(CInstanceLock::TryAcquire(name, elsewhere), nullptr);
    EXPECT_TRUE(elsewhere);
    char go = 'g';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the holder is gone and the lock it never released must be free
    // again.
    EXPECT_NE(CInstanceLock::TryAcquire(name, elsewhere), nullptr);
    for (int fd : {fromChild[0], fromChild[1], toChild[0], toChild[1]})
    {
        ::close(fd);
    }
}

TEST(InstanceLock, NamesStayInsideTheRuntimeFolder)
{
    bool elsewhere = false;
    auto lock = CInstanceLock::TryAcquire("../up/and/awayMutexHX", elsewhere);
    ASSERT_NE(lock, nullptr);
    std::string folder = RuntimeFolder();
    // Slashes turn into underscores, so the name stays one path component and cannot climb out of
    // the folder.
    EXPECT_EQ(lock->Path(), folder + "/.._up_and_awayMutexHX");
    // An empty name and ".." are not usable as file names by themselves, so they get an underscore
    // in front.
    EXPECT_EQ(SafeFileName(""), "_");
    EXPECT_EQ(SafeFileName(".."), "_..");
}

TEST(InstanceLock, RuntimeFolderComesFromTheEnvironmentAndIsCreatedPrivate)
{
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
    // Two levels are missing here, so the folder's parent has to be created as well.
    std::string fresh = ::testing::TempDir() + "hx-runtime-" + std::to_string(::getpid()) + "/inner";
    ::setenv("XDG_RUNTIME_DIR", fresh.c_str(), 1);
    EXPECT_EQ(RuntimeFolder(), fresh);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask 077 covers the rights of group and others; none may be set.
    EXPECT_EQ(info.st_mode & 077, 0u);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", fresh.c_str(), 1);
    // With XDG_RUNTIME_DIR unset, TMPDIR is the next choice, and "/tmp" the last one.
    EXPECT_EQ(RuntimeFolder(), fresh);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(RuntimeFolder(), "/tmp");
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// Gives each broadcast test a window to receive on and a message number registered under the
// test's own name. The test process plays the listener, while a forked child registers the same
// name and sends. The parent must listen before it forks the sender, and must pump its queue to
// see what arrived.
class Broadcast : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartVideo());
        ASSERT_TRUE(RegisterWindowClass("Listener", 0, &NullProc));
        m_Window = CreateWindow("Listener", u"", ws::Popup, {0, 0, 64, 64});
        ASSERT_NE(m_Window, nullptr);
        // Both sides find each other through this name, so the senders below build it the same
        // way.
        m_Message = RegisterWindowMessage("Notify" + TestName());
        // Creating the window queues messages of its own, which are thrown away here.
        Drain();
    }
    void TearDown() override { StopVideo(); }

    void Drain()
    {
        Message message;
        while (PeekMessage(message))
        {
        }
    }

    // Pumps until the registered message arrives or a second has passed.
    bool WaitForNotification(Message& got)
    {
        // The steady clock keeps the limit at one second even if the wall clock is set meanwhile.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until)
        {
            Message message;
            // Other messages met on the way are dropped, so a test cannot look for them
            // afterwards.
            while (PeekMessage(message))
            {
                if (message.message == m_Message)
                {
                    got = message;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    WindowHandle m_Window = nullptr;
    std::uint32_t m_Message = 0;
};

TEST_F(Broadcast, ReachesTheListeningProcessAsAPostedMessage)
{
    ASSERT_TRUE(ListenForBroadcast(m_Message));
    std::string name = "Notify" + TestName();
    int sent = InChild(
        [&]
        {
            // The child asks for the number by name, as a separate program would, and does not
            // reuse the parent's.
            std::uint32_t number = RegisterWindowMessage(name);
            return BroadcastMessage(number, 7, -9) ? 0 : 1;
        });
    EXPECT_EQ(sent, 0);
    Message got;
    ASSERT_TRUE(WaitForNotification(got));
    // The sender names no window; the listening side fills in its own.
    EXPECT_EQ(got.window, m_Window);
    EXPECT_EQ(got.wParam, 7u);
    // The negative value shows that the sign survives the trip between processes.
    EXPECT_EQ(got.lParam, -9);
}

// A start that hands over learns whether the listener's window got the message: nobody listening
// is "not taken", a listener that has not read its channel within the limit is "no answer", and a
// dispatch to its window is "taken".
TEST_F(Broadcast, AHandOverIsTakenOnceTheListenersWindowGetsIt)
{
    std::string name = "Notify" + TestName();
    // The parent sits in waitpid while this child runs and cannot pump, so a listening parent
    // gives no answer within the limit.
    const auto handOver = [&](int limitMs)
    { return InChild([&] { return int(HandOverMessage(RegisterWindowMessage(name), 5, 6, limitMs)); }); };
    EXPECT_EQ(handOver(0), int(HandOver::NotTaken));
    ASSERT_TRUE(ListenForBroadcast(m_Message));
    EXPECT_EQ(handOver(0), int(HandOver::NoAnswer));

    // InChild would wait for the sender to end, but here the parent has to pump while the sender
    // waits for its answer. The limit of 60000 ms leaves room for a slow machine.
    pid_t child = ::fork();
    if (child == 0)
    {
        ::_exit(int(HandOverMessage(RegisterWindowMessage(name), 5, 6, 60000)));
    }
    bool dispatched = false;
    int status = 0;
    // With WNOHANG the call returns 0 as long as the child runs, so pumping goes on until the
    // sender has its answer and exits.
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        Message message;
        while (PeekMessage(message))
        {
            if (message.message == m_Message)
            {
                EXPECT_EQ(message.window, m_Window);
                EXPECT_EQ(message.wParam, 5u);
                DispatchMessage(message);
                dispatched = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(dispatched);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(HandOver::Taken));
    StopListening();
}

TEST_F(Broadcast, ReportsWhenNobodyListens)
{
    std::string name = "Notify" + TestName();
    int sent = InChild([&] { return BroadcastMessage(RegisterWindowMessage(name), 0, 0) ? 0 : 1; });
    EXPECT_EQ(sent, 1);
    // 0 stands for no registered message, so there is nothing to listen for.
    EXPECT_FALSE(ListenForBroadcast(0));
}

TEST_F(Broadcast, ReplacesTheSocketOfADeadListener)
{
    // A holder that died left its socket file behind: bound once, never removed.
    std::string saved = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
    // A socket path must fit into sun_path, 108 bytes on Linux, so the test uses a short folder of
    // its own.
    std::string shortFolder = "/tmp/hx-" + std::to_string(::getpid());
    ::setenv("XDG_RUNTIME_DIR", shortFolder.c_str(), 1);
    std::string name = "Notify" + TestName();
    std::string path = RuntimeFolder() + "/" + name;
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // bind creates the socket file and close does not remove it, which leaves the same state as a
    // listener that crashed. A plain bind to that path would then fail as already in use.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    ASSERT_TRUE(ListenForBroadcast(m_Message));
    EXPECT_EQ(InChild([&] { return BroadcastMessage(RegisterWindowMessage(name), 1, 2) ? 0 : 1; }), 0);
    Message got;
    EXPECT_TRUE(WaitForNotification(got));
    StopListening();
    struct stat info
    {
    };
    EXPECT_NE(::stat(path.c_str(), &info), 0) << "the channel is removed when listening stops";
    ::rmdir(shortFolder.c_str());
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(Broadcast, WorksWhenTheRuntimeFolderPathIsTooLongForASocketFile)
{
    std::string saved = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
    // The 120 letters alone exceed sun_path, so the socket cannot sit at its usual path.
    std::string deep =
        ::testing::TempDir() + "hx-" + std::to_string(::getpid()) + "/" + std::string(120, 'd');
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    ASSERT_TRUE(ListenForBroadcast(m_Message));
    std::string name = "Notify" + TestName();
    // The child inherits the changed environment, so sender and listener work out the same
    // replacement address.
    EXPECT_EQ(InChild([&] { return BroadcastMessage(RegisterWindowMessage(name), 3, 4) ? 0 : 1; }), 0);
    Message got;
    EXPECT_TRUE(WaitForNotification(got));
    StopListening();
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(Broadcast, IgnoresOtherUsers)
{
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "sending as another user needs root to change users";
    }
    // The other user must be able to reach the socket to prove the peer check, not the file rights.
    std::string saved = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
    // mkdir is subject to the umask, so the chmod after it is what really opens the folder.
    std::string open = ::testing::TempDir() + "hx-open-" + std::to_string(::getpid());
    ::mkdir(open.c_str(), 0777);
    ::chmod(open.c_str(), 0777);
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    ASSERT_TRUE(ListenForBroadcast(m_Message));
    // Connecting to a socket file needs write permission on it, so the file is opened up like its
    // folder.
    std::string socketPath = open + "/Notify" + TestName();
    ::chmod(socketPath.c_str(), 0777);
    std::string name = "Notify" + TestName();
    int sent = InChild(
        [&]
        {
            // The group has to change first: once the user is no longer root, setgid would be
            // refused.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            {
                // A code of its own keeps a failed change of user apart from a failed send.
                return 2;
            }
            return BroadcastMessage(RegisterWindowMessage(name), 0, 0) ? 0 : 1;
        });
    // The sender sees success; it is the listener that must drop the message after looking at who
    // sent it.
    ASSERT_EQ(sent, 0) << "the other user could not connect at all";
    Message got;
    // This takes the full second, since the message must stay away for the whole wait.
    EXPECT_FALSE(WaitForNotification(got));
    StopListening();
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}
} // namespace
} // namespace hx::platform
