#pragma once

#include <memory>
#include <string>

#include "engine/core/GuiManager.h"
#include "engine/gui/BaseWindow.h"
#include "engine/misc/RefPtr.h"
#include "engine/misc/WideChar.h"
#include "engine/platform/window/Window.h"

namespace hx
{
class CRenderer;
class CDeclarationSet;
} // namespace hx

namespace hx::core
{
class CSettingsGroup;
class CSystemIntegration;

// The engine's application. The game derives its own, creates exactly one on the stack of the
// program entry, hands it a system integration, then calls Init, Run (only when Init succeeded)
// and Shutdown. It holds the product identity from "game.xml", the user folder and the log, owns
// the settings root, the declarations, the renderer and the GUI root holder, runs one frame as
// Tick then Draw, tracks whether it runs (active, not minimised, session not locked) and changes
// display modes. A game folder whose main pack "game.pack" is there but cannot be mounted is
// refused while the application is built: the player is told in the message box, and nothing is
// written to the user folder (GetRefusal). Everything here runs on the main thread.
class CApplication
{
public:
    static constexpr int kDefaultWindowWidth = 1024;
    static constexpr int kDefaultWindowHeight = 768;

    CApplication();
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Hooks, in the order of their slots; the engine's versions are documented where they do more
    // than nothing.
    virtual bool Init();
    virtual void Shutdown();
    // The application is asked to end (close, quit, end of session, Quit).
    virtual void OnQuit() {}
    // Handles the message the system integration is dispatching.
    virtual void OnMessage();
    // After a display-mode change that changed the renderer's mode.
    virtual void OnDisplayModeChanged(bool fullScreen, bool colour32, int width, int height);
    // At the start of every SetDisplayMode, with the requested values.
    virtual void OnBeforeDisplayModeChange(bool fullScreen, bool colour32, int width, int height);
    virtual void OnActivityChanged(bool running) { (void)running; }
    // Draws the root window of the GUI root holder.
    virtual void DrawRootWindow(CRenderer& renderer);
    // The game's per-frame hook, after the clock, sound and texture steps.
    virtual void Update() {}
    virtual void DoLoad();

    // The process-wide application (null before construction and after destruction).
    static CApplication* GetInstance();

    // Not owned: the game keeps it alive for the life of the process.
    void SetSystemIntegration(CSystemIntegration* system);
    CSystemIntegration* GetSystemIntegration() const { return m_SystemIntegration; }

    const WString& GetCompany() const { return m_Company; }
    const WString& GetProduct() const { return m_Product; }
    int GetVersion() const { return m_Version; }
    const WString& GetWindowTitle() const { return m_WindowTitle; }
    const WString& GetUserFolder() const { return m_UserFolder; }
    int GetDebugLevel() const { return m_Debug; }
    // What the application told the player when it refused to start (its main pack is there but
    // cannot be mounted), for the program to print before it ends with a failure; empty when it
    // may start. A refusing application has written nothing to the user folder, and Init returns
    // false at once.
    const std::string& GetRefusal() const { return m_Refusal; }

    CSettingsGroup& GetSettings() { return *m_Settings; }
    CDeclarationSet& GetDeclarations() { return *m_Declarations; }
    CRenderer& GetRenderer() { return *m_Renderer; }
    gui::CGuiManager& GetGuiManager() { return *m_GuiManager; }

    void Run();
    void Quit();
    void Tick();
    void Draw();

    // Applies a display mode; true when the renderer's mode changed.
    bool SetDisplayMode(bool fullScreen, bool colour32, int width, int height);
    void GetWindowSize(int& width, int& height) const;
    // The windowed client size actually used for a requested one: {0, 0, width, height}.
    platform::Rect FitWindowSize(int width, int height);

    // The window becomes the root at the next Tick.
    void SwitchToWindow(gui::CBaseWindow* window);
    RefPtr<gui::CBaseWindow> GetCurrentWindow() const;
    // The innermost modal window over the root.
    RefPtr<gui::CBaseWindow> GetActiveWindow() const;
    void SetFrameRate(int framesPerSecond);
    // Active, not minimised and the session not locked.
    bool IsRunning() const { return m_Active && !m_Minimised && !m_SessionLocked; }
    void UpdateActivity();
    void DrawLetterbox(CRenderer& renderer);

    bool IsMinimised() const { return m_Minimised; }
    bool IsActive() const { return m_Active; }
    bool IsSessionLocked() const { return m_SessionLocked; }
    bool IsMediaPaused() const { return m_MediaPaused; }

private:
    class CHost;

    void ReadIdentity();
    void OpenLog();
    void OnSize(std::uintptr_t kind);
    void PauseMedia(bool pause);
    void ToggleInputReplay();
    bool AttachRendererToWindow();
    void MatchFullScreenMode(bool& colour32, int& width, int& height) const;

    WString m_Company;
    WString m_Product;
    int m_Version = 0;
    WString m_FullVersion;
    WString m_WindowTitle;
    // Released only when the application object itself goes, after Shutdown, so every engine
    // part may keep pointers into them for the whole run.
    std::unique_ptr<CSettingsGroup> m_Settings;
    std::unique_ptr<CDeclarationSet> m_Declarations;
    std::unique_ptr<CRenderer> m_Renderer;
    std::unique_ptr<gui::CGuiManager> m_GuiManager;
    CSystemIntegration* m_SystemIntegration = nullptr;
    std::unique_ptr<CHost> m_Host;
    bool m_Minimised = false;
    bool m_Active = true;
    bool m_SessionLocked = false;
    bool m_Running = true;
    bool m_MediaPaused = false;
    int m_Debug = 0;
    bool m_ShutDown = false;
    bool m_ForceDraw = false;
    WString m_UserFolder;
    std::string m_Refusal;
    int m_WindowWidth = kDefaultWindowWidth;
    int m_WindowHeight = kDefaultWindowHeight;
};
} // namespace hx::core
