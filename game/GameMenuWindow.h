#pragma once

#include "engine/gui/Window.h"

namespace hx::game
{
// The in-game menu over the paused game: resume, settings and back to the main menu, built from
// its description "GameMenuWindow". It pauses speech while it is open and takes every key, so none
// reaches the game; Escape resumes. Shown as the game window's modal sub-window, centred on the
// design screen; it closes itself by its removed flag. Main thread only.
class CGameMenuWindow : public gui::CWindow
{
public:
    static constexpr float kWidth = 455.0f;
    static constexpr float kHeight = 350.0f;

    // A description that is missing leaves a menu without buttons, with a log line; Escape still
    // resumes.
    CGameMenuWindow();

    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;

private:
    void Resume();
};
} // namespace hx::game
