/*
 * Builds a drop-down field from a background, a label, a button and a list, all children of the
 * widget. Whether the list is open is not stored separately but read from its Hidden and Disabled
 * flags, which ShowList flips, and the widget's height follows from that. Presses on the label and
 * the button's "pressed" event toggle the list; a line selected in it closes it, fills the label
 * and is reported to the holder.
 */
#include "engine/gui/ComboBoxWidget.h"

#include <algorithm>

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/QuadHitTest.h"
#include "engine/gui/ScrollWidget.h"

namespace hx::gui
{
namespace
{
constexpr std::uint32_t kHiddenAndDisabled = widget_flags::Hidden | widget_flags::Disabled;
constexpr std::uint32_t kFieldAnchors = anchor::Left | anchor::Right | anchor::Top;

RefPtr<CListWidget> MakeDropDown()
{
    return new CListWidget(nullptr, RefPtr<CScrollWidget>(), nullptr, "", 0, event_bits::MouseWheel);
}

// The old part is removed while the member still points at it. The new one is not added as a child
// here; Load does that after sizing and anchoring.
template <typename Part> void Replace(CBaseWidget& holder, RefPtr<Part>& part, const RefPtr<Part>& with)
{
    if (part)
        holder.RemoveChild(part.Get());
    part = with;
}
} // namespace

// The list exists from the start, but button, label and background are null until Load, which is
// why the methods test for them.
CComboBoxWidget::CComboBoxWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseDown), m_List(MakeDropDown())
{
}

CComboBoxWidget::~CComboBoxWidget()
{
    m_List.Reset();
    m_Background.Reset();
    m_Button.Reset();
    m_Label.Reset();
}

bool CComboBoxWidget::IsListOpen() const
{
    return m_List && (m_List->GetFlags() & kHiddenAndDisabled) == 0;
}

float CComboBoxWidget::ButtonHeight() const
{
    return m_Button ? m_Button->GetSize().height : 0.0f;
}

void CComboBoxWidget::ShowList(bool open)
{
    if (!m_List)
        return;
    const float width = GetSize().width;
    if (open)
    {
        // The flags change before SetSize, because SetSize ignores the height it is given and asks
        // IsListOpen instead.
        m_List->RemoveFlags(kHiddenAndDisabled);
        SetSize(width, m_List->GetSize().height + ButtonHeight());
        m_List->SetPosition(0, ButtonHeight());
        if (CBaseWidget* holder = GetParent())
            holder->OnEvent("list_showed", this);
        return;
    }
    m_List->AddFlags(kHiddenAndDisabled);
    SetSize(width, ButtonHeight());
}

// With a button 24 high and a list of 120 the widget is 144 high while open and 24 while closed,
// whatever height the caller passes.
void CComboBoxWidget::SetSize(float width, float height)
{
    (void)height; // the button and the open list decide it
    float own = ButtonHeight();
    if (IsListOpen())
        own += m_List->GetSize().height;
    CWidget::SetSize(width, own);
}

// The field is as wide as the widest of label text, background image and list lines without the
// scroll bar. With 80, 100 and 130 - 16 = 114, a button of 24 makes 138. The height is the
// button's, open or not.
WidgetSize CComboBoxWidget::GetContentSize() const
{
    float field = m_Label ? m_Label->GetContentSize().width : 0.0f;
    if (m_Background)
    {
        int imageWidth = 0;
        int imageHeight = 0;
        m_Background->GetSprite().GetImageSize(imageWidth, imageHeight);
        field = std::max(field, float(imageWidth));
    }
    if (m_List)
        field = std::max(field, m_List->GetContentSize().width - m_List->GetScrollWidth());
    const WidgetSize button = m_Button ? m_Button->GetContentSize() : WidgetSize{};
    return {field + button.width, button.height};
}

void CComboBoxWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("line_selected", this);
}

void CComboBoxWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == nullptr)
        return;
    if (m_List && sender == m_List.Get() && EqualsIgnoreCase(name, "line_selected"))
    {
        // The list is closed and the label filled before the holder is told, so a handler finds
        // the combo box in its final state.
        ShowList(false);
        if (m_Label)
            m_Label->SetText(m_List->GetLineText(m_List->GetSelectedIndex()));
        FireOwnEvent();
    }
    else if (m_Button && sender == m_Button.Get() && EqualsIgnoreCase(name, "pressed"))
    {
        ShowList(!IsListOpen());
    }
}

bool CComboBoxWidget::IsInside(const CWidget* part, WidgetPoint point) const
{
    return part != nullptr && IsPointInWidgetQuad(*part, {float(point.x), float(point.y)});
}

