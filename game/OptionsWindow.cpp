/*
 * Ties the sliders and checkboxes of a loaded window description to the profile store. Values flow
 * from the store to the controls in Refresh, which runs on each OnShow, and from a control back to
 * the store in OnEvent. The cursor and aspect checkboxes show the inverse of the stored switches,
 * so both directions negate the value. The lit slider tracks are not widgets: Draw paints them
 * over the finished window, and leaves them out while the credits are open.
 */
#include "game/OptionsWindow.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/SliderWidget.h"
#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
#include "game/Authors.h"
#include "game/ProfileStore.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
namespace
{
constexpr int kFullScreenMode = 1;

// Clamps before converting, because a float outside the target's range has no defined conversion
// to an integer. The fraction is dropped: 0.756 gives 75, and 1.2 gives 100.
std::uint16_t SliderPercent(const gui::CSliderWidget& slider)
{
    return std::uint16_t(std::clamp(slider.GetValue(), 0.0f, 1.0f) * 100.0f);
}
} // namespace

COptionsWindow::COptionsWindow()
{
    // Called from a constructor, the virtual call runs this class's Build, never that of a derived
    // class.
    Build();
}

void COptionsWindow::Build()
{
    m_CreditsOpen = false;
    LoadWindowDescription(*this, "options_window");
    m_MusicSlider = FindDriven<gui::CSliderWidget>(*this, "music_volume_slider");
    m_SoundSlider = FindDriven<gui::CSliderWidget>(*this, "sound_volume_slider");
    m_FullScreen = FindDriven<gui::CCheckboxWidget>(*this, "full_screen_checkbox");
    m_CustomCursor = FindDriven<gui::CCheckboxWidget>(*this, "custom_cursor_checkbox");
    m_PreserveAspect = FindDriven<gui::CCheckboxWidget>(*this, "preserve_aspect_ratio_checkbox");
    UpdateAspectCheckbox();
    DoLayout();
    SetSize(kWidth, kHeight);
    m_ScrollLight =
        CTextureManager::Instance().GetImage(names::Image("gui_gui_velmoria_scroll_light").c_str());
}

// The enabled state follows the screen mode, so this must run again after the mode is changed from
// this window.
void COptionsWindow::UpdateAspectCheckbox()
{
    const CProfileStore* store = CProfileStore::Instance();
    if (!m_PreserveAspect || store == nullptr)
    {
        return;
    }
    if (store->GetScreenMode() == kFullScreenMode)
    {
        m_PreserveAspect->RemoveFlags(gui::widget_flags::Disabled);
        // Color16{} is white, the tint DrawLitTrack also uses, and undoes the grey set below for
        // window mode.
        m_PreserveAspect->SetColor(Color16{});
    }
    else
    {
        m_PreserveAspect->SetFlags(gui::widget_flags::Disabled);
        m_PreserveAspect->SetColor(Color16{128, 128, 128, 255});
    }
    // The event this fires writes the same switch back.
    m_PreserveAspect->SetChecked(!store->GetKeepAspect(), true);
}

void COptionsWindow::PlaceOnScreen()
{
    PlaceOnDesignScreen(*this);
}

// The controls are filled on each show and not just in Build, since the store may have changed in
// between, for instance when another profile was selected.
void COptionsWindow::OnShow()
{
    CBaseGameWindow::OnShow();
    PlaceOnScreen();
    Refresh();
}

