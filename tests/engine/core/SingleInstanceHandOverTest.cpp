// Two processes of one product: the second one opens no window and fails the check; the first
// receives the notification and comes to the front.

#include "engine/core/StandaloneApplicationWindows.h"

#include "tests/engine/core/RecordingHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace hx::core
{
namespace
{
using namespace hx::platform;
using test::CRecordingHost;

// Starts the helper as a separate program and returns its exit code (or -1).
int StartSecondInstance(const std::string& product)
{
    std::string command = std::string("'") + HX_INSTANCE_HELPER + "' '" + product + "'";
    int status = std::system(command.c_str());
    return status >= 0 && (status & 0x7F) == 0 ? (status >> 8) & 0xFF : -1;
}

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

    EXPECT_EQ(StartSecondInstance("LakeHandOver"), 0);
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
    EXPECT_EQ(StartSecondInstance("LakeHandOver"), 0);
    m_System->DestroyMainWindow();
    EXPECT_EQ(StartSecondInstance("LakeHandOver"), 3);
}
} // namespace
} // namespace hx::core
