#pragma once

#include "engine/core/CursorDescription.h"
#include "engine/core/SystemIntegrationHost.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"

namespace hx::core
{
// The engine's operating-system layer: the main window, the message loop, the single-instance
// check, screen metrics, coordinate mapping and the system cursor. One implementation serves the
// desktop program (CStandaloneApplicationWindows). Main thread only.
class CSystemIntegration
{
public:
    virtual ~CSystemIntegration() = default;

    // Prepares the window class; false when that fails.
    virtual bool Init() = 0;
    // Runs the message loop until Quit.
    virtual void Run() = 0;
    // Ends every running loop after its current pass; final. From then on a new start of the
    // product is not handed over to this instance: it waits for this one to end.
    virtual void Quit() = 0;
    // Destroys the main window, forgets the window class and releases the single-instance lock.
    virtual void DestroyMainWindow() = 0;
    // False when another instance of the product runs (it has taken the notice to come to the
    // front), or when one neither answers nor ends in time (the player is told in a message box).
    // An instance that is ending is waited for, and then the check passes.
    virtual bool CheckSingleInstance() = 0;
    // Runs a nested loop until StopLoop or Quit.
    virtual void RunNested() = 0;
    // Ends the running loop once.
    virtual void StopLoop() = 0;
    // Creates the main window, or restyles it, for the mode; false when that fails.
    virtual bool CreateOrRestyleWindow(bool fullScreen, bool colour32, int width, int height) = 0;
    // The desktop size; true.
    virtual bool GetScreenSize(int& width, int& height) = 0;
    // The record of the message being handled; reading and writing its result is how handlers
    // answer. Valid until that message's handling ends.
    virtual platform::Message& GetCurrentMessage() = 0;
    // Default processing of the current message; its result is stored in the record and returned.
    virtual std::intptr_t DefaultProcessing() = 0;
    // {0, 0, client width, client height} of the main window.
    virtual platform::Rect GetClientRect() = 0;
    // Turns a client rectangle into the outer one of a window with the windowed style.
    virtual void AdjustRect(platform::Rect& rect) = 0;
    // {0, 0, width, height} of the desktop work area.
    virtual platform::Rect GetWorkArea() = 0;
    virtual void ScreenToClient(platform::Point& point) = 0;
    virtual void ClientToScreen(platform::Point& point) = 0;
    // Moves the system pointer (screen coordinates).
    virtual void SetCursorPos(platform::Point point) = 0;
    virtual platform::Point GetCursorPos() = 0;
    // Stores the description; shows it at once when show is true.
    virtual void SetCursorDescription(const CursorDescription& description, bool show) = 0;
    virtual CursorDescription GetCursorDescription() = 0;
    // Shows the described system cursor, or hides it; remembers the state.
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() = 0;
    // The main window (null until it is created), for mouse capture and the renderer's device.
    virtual platform::WindowHandle GetWindowHandle() = 0;

    // The application (or a test) that the loop and the window procedure call. Not owned.
    void SetHost(CSystemIntegrationHost* host) { m_Host = host; }
    CSystemIntegrationHost* GetHost() const { return m_Host; }

protected:
    CSystemIntegrationHost* m_Host = nullptr;
};
} // namespace hx::core
