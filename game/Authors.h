#pragma once

#include "engine/gui/Window.h"
#include "engine/video/WebMOpaqueVideo.h"

namespace hx::game
{
// The credits: "video/titles.webm" looping over the whole design space, with the menu music,
// until the player presses "authors_ok". While it shows every other sound is paused. It owns its
// video. Main thread only.
class CAuthors : public gui::CWindow
{
public:
    // Builds "authors_window" and opens the video; a video that does not open shows nothing and
    // the window still closes on its button.
    CAuthors();

    // Pauses every sound, starts "MainMenu" and covers the design space from its origin.
    void OnShow() override;
    void Update() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;

    graphics::CWebMOpaqueVideo& GetVideo() { return m_Video; }
    int GetMusicHandle() const { return m_Music; }

protected:
    void Draw(CRenderer& renderer) override;

private:
    graphics::CWebMOpaqueVideo m_Video;
    int m_Music = 0;
};
} // namespace hx::game
