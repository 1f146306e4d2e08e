#pragma once

#include "engine/core/IconBmpSetter.h"
#include "engine/core/SystemIntegration.h"
#include "engine/platform/window/InstanceLock.h"

#include <deque>
#include <memory>
#include <string>

namespace hx::core
{
// The system integration of the desktop program, on the platform window layer. The game creates
// one before the application's Init; its constructor makes it the process-wide instance that the
// window procedure forwards to.
class CStandaloneApplicationWindows : public CSystemIntegration
{
public:
    // resizableStyle: the windowed style gets a sizing frame and a maximise box.
    explicit CStandaloneApplicationWindows(bool resizableStyle);
    ~CStandaloneApplicationWindows() override;
    CStandaloneApplicationWindows(const CStandaloneApplicationWindows&) = delete;
    CStandaloneApplicationWindows& operator=(const CStandaloneApplicationWindows&) = delete;

    bool Init() override;
    void Run() override;
    void Quit() override;
    void DestroyMainWindow() override;
    bool CheckSingleInstance() override;
    void RunNested() override;
    void StopLoop() override;
    bool CreateOrRestyleWindow(bool fullScreen, bool colour32, int width, int height) override;
    bool GetScreenSize(int& width, int& height) override;
    platform::Message& GetCurrentMessage() override;
    std::intptr_t DefaultProcessing() override;
    platform::Rect GetClientRect() override;
    void AdjustRect(platform::Rect& rect) override;
    platform::Rect GetWorkArea() override;
    void ScreenToClient(platform::Point& point) override;
    void ClientToScreen(platform::Point& point) override;
    void SetCursorPos(platform::Point point) override;
    platform::Point GetCursorPos() override;
    void SetCursorDescription(const CursorDescription& description, bool show) override;
    CursorDescription GetCursorDescription() override;
    void ShowCursor(bool show) override;
    bool IsCursorShown() override;
    platform::WindowHandle GetWindowHandle() override { return m_Window; }

    // The message loop: at most one message per pass, then one tick and one draw; never waits.
    void RunLoop();
    // The window procedure's work for one message; returns its result.
    std::intptr_t HandleMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);
    // The window procedure of the class: forwards to the one instance.
    static std::intptr_t MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);
    // The process-wide instance (null when none exists).
    static CStandaloneApplicationWindows* Instance() { return s_Instance; }

    // The registered notification message (0 before CheckSingleInstance or without a product).
    std::uint32_t GetNotificationMessage() const { return m_NotificationMessage; }
    // How deep messages are nested right now (0 outside any handling).
    std::size_t GetMessageDepth() const { return m_Records.size(); }
    // Whether Quit was asked for: the loop ends at its next pass.
    bool IsQuitRequested() const { return m_Quit; }

    static constexpr const char* kWindowClassName = "HXMainWindow";
    static constexpr const char* kIconName = "IDI_MAIN_ICON";
    // How long a second start waits for the running instance's window to take the notification (it
    // may be loading and not reading its messages), and for an ending one to let go of the lock.
    static constexpr int kHandOverAnswerMs = 30000;
    static constexpr int kHolderEndingMs = 30000;
    // What the player is told when neither happened in time; the start then ends.
    static constexpr const char* kNoAnswerText =
        "The game is already running but does not answer.\nClose it, then start the game again.";
    static constexpr const char* kStillEndingText =
        "The game is still closing.\nWait until it has closed, then start the game again.";

private:
    // Lock held elsewhere: true when this start got the lock after all (its holder ended), false
    // when the holder took the notification or the player was told why nothing starts.
    bool HandOverToHolder(const std::string& lockName);
    std::uint32_t WindowStyle(bool fullScreen) const;
    void HandleMainWindowMessage(platform::Message& record);
    void HandleDisplayChange(platform::Message& record);
    void BringToFront();
    void ReadDisplaySettings();

    static CStandaloneApplicationWindows* s_Instance;

    platform::WindowHandle m_Window = nullptr;
    bool m_Quit = false;
    bool m_StopLoop = false;
    bool m_ResizableStyle = false;
    std::uint32_t m_NotificationMessage = 0;
    std::unique_ptr<platform::CInstanceLock> m_InstanceLock;
    platform::DisplayMode m_DisplaySettings;
    CursorDescription m_CursorDescription;
    bool m_CursorShown = true;
    // Grows with nesting; a deque keeps the records of outer messages where handlers hold them.
    std::deque<platform::Message> m_Records;
    CIconBmpSetter m_ThumbnailSetter;
};
} // namespace hx::core
