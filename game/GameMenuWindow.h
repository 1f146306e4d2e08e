#pragma once

#include "engine/gui/Window.h"

namespace hx::game
{
// The in-game menu the side panel opens over the paused game: resume, settings and back to the
// main menu. For now it is built without its description (no buttons of its own yet): it pauses
// speech, answers the three buttons' events, and Escape resumes; every key is taken so none reaches
// the game while it is open. Shown as the game window's modal sub-window; main thread only.
class CGameMenuWindow : public gui::CWindow
{
public:
    static constexpr float kWidth = 455.0f;
    static constexpr float kHeight = 350.0f;

    CGameMenuWindow();

    void OnEvent(const char* name, gui::CWidget* sender) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;

private:
    void Resume();
};
} // namespace hx::game
