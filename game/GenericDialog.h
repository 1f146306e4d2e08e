#pragma once

#include "engine/gui/Window.h"
#include "engine/misc/RefPtr.h"

namespace hx::gui
{
class CButtonWidget;
class CLabelWidget;
} // namespace hx::gui

namespace hx::game
{
// The game's message dialog: a string-table message with OK, OK and cancel, or yes and no. Its
// opener holds it and shows it as a modal sub-window; any button closes it, OK and yes first call
// the confirm callback. Built from "generic_dialog_without_title" (or "..._with_title"), which
// holds all four buttons on one row. Main thread only.
class CGenericDialog : public gui::CWindow
{
public:
    enum Kind
    {
        kOk = 0,
        kOkCancel = 1,
        kYesNo = 2,
    };
    // Called with the dialog and its user data while the dialog still shows.
    using ConfirmCallback = void (*)(CGenericDialog& dialog, void* userData);

    CGenericDialog(int kind, bool withTitle);
    // A dialog without title; the one way the game makes dialogs.
    static RefPtr<CGenericDialog> Create(int kind);

    // The message label shows the localized string of the id.
    CGenericDialog& SetMessage(int stringId);
    CGenericDialog& SetUserData(void* userData);
    CGenericDialog& SetOnConfirm(ConfirmCallback callback);

    void OnEvent(const char* name, gui::CWidget* sender) override;
    // Lays the dialog out, centres the used buttons on the row and the dialog on the design screen.
    void OnShow() override;

    int GetKind() const { return m_Kind; }
    gui::CLabelWidget* GetMessageLabel() const { return m_MessageLabel.Get(); }

private:
    void RemoveUnused(const RefPtr<gui::CButtonWidget>& button);

    int m_Kind;
    RefPtr<gui::CButtonWidget> m_OkButton;
    RefPtr<gui::CButtonWidget> m_CancelButton;
    RefPtr<gui::CButtonWidget> m_YesButton;
    RefPtr<gui::CButtonWidget> m_NoButton;
    RefPtr<gui::CLabelWidget> m_TitleLabel;
    RefPtr<gui::CLabelWidget> m_MessageLabel;
    ConfirmCallback m_OnConfirm = nullptr;
    void* m_UserData = nullptr;
};
} // namespace hx::game
