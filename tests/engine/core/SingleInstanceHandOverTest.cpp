// Two processes of one product: a second start opens no window and fails the check once the first
// has taken its notification, and the first comes to the front; a second start while the first is
// ending waits for it and comes up.

#include "engine/core/StandaloneApplicationWindows.h"

#include "tests/engine/core/RecordingHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hx::core
{
namespace
{
using namespace hx::platform;
using test::CRecordingHost;

// Starts the helper as a separate program and returns its exit code (or -1). Nothing here reads
// the calling process's messages meanwhile: for a product nobody else holds.
int StartSecondInstance(const std::string& product)
{
    std::string command = std::string("'") + HX_INSTANCE_HELPER + "' '" + product + "'";
    int status = std::system(command.c_str());
    return status >= 0 && (status & 0x7F) == 0 ? (status >> 8) & 0xFF : -1;
}

// The helper started beside the test, which keeps reading its own messages while it waits on it:
// the helper's check may wait for this process to take its notification or to let go of the lock.
// What the helper writes to standard error (the platform's diagnostic lines) is collected.
class CSecondStart
{
public:
    explicit CSecondStart(const std::string& product)
    {
        int errors[2];
        if (::pipe2(errors, O_CLOEXEC) != 0)
        {
            return;
        }
        m_Pid = ::fork();
        if (m_Pid == 0)
        {
            ::dup2(errors[1], 2);
            ::execl(HX_INSTANCE_HELPER, HX_INSTANCE_HELPER, product.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(errors[1]);
        m_Errors = errors[0];
        ::fcntl(m_Errors, F_SETFL, O_NONBLOCK);
    }
    ~CSecondStart()
    {
        if (m_Pid > 0 && m_Status == kRunning)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
        if (m_Errors >= 0)
        {
            ::close(m_Errors);
        }
    }
    CSecondStart(const CSecondStart&) = delete;
    CSecondStart& operator=(const CSecondStart&) = delete;

    // Pumps until done() holds (true) or the helper has ended first (false).
    template <typename Pump, typename Done> bool PumpUntil(Pump pump, Done done)
    {
        while (!done())
        {
            if (!Step(pump))
            {
                ReadOutput();
                return done();
            }
        }
        return true;
    }
    // Pumps until the helper has written text (true) or has ended without it (false).
    template <typename Pump> bool WaitForOutput(const std::string& text, Pump pump)
    {
        return PumpUntil(pump, [&] { return m_Output.find(text) != std::string::npos; });
    }
    // Pumps until the helper ends; its exit code (-1 when it did not exit normally).
    template <typename Pump> int WaitForExit(Pump pump)
    {
        while (Step(pump))
        {
        }
        ReadOutput();
        return m_Status;
    }
    const std::string& Output() const { return m_Output; }

private:
    static constexpr int kRunning = -2;

    // One round of pumping; false once the helper has ended. A helper that hangs is ended after a
    // minute, so a fault cannot stall the suite.
    template <typename Pump> bool Step(Pump pump)
    {
        if (m_Pid <= 0)
        {
            m_Status = -1;
            return false;
        }
        if (m_Status != kRunning)
        {
            return false;
        }
        pump();
        ReadOutput();
        int status = 0;
        if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid)
        {
            m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        if (std::chrono::steady_clock::now() > m_GiveUp)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
            m_Status = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }
    void ReadOutput()
    {
        char buffer[512];
        ssize_t got = 0;
        while (m_Errors >= 0 && (got = ::read(m_Errors, buffer, sizeof(buffer))) > 0)
        {
            m_Output.append(buffer, std::size_t(got));
        }
    }

    pid_t m_Pid = -1;
    int m_Errors = -1;
    int m_Status = kRunning;
    std::string m_Output;
    std::chrono::steady_clock::time_point m_GiveUp =
        std::chrono::steady_clock::now() + std::chrono::minutes(1);
};

// What the helper's check writes when it starts to wait for an ending holder.
constexpr const char* kWaitsForTheHolder = "is held; waiting";

class SingleInstanceHandOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_System = std::make_unique<CStandaloneApplicationWindows>(false);
        m_Host = std::make_unique<CRecordingHost>(*m_System);
        m_Host->product = u"LakeHandOver";
    }
    void TearDown() override
    {
        m_System->DestroyMainWindow();
        m_Host.reset();
        m_System.reset();
        StopVideo();
    }

    void DispatchPending()
    {
        Message message;
        while (PeekMessage(message))
        {
            DispatchMessage(message);
        }
    }

    bool WaitForNotification()
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until)
        {
            DispatchPending();
            for (const Message& m : m_Host->messages)
            {
                if (m.message == m_System->GetNotificationMessage())
                {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<CStandaloneApplicationWindows> m_System;
    std::unique_ptr<CRecordingHost> m_Host;
};

TEST_F(SingleInstanceHandOver, TheSecondStartOpensNoWindowAndRaisesTheFirst)
{
    ASSERT_TRUE(m_System->CheckSingleInstance());
    EXPECT_NE(m_System->GetNotificationMessage(), 0u);
    ASSERT_TRUE(m_System->Init());
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 320, 240));
    WindowHandle window = m_System->GetWindowHandle();
    DispatchPending();
    // The player minimised the game and switched to another program.
    for (Uint8 kind : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST})
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(NativeHandle(window)));
        SDL_PushEvent(&event);
    }
    DispatchPending();
    ASSERT_TRUE(IsMinimized(window));
    ASSERT_NE(GetForegroundWindow(), window);
    m_Host->messages.clear();

    CSecondStart second("LakeHandOver");
    EXPECT_EQ(second.WaitForExit([&] { DispatchPending(); }), 0) << second.Output();
    ASSERT_TRUE(WaitForNotification());
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_FALSE(IsMinimized(window));
}