bool CComboBoxWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    // Remembered before the children see the press: if the flags differ afterwards, a child opened
    // or closed the list, which is how a selection is noticed below.
    const std::uint32_t listFlags = m_List ? m_List->GetFlags() : 0;
    // The children get the pass this call has: a mask pass handed on as a hit pass would let the
    // button under an open list take the press the list took in the hit pass. The hit pass reaches
    // the open list wherever it shows (HasPopUpAt), so the mask pass hands it nothing.
    bool result = CWidget::OnMouseDown(point, button, modifiers, pass);
    const bool onLabel = IsInside(m_Label.Get(), point);
    const bool onButton = IsInside(m_Button.Get(), point);
    const bool onList = IsInside(m_List.Get(), point);
    if (!pass && onLabel)
    {
        if (!IsListOpen())
        {
            PlayControlSound(m_OpenSound);
            ShowList(true);
        }
        else
        {
            ShowList(false);
        }
        result = true;
    }
    else if (!pass && m_List && m_List->GetFlags() != listFlags && onList && !onButton)
    {
        // A press on the button can change the flags as well, so it is excluded from the selection
        // sound.
        PlayControlSound(m_SelectSound);
    }
    // Closes the list in either pass but leaves the result alone, so a press beside the combo box
    // is not claimed by closing it.
    if (!onLabel && !onList && !onButton && IsListOpen())
        ShowList(false);
    return result;
}

// Checks the list's own quad, and a combo box that is itself hidden, disabled or removed does not
// offer its list.
bool CComboBoxWidget::HasPopUpAt(WidgetPoint local) const
{
    constexpr std::uint32_t kUnseen = widget_flags::Hidden | widget_flags::Disabled | widget_flags::Removed;
    if (IsListOpen() && (GetFlags() & kUnseen) == 0 && IsInside(m_List.Get(), local))
        return true;
    return CWidget::HasPopUpAt(local);
}

void CComboBoxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "combobox_template");
    ReadName(tmpl, "sound_on_open", m_OpenSound);
    ReadName(tmpl, "sound_on_select", m_SelectSound);

    Replace(*this, m_Button,
            RefPtr<CButtonWidget>(new CButtonWidget(CSprite(), RefPtr<CLabelWidget>(), "", 0, 0)));
    m_Button->Load(tmpl, templates);
    Replace(*this, m_Label, RefPtr<CLabelWidget>(new CLabelWidget()));
    m_Label->Load(tmpl, templates);
    Insets labelInsets;
    ReadInsetsGroup(tmpl, "label_insets", labelInsets);
    m_Label->SetInsets(labelInsets);
    Replace(*this, m_Background,
            RefPtr<CImageWidget>(new CImageWidget(tmpl.GetAttribute("back_image").c_str(), "", 0, 0)));
    m_Background->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
    Replace(*this, m_List, MakeDropDown());
    m_List->Load(tmpl, templates);
    m_List->SetListHeight(node.GetAttributeInt("list_height"));
    // Closed before the sizing below, which would otherwise add the list's height to the widget.
    m_List->AddFlags(kHiddenAndDisabled);
    PurgeRemovedChildren();

    // Needs both label and list loaded: the list's normal line colour replaces the one the label
    // got from its own load.
    m_Label->SetColor(m_List->GetLineColor(CListWidget::ColorNormal));
    const core::CSettingsGroup& strings = node.FindChild("strings");
    for (const core::CSettingsGroup* item = strings.GetFirstChildOrNull(); item != nullptr;
         item = item->GetNextSibling())
    {
        if (item->GetName().Equals(1, NameKey("string")))
            m_List->AddLine(item->GetWString("text"));
    }

    // Measured after the lines are added, since their width counts towards the field.
    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    const WidgetSize size = GetSize();
    const WidgetSize button = m_Button->GetSize();
    m_Label->SetSize(size.width - button.width, size.height);
    m_Label->SetAnchors(kFieldAnchors);
    m_Background->SetSize(m_Label->GetSize().width, size.height);
    m_Background->SetAnchors(kFieldAnchors);
    m_Button->SetAnchors(anchor::Right | anchor::Top);
    m_Button->SetPosition(m_Label->GetSize().width, 0);
    // The list's text area matches the label, and its scroll bar reaches under the button: 138
    // wide with a button of 24 and a bar of 16 gives a list of 130 over a label of 114.
    m_List->SetSize(m_List->GetScrollWidth() + size.width - button.width, m_List->GetContentSize().height);
    m_List->SetAnchors(kFieldAnchors);
    AddChild(RefPtr<CWidget>(m_Background));
    AddChild(RefPtr<CWidget>(m_Label));
    AddChild(RefPtr<CWidget>(m_Button));
    AddChild(RefPtr<CWidget>(m_List));

    m_List->SetSelectedIndex(node.GetAttributeInt("selected"), true);
    CWidget::Load(node, templates);
}
} // namespace hx::gui