// With no current profile the store reports volume 0 and no custom cursors, so both sliders go to
// 0 and the cursor box is checked.
void COptionsWindow::Refresh()
{
    const CProfileStore* store = CProfileStore::Instance();
    if (store == nullptr)
    {
        return;
    }
    m_ShownFullScreen = store->GetScreenMode() == kFullScreenMode;
    m_ShownCustomCursors = store->GetCustomCursors();
    m_ShownKeepAspect = store->GetKeepAspect();
    m_ShownSoundVolume = store->GetSoundVolume();
    m_ShownMusicVolume = store->GetMusicVolume();
    if (m_FullScreen)
    {
        m_FullScreen->SetChecked(m_ShownFullScreen, false);
    }
    // Checked means the system's cursors, and a stretched picture.
    if (m_CustomCursor)
    {
        m_CustomCursor->SetChecked(!m_ShownCustomCursors, false);
    }
    if (m_PreserveAspect)
    {
        m_PreserveAspect->SetChecked(!m_ShownKeepAspect, false);
    }
    if (m_SoundSlider)
    {
        // The store keeps whole percents and the slider a fraction: 70 becomes 0.7, the reverse of
        // SliderPercent.
        m_SoundSlider->SetValue(float(m_ShownSoundVolume) / 100.0f, false);
    }
    if (m_MusicSlider)
    {
        m_MusicSlider->SetValue(float(m_ShownMusicVolume) / 100.0f, false);
    }
}

void COptionsWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    m_CreditsOpen = false;
    CProfileStore* store = CProfileStore::Instance();
    // name must not be null: string_view measures it at once.
    const std::string_view event(name);
    if (event == "pressed")
    {
        PlayClickSound();
        if (HasId(sender, "ok_button"))
        {
            if (store != nullptr)
            {
                store->SaveSettings();
            }
            AddFlags(gui::widget_flags::Removed);
        }
        else if (HasId(sender, "authors_button"))
        {
            m_CreditsOpen = true;
            ShowModal(RefPtr<gui::CBaseWindow>(new CAuthors()));
        }
        return;
    }
    if (store == nullptr || sender == nullptr)
    {
        return;
    }
    if (event == "value_changed")
    {
        if (SameId(sender, m_MusicSlider.Get()))
        {
            store->SetMusicVolume(SliderPercent(*m_MusicSlider));
        }
        else if (SameId(sender, m_SoundSlider.Get()))
        {
            store->SetSoundVolume(SliderPercent(*m_SoundSlider));
            // Played after the new volume has been set on the same group, so the sample lets the
            // player judge the level just chosen.
            AudioManager::Instance().PlaySoundInGroup(NameKey(names::Sound("hint_ready").c_str()),
                                                      NameKey("sound"));
        }
    }
    else if (event == "check_changed")
    {
        const auto* box = dynamic_cast<const gui::CCheckboxWidget*>(sender);
        if (box == nullptr)
        {
            return;
        }
        if (SameId(sender, m_FullScreen.Get()))
        {
            store->SetScreenMode(box->IsChecked() ? kFullScreenMode : 0);
            // Must follow SetScreenMode, because it reads the new mode back from the store.
            UpdateAspectCheckbox();
        }
        else if (SameId(sender, m_CustomCursor.Get()))
        {
            store->SetCustomCursors(!box->IsChecked());
        }
        else if (SameId(sender, m_PreserveAspect.Get()))
        {
            store->SetKeepAspect(!box->IsChecked());
        }
    }
}

void COptionsWindow::Draw(CRenderer& renderer)
{
    gui::CBaseWindow::Draw(renderer);
    // The base call has just drawn the credits as part of the modal chain; the tracks would be
    // painted on top of them.
    if (m_CreditsOpen)
    {
        return;
    }
    DrawLitTrack(renderer, m_MusicSlider.Get());
    DrawLitTrack(renderer, m_SoundSlider.Get());
}

void COptionsWindow::DrawLitTrack(CRenderer& renderer, const gui::CSliderWidget* slider) const
{
    if (slider == nullptr || m_ScrollLight == nullptr || slider->GetThumb() == nullptr)
    {
        return;
    }
    const FloatPoint at = slider->GetLocalPosition();
    const float thumbX = slider->GetThumb()->GetLocalPosition().x;
    const Color16 white;
    // The strip starts 25 right of the slider's origin and ends at at.x + thumbX + 7, so it
    // follows the thumb: a thumbX of 118 gives a width of 100.
    renderer.DrawImageFrame(m_ScrollLight, FloatRect{at.x + 25.0f, at.y + 13.0f, thumbX - 18.0f, 20.0f}, 0,
                            &white);
}
} // namespace hx::game
