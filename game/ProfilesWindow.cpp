/*
 * Shows the store's profiles as list lines and turns button presses into store calls. Line n of
 * the list stands for the store's n-th profile, so a selected index can go straight to GetProfile;
 * FillList therefore runs again after a deletion and on "profiles_modified". Adding and deleting
 * go through modal windows, and their results come back later, through that event or the dialog's
 * confirm callback.
 */
#include "game/ProfilesWindow.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/misc/CodeName.h"
#include "game/EditProfileWindow.h"
#include "game/GenericDialog.h"
#include "game/ProfileStore.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
namespace
{
constexpr int kDeleteQuestion = 12;
}

CProfilesWindow::CProfilesWindow()
{
    // Called from the constructor, so this class's own Build runs, not one of a derived class.
    Build();
}

void CProfilesWindow::Build()
{
    LoadWindowDescription(*this, "user_profiles");
    m_NewButton = FindDriven<gui::CButtonWidget>(*this, "new");
    m_DeleteButton = FindDriven<gui::CButtonWidget>(*this, "delete");
    m_OkButton = FindDriven<gui::CButtonWidget>(*this, "ok");
    m_List = FindDriven<gui::CListWidget>(*this, "profiles_list");
    FillList();
    DoLayout();
}

void CProfilesWindow::PlaceOnScreen()
{
    PlaceOnDesignScreen(*this);
}

void CProfilesWindow::OnShow()
{
    CBaseGameWindow::OnShow();
    PlaceOnScreen();
}

// Clearing drops the selection, so it is set again from the store's current profile. With no
// current profile no line is selected here.
void CProfilesWindow::FillList()
{
    CProfileStore* store = CProfileStore::Instance();
    if (m_List && store != nullptr)
    {
        m_List->Clear();
        for (int index = 0; index < store->GetProfileCount(); ++index)
        {
            const ProfileSlot* profile = store->GetProfile(index);
            m_List->AddLine(profile->GetName().View());
            if (profile == store->GetCurrentProfile())
            {
                m_List->SetSelectedIndex(index, false);
            }
        }
    }
    UpdateButtons();
}

void CProfilesWindow::UpdateButtons()
{
    const CProfileStore* store = CProfileStore::Instance();
    const int count = store != nullptr ? store->GetProfileCount() : 0;
    if (m_NewButton)
    {
        m_NewButton->SetDisabled(count == kMaxProfiles);
    }
    if (m_DeleteButton)
    {
        m_DeleteButton->SetDisabled(count < 2);
    }
}

// The selection is read when the player confirms, not when the dialog opened. It is static because
// the dialog keeps a plain function pointer, and the window comes back through userData.
void CProfilesWindow::DeleteSelected(CGenericDialog&, void* userData)
{
    auto* window = static_cast<CProfilesWindow*>(userData);
    CProfileStore* store = CProfileStore::Instance();
    if (window == nullptr || store == nullptr || !window->m_List)
    {
        return;
    }
    const int selected = window->m_List->GetSelectedIndex();
    // The last profile stays, whatever state the buttons were left in.
    if (selected >= 0 && store->GetProfileCount() > 1)
    {
        store->DeleteProfile(store->GetProfile(selected));
    }
    window->FillList();
}

void CProfilesWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    // The store may be null: the first two events cope with that, and a press is dropped.
    CProfileStore* store = CProfileStore::Instance();
    const std::string_view event(name);
    if (event == "line_selected")
    {
        UpdateButtons();
        return;
    }
    if (event == "profiles_modified")
    {
        FillList();
        return;
    }
    if (event != "pressed" || store == nullptr)
    {
        return;
    }
    PlayClickSound();
    const int selected = m_List ? m_List->GetSelectedIndex() : -1;
    // The null test matters: if the "new" control was missing, m_NewButton is empty and a null
    // sender would otherwise match it.
    if (sender != nullptr && sender == m_NewButton.Get())
    {
        if (store->GetProfileCount() < kMaxProfiles)
        {
            ShowModal(RefPtr<gui::CBaseWindow>(CEditProfileWindow::Create().Get()));
        }
    }
    else if (HasId(sender, "delete"))
    {
        if (selected >= 0)
        {
            RefPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::kYesNo);
            dialog->SetMessage(names::StringId(kDeleteQuestion).Get())
                .SetUserData(this)
                .SetOnConfirm(&DeleteSelected);
            ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
        }
    }
    else if (sender != nullptr && sender == m_OkButton.Get())
    {
        // Without a selected line the current profile stays: a game must always have one to
        // play and save under.
        if (selected >= 0)
        {
            // The order counts: the profile is made current first, so that SaveSettings writes the
            // new choice and the parent, told last, finds the store already changed.
            store->SelectProfile(store->GetProfile(selected));
        }
        store->SaveSettings();
        if (gui::CBaseWindow* parent = GetParentWindow())
        {
            parent->OnEvent("current_profile_changed", nullptr);
        }
        AddFlags(gui::widget_flags::Removed);
    }
}
} // namespace hx::game
