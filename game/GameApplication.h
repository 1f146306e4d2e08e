#pragma once

#include "engine/core/Application.h"

namespace hx::core
{
class CSystemIntegration;
}

namespace hx::game
{
// The game on top of the engine's application: it picks the window integration, the design size
// and the frame rate, loads everything the whole run needs in a fixed order (later steps use
// earlier ones), keeps the profiles, registers the game's commands and minigames, loads the quest
// and opens the main menu. On a quit it writes a running game's save, then the profiles and
// settings. Exactly one exists, for the whole run. Main thread only.
class CGameApplication : public core::CApplication
{
public:
    // The window integration outlives the application: the engine's own teardown still uses it.
    explicit CGameApplication(core::CSystemIntegration& system);
    ~CGameApplication() override;

    // False when the program must not run (another instance runs, or the engine cannot start).
    bool Init() override;
    void OnQuit() override;
    // Keeps the stored screen mode and an open options window's full-screen box in step with the
    // display.
    void OnDisplayModeChanged(bool fullScreen, bool colour32, int width, int height) override;

    // "properties/guitemplates.xml", then "properties/gui.xml", into the settings root.
    void LoadGuiFiles();

private:
    core::CSystemIntegration& m_System;
};
} // namespace hx::game
