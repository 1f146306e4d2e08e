#pragma once

#include "engine/misc/RefPtr.h"
#include "game/BaseGameWindow.h"

#include <cstdint>

namespace hx
{
class CImage;
namespace gui
{
class CCheckboxWidget;
class CSliderWidget;
} // namespace gui
} // namespace hx

namespace hx::game
{
// The options: music and sound volume, full screen, system or game cursors, stretched or kept
// picture aspect (only offered in full screen), and the credits. Every change applies at once to
// the profile store; only OK writes the files, and there is no cancel. Main thread only.
class COptionsWindow : public CBaseGameWindow
{
public:
    static constexpr float kWidth = 535.0f;
    static constexpr float kHeight = 600.0f;

    COptionsWindow();

    void Build() override;
    void PlaceOnScreen() override;
    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;
    // Shows what the store holds, without firing any control's event.
    void Refresh();

    bool IsCreditsOpen() const { return m_CreditsOpen; }

protected:
    // The window and its modal chain, then the lit part of each slider's track.
    void Draw(CRenderer& renderer) override;

private:
    void UpdateAspectCheckbox();
    void DrawLitTrack(CRenderer& renderer, const gui::CSliderWidget* slider) const;

    RefPtr<gui::CSliderWidget> m_MusicSlider;
    RefPtr<gui::CSliderWidget> m_SoundSlider;
    RefPtr<gui::CCheckboxWidget> m_FullScreen;
    RefPtr<gui::CCheckboxWidget> m_CustomCursor;
    RefPtr<gui::CCheckboxWidget> m_PreserveAspect;
    bool m_ShownFullScreen = false;
    std::uint16_t m_ShownSoundVolume = 0;
    std::uint16_t m_ShownMusicVolume = 0;
    bool m_ShownCustomCursors = false;
    bool m_ShownKeepAspect = false;
    CImage* m_ScrollLight = nullptr;
    bool m_CreditsOpen = false;
};
} // namespace hx::game