TEST_F(SingleInstanceHandOver, AnotherProductOrNoProductIsNotStopped)
{
    ASSERT_TRUE(m_System->CheckSingleInstance());
    EXPECT_EQ(StartSecondInstance("LakeOther"), 3);
    EXPECT_EQ(StartSecondInstance(""), 3);
}

TEST_F(SingleInstanceHandOver, ShuttingDownReleasesTheProductForTheNextStart)
{
    ASSERT_TRUE(m_System->CheckSingleInstance());
    ASSERT_TRUE(m_System->Init());
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 200, 100));
    {
        CSecondStart second("LakeHandOver");
        EXPECT_EQ(second.WaitForExit([&] { DispatchPending(); }), 0) << second.Output();
    }
    m_System->DestroyMainWindow();
    EXPECT_EQ(StartSecondInstance("LakeHandOver"), 3);
}

// The player ended the game (its quit is under way: the save is written, the window still there)
// and starts it again at once: the new start is not handed to the ending one, it waits and comes up
// when the first lets go.
TEST_F(SingleInstanceHandOver, AStartWhileTheFirstIsEndingWaitsForItAndComesUp)
{
    ASSERT_TRUE(m_System->CheckSingleInstance());
    ASSERT_TRUE(m_System->Init());
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 200, 100));
    m_System->Quit();
    CSecondStart second("LakeHandOver");
    ASSERT_TRUE(second.WaitForOutput(kWaitsForTheHolder, [&] { DispatchPending(); })) << second.Output();
    m_System->DestroyMainWindow();
    EXPECT_EQ(second.WaitForExit([] {}), 3) << second.Output();
}

// The notification reached the first one in the pass in which it was told to end, and it ends
// without taking it: the new start learns that and comes up after it.
TEST_F(SingleInstanceHandOver, ANotificationTheFirstEndsWithoutTakingLetsTheStartComeUp)
{
    ASSERT_TRUE(m_System->CheckSingleInstance());
    ASSERT_TRUE(m_System->Init());
    ASSERT_TRUE(m_System->CreateOrRestyleWindow(false, true, 200, 100));
    DispatchPending();
    const std::uint32_t notification = m_System->GetNotificationMessage();
    CSecondStart second("LakeHandOver");
    bool arrived = false;
    // Read, never dispatched: the first is about to end.
    const auto peek = [&]
    {
        Message message;
        while (PeekMessage(message))
        {
            arrived = arrived || message.message == notification;
        }
    };
    ASSERT_TRUE(second.PumpUntil(peek, [&] { return arrived; })) << second.Output();
    m_System->Quit();
    ASSERT_TRUE(second.WaitForOutput(kWaitsForTheHolder, [] {})) << second.Output();
    m_System->DestroyMainWindow();
    EXPECT_EQ(second.WaitForExit([] {}), 3) << second.Output();
}
} // namespace
} // namespace hx::core
