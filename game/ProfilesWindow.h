#pragma once

#include "engine/misc/RefPtr.h"
#include "game/BaseGameWindow.h"

namespace hx::gui
{
class CButtonWidget;
class CListWidget;
} // namespace hx::gui

namespace hx::game
{
class CGenericDialog;

// The list of profiles: a new one through the edit-profile window (up to ten), deleting the
// selected one after a yes (never the last), and OK to make the selected one current, write the
// files and tell the main menu. The list always mirrors the store. Main thread only.
class CProfilesWindow : public CBaseGameWindow
{
public:
    static constexpr int kMaxProfiles = 10;

    CProfilesWindow();

    void Build() override;
    void PlaceOnScreen() override;
    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;

    void FillList();
    void UpdateButtons();
    // The deletion dialog's yes; userData is the profiles window.
    static void DeleteSelected(CGenericDialog& dialog, void* userData);

    gui::CListWidget* GetList() const { return m_List.Get(); }

private:
    RefPtr<gui::CButtonWidget> m_NewButton;
    RefPtr<gui::CButtonWidget> m_DeleteButton;
    RefPtr<gui::CButtonWidget> m_OkButton;
    RefPtr<gui::CListWidget> m_List;
};
} // namespace hx::game
