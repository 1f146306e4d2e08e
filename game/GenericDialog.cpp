/*
 * Builds a message dialog from one shared window description and trims it to its kind. The
 * constructor looks up all four buttons and flags those the kind does not use, OnShow centres the
 * remaining ones, and OnEvent turns a press into the optional confirm call and then the close. The
 * setters return the dialog, so an opener can chain them before showing it.
 */
#include "game/GenericDialog.h"

#include "engine/graphics/StringTable.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
CGenericDialog::CGenericDialog(int kind, bool withTitle) : m_Kind(kind)
{
    LoadWindowDescription(*this, withTitle ? "generic_dialog_with_title" : "generic_dialog_without_title");
    m_OkButton = FindDriven<gui::CButtonWidget>(*this, "ok_button");
    m_CancelButton = FindDriven<gui::CButtonWidget>(*this, "cancel_button");
    m_YesButton = FindDriven<gui::CButtonWidget>(*this, "yes_button");
    m_NoButton = FindDriven<gui::CButtonWidget>(*this, "no_button");
    if (withTitle)
    {
        m_TitleLabel = FindDriven<gui::CLabelWidget>(*this, "title_label");
    }
    m_MessageLabel = FindDriven<gui::CLabelWidget>(*this, "message_label");
    // The three tests overlap: kOk drops cancel, yes and no, kOkCancel drops yes and no, and
    // kYesNo drops ok and cancel. A value outside the enum drops nothing.
    if (kind == kYesNo)
    {
        RemoveUnused(m_OkButton);
    }
    if (kind == kOk || kind == kYesNo)
    {
        RemoveUnused(m_CancelButton);
    }
    if (kind == kOk || kind == kOkCancel)
    {
        RemoveUnused(m_YesButton);
        RemoveUnused(m_NoButton);
    }
}

RefPtr<CGenericDialog> CGenericDialog::Create(int kind)
{
    return RefPtr<CGenericDialog>(new CGenericDialog(kind, false));
}

void CGenericDialog::RemoveUnused(const RefPtr<gui::CButtonWidget>& button)
{
    if (button)
    {
        // The widget is only flagged and its pointer kept, because OnShow still reads the
        // positions of the yes and no buttons.
        button->AddFlags(gui::widget_flags::Hidden | gui::widget_flags::Removed);
    }
}

CGenericDialog& CGenericDialog::SetMessage(int stringId)
{
    if (m_MessageLabel)
    {
        m_MessageLabel->SetText(CStringTable::Instance().GetString(stringId));
    }
    return *this;
}

CGenericDialog& CGenericDialog::SetUserData(void* userData)
{
    m_UserData = userData;
    return *this;
}

CGenericDialog& CGenericDialog::SetOnConfirm(ConfirmCallback callback)
{
    m_OnConfirm = callback;
    return *this;
}

void CGenericDialog::OnShow()
{
    // Comes first, because the size and the button positions read below are the layout's results.
    DoLayout();
    const float width = GetSize().width;
    // The row is where the layout put yes_button, also when this kind does not use it.
    const float rowY = m_YesButton ? m_YesButton->GetLocalPosition().y : 0.0f;
    if (m_Kind == kOk)
    {
        if (m_OkButton)
        {
            m_OkButton->SetPosition((width - m_OkButton->GetSize().width) * 0.5f, rowY);
        }
    }
    else
    {
        gui::CButtonWidget* left = m_Kind == kOkCancel ? m_OkButton.Get() : m_YesButton.Get();
        gui::CButtonWidget* right = m_Kind == kOkCancel ? m_CancelButton.Get() : m_NoButton.Get();
        // The gap the description gives yes and no, also when this kind removed them (a removed
        // widget reads as 0 x 0, which would widen the gap by a button's width).
        float gap = 0.0f;
        if (m_YesButton && m_NoButton)
        {
            gap = m_NoButton->GetLocalPosition().x -
                  (m_YesButton->GetLocalPosition().x + m_YesButton->GetRawSize().width);
        }
        if (left != nullptr)
        {
            // The middle of the gap, not of the pair, lies on the centre line. With width 400, gap
            // 20 and a left button 100 wide, left starts at 200 - 100 - 10 = 90 and right at 210.
            left->SetPosition(width * 0.5f - left->GetSize().width - gap * 0.5f, rowY);
        }
        if (right != nullptr)
        {
            right->SetPosition(width * 0.5f + gap * 0.5f, rowY);
        }
    }
    PlaceOnDesignScreen(*this);
}

void CGenericDialog::OnEvent(const char* name, gui::CWidget* sender)
{
    // The view compares the characters, not the pointers, so name must not be null.
    if (std::string_view(name) != "pressed")
    {
        return;
    }
    PlayClickSound();
    if ((HasId(sender, "ok_button") || HasId(sender, "yes_button")) && m_OnConfirm != nullptr)
    {
        m_OnConfirm(*this, m_UserData);
    }
    // A press on cancel or no comes straight here, as does a confirm without a callback.
    AddFlags(gui::widget_flags::Disabled | gui::widget_flags::Removed);
}
} // namespace hx::game
