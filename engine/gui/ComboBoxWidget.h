#pragma once

#include "engine/gui/Widget.h"

namespace hx::gui
{
class CButtonWidget;
class CImageWidget;
class CLabelWidget;
class CListWidget;

// A drop-down choice: a text field (a label over a background) with a drop-down button at its
// right, and a list that opens below the field. Opening sends "list_showed"; choosing a line closes
// the list, shows the line's text and sends "line_selected"; a press anywhere outside closes it.
// The widget grows downwards by the list's height while the list is open.
class CComboBoxWidget : public CWidget
{
public:
    CComboBoxWidget(const char* id = "", std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CComboBoxWidget() override;

    // The height is always the button's, plus the list's while it is open.
    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool HasPopUpAt(WidgetPoint local) const override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "line_selected" to the holder, when there is one.
    virtual void FireOwnEvent();

    void ShowList(bool open);
    bool IsListOpen() const;

    CLabelWidget* GetLabel() const { return m_Label.Get(); }
    CButtonWidget* GetButton() const { return m_Button.Get(); }
    CImageWidget* GetBackground() const { return m_Background.Get(); }
    CListWidget* GetList() const { return m_List.Get(); }
    const NameKey& GetOpenSound() const { return m_OpenSound; }
    const NameKey& GetSelectSound() const { return m_SelectSound; }

private:
    float ButtonHeight() const;
    bool IsInside(const CWidget* part, WidgetPoint point) const;

    RefPtr<CLabelWidget> m_Label;
    RefPtr<CButtonWidget> m_Button;
    RefPtr<CImageWidget> m_Background;
    RefPtr<CListWidget> m_List;
    NameKey m_OpenSound;
    NameKey m_SelectSound;
};
} // namespace hx::gui
