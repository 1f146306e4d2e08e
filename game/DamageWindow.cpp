/*
 * Builds a notice from its window description, puts the profile's name into one label and closes
 * on one button. The name is stored before Build runs, because Build reads it. Each show places
 * the window again.
 */
#include "game/DamageWindow.h"

#include "engine/gui/LabelWidget.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
CDamageWindow::CDamageWindow(const ShortWideKey& profileName) : m_ProfileName(profileName)
{
    // In a constructor this runs CDamageWindow's own Build, even when a derived class overrides
    // it.
    Build();
}

void CDamageWindow::Build()
{
    LoadWindowDescription(*this, "damaged_profile");
    // The description spells the label so.
    m_Label = FindDriven<gui::CLabelWidget>(*this, "lebel_profile");
    if (m_Label)
    {
        m_Label->SetText(m_ProfileName.View());
    }
    DoLayout();
}

void CDamageWindow::PlaceOnScreen()
{
    PlaceOnDesignScreen(*this);
}

void CDamageWindow::OnShow()
{
    CBaseGameWindow::OnShow();
    PlaceOnScreen();
}

void CDamageWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (std::string_view(name) != "pressed")
    {
        return;
    }
    PlayClickSound();
    if (HasId(sender, "damage_ok"))
    {
        AddFlags(gui::widget_flags::Removed);
    }
}
} // namespace hx::game
