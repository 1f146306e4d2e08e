/*
 * Runs the main menu in two stages: the constructor either builds the window at once or adds a
 * splash to an unbuilt one, and Update builds it when the splash has finished. Build ends in
 * OnShow, which refreshes the greeting and may open a modal window. Presses arrive in OnEvent and
 * lead to another window, the quit question or the menu actions.
 */
#include "game/MainMenuWindow.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
#include "game/Authors.h"
#include "game/Branch.h"
#include "game/DamageWindow.h"
#include "game/GenericDialog.h"
#include "game/MenuActions.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "game/ProfilesWindow.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
namespace
{
constexpr int kQuitQuestion = 525;
constexpr int kUnsavableText = 142;

void QuitConfirmed(CGenericDialog&, void*)
{
    CMenuActions::Get().QuitApplication();
}
} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    if (!s_SplashPending)
    {
        Build();
    }
    // The splash pointer is still null here, so this runs only the base update.
    Update();
    if (s_SplashPending)
    {
        m_Splash = new CBranch();
        m_Splash->SetLayer(-1);
        AddChild(RefPtr<gui::CWidget>(m_Splash.Get()));
        s_SplashPending = false;
    }
}

void CMainMenuWindow::Update()
{
    if (m_Splash && m_Splash->IsFinished())
    {
        // The splash must be gone before Build, because Build ends in OnShow, which skips the
        // refresh while m_Splash is set.
        RemoveChild(m_Splash.Get());
        m_Splash.Reset();
        Build();
    }
    CBaseGameWindow::Update();
}

void CMainMenuWindow::Build()
{
    LoadWindowDescription(*this, "main_menu_window");
    m_WelcomeLabel = FindDriven<gui::CLabelWidget>(*this, "welcome_label");
    m_ChangePlayerButton = FindDriven<gui::CButtonWidget>(*this, "change_player_button");
    m_Music = AudioManager::Instance().PlaySound(NameKey(names::Sound("MainMenu").c_str()));
    // The layout precedes OnShow, since the refresh places the welcome label by the button's
    // position.
    DoLayout();
    OnShow();
}

void CMainMenuWindow::OnShow()
{
    if (!m_Splash)
    {
        RefreshProfile();
    }
}

void CMainMenuWindow::RefreshProfile()
{
    CProfileStore* store = CProfileStore::Instance();
    if (m_ShowCredits)
    {
        // The credits win even over an open modal window, and while the flag is set neither notice
        // below is taken from the store.
        ShowModal(RefPtr<gui::CBaseWindow>(new CAuthors()));
    }
    // One notice at a time: a second would hide the first unread.
    else if (store != nullptr && store->HasDamagedProfile() && !GetModalWindow())
    {
        ShowModal(RefPtr<gui::CBaseWindow>(new CDamageWindow(store->TakeDamagedProfileName())));
    }
    else if (store != nullptr && !GetModalWindow() && store->TakeUnsavableNotice())
    {
        // The condition asks TakeUnsavableNotice last, so it is not called while another modal
        // window is open.
        RefPtr<CGenericDialog> notice = CGenericDialog::Create(CGenericDialog::kOk);
        notice->SetMessage(names::StringId(kUnsavableText).Get());
        ShowModal(RefPtr<gui::CBaseWindow>(notice.Get()));
    }
    if (!m_WelcomeLabel)
    {
        return;
    }
    const ProfileSlot* current = store != nullptr ? store->GetCurrentProfile() : nullptr;
    // Without a store or a current profile the greeting is empty.
    m_WelcomeLabel->SetText(current != nullptr ? current->GetName().View() : WStringView());
    m_WelcomeLabel->FitSize(true);
    if (m_ChangePlayerButton)
    {
        const FloatPoint button = m_ChangePlayerButton->GetLocalPosition();
        const gui::WidgetSize buttonSize = m_ChangePlayerButton->GetSize();
        const gui::WidgetSize label = m_WelcomeLabel->GetSize();
        // Centres the label over the button, its bottom edge on the button's top. A button at
        // (100, 300), 200 wide, and a label of 120 x 30 give x = 100 + 100 - 60 = 140 and y = 270.
        // The label must be fitted to its text before this.
        m_WelcomeLabel->SetPosition(button.x + buttonSize.width * 0.5f - label.width * 0.5f,
                                    button.y - label.height);
    }
}

void CMainMenuWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    const std::string_view event(name);
    if (event == "current_profile_changed")
    {
        Update();
        RefreshProfile();
        return;
    }
    if (event != "pressed")
    {
        return;
    }
    PlayClickSound();
    if (HasId(sender, "change_player_button"))
    {
        ShowModal(RefPtr<gui::CBaseWindow>(new CProfilesWindow()));
    }
    else if (HasId(sender, "play_button"))
    {
        StartGame();
    }
    else if (HasId(sender, "options_button"))
    {
        ShowModal(RefPtr<gui::CBaseWindow>(new COptionsWindow()));
    }
    else if (HasId(sender, "quit_button"))
    {
        AskToQuit();
    }
}

void CMainMenuWindow::AskToQuit()
{
    RefPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::kYesNo);
    // Only yes needs a callback, as the dialog closes itself on either answer.
    dialog->SetMessage(names::StringId(kQuitQuestion).Get()).SetOnConfirm(&QuitConfirmed);
    ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
}

void CMainMenuWindow::StartGame()
{
    // Stopping after the menu action would also cut off sounds the new game had started.
    AudioManager::Instance().StopAll(0);
    m_Music = 0;
    CMenuActions::Get().StartGame();
}

void CMainMenuWindow::Draw(CRenderer& renderer)
{
    // Names gui::CBaseWindow to pass over the drawing of CBaseGameWindow.
    gui::CBaseWindow::Draw(renderer);
}
} // namespace hx::game
