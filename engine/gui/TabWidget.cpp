/*
 * Builds tab buttons, content panels and a shared background from settings, then keeps one panel
 * at a time visible. Load creates each button and panel pair in m_Tabs, gives the panels a common
 * size through ResizePanels, fits the background behind them and ends by selecting a tab. Later a
 * button's "pressed" event reaches OnEvent, which finds the button's index and passes it to
 * SelectTab. SelectTab swaps the panels' flags and the buttons' layers and tells the holder.
 * m_SelectedTab is -1 until a tab has been chosen.
 */
#include "engine/gui/TabWidget.h"

#include <algorithm>

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"

namespace hx::gui
{
namespace
{
constexpr std::uint32_t kHiddenAndDisabled = widget_flags::Hidden | widget_flags::Disabled;
constexpr std::uint32_t kAllAnchors = anchor::Left | anchor::Right | anchor::Top | anchor::Bottom;
// Background, then panels, then buttons: the lowest layer ButtonLayer gives is 3, so unselected
// buttons stay above both. The selected one gets kTopLayer instead.
constexpr std::int32_t kBackgroundLayer = 1;
constexpr std::int32_t kPanelLayer = 2;
constexpr std::int32_t kTopLayer = -1;
} // namespace

CTabWidget::CTabWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

CTabWidget::~CTabWidget()
{
    m_Tabs.clear();
    m_Background.Reset();
}

// The resting layer of an unselected button, highest for the first tab: three tabs get 5, 4 and 3.
// Load counts down from the same start, so a deselected button returns to the layer it was loaded
// with.
std::int32_t CTabWidget::ButtonLayer(std::size_t index) const
{
    return std::int32_t(m_Tabs.size()) + 2 - std::int32_t(index);
}

void CTabWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("panel_selected", this);
}

void CTabWidget::SelectTab(std::int32_t index)
{
    // Choosing the current tab again must stop here: the code below would show its panel and then
    // hide it as the previous one.
    if (index < 0 || index >= std::int32_t(m_Tabs.size()) || index == m_SelectedTab)
        return;
    const Tab& chosen = m_Tabs[std::size_t(index)];
    chosen.panel->RemoveFlags(kHiddenAndDisabled);
    chosen.button->SetDisabled(true);
    chosen.button->SetLayer(kTopLayer);
    // Right after a load there is no previous tab to put away.
    if (m_SelectedTab >= 0)
    {
        const Tab& previous = m_Tabs[std::size_t(m_SelectedTab)];
        previous.panel->AddFlags(kHiddenAndDisabled);
        previous.button->SetDisabled(false);
        previous.button->SetLayer(ButtonLayer(std::size_t(m_SelectedTab)));
    }
    // Stored before the event, so a holder that calls GetSelectedTab() in its handler gets the new
    // index.
    m_SelectedTab = index;
    FireOwnEvent();
}

void CTabWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == nullptr || !EqualsIgnoreCase(name, "pressed"))
        return;
    for (std::size_t i = 0; i < m_Tabs.size(); ++i)
    {
        // Buttons inside the panels may send "pressed" as well, so the sender is matched by
        // pointer and not by name.
        if (m_Tabs[i].button.Get() == sender)
        {
            SelectTab(std::int32_t(i));
            return;
        }
    }
}

// The last tab stands for all, since ResizePanels makes the panels equal. With tabs on top, a
// panel of 300 by 200 and a button 24 high give 300 by 224.
WidgetSize CTabWidget::GetContentSize() const
{
    if (m_Tabs.empty())
        return {};
    const WidgetSize panel = m_Tabs.back().panel->GetSize();
    const WidgetSize button = m_Tabs.back().button->GetSize();
    if (m_TabsOnTheLeft)
        return {panel.width + button.width, panel.height};
    return {panel.width, panel.height + button.height};
}

// Works in two passes: the first finds the largest size needed, the second applies it to every
// panel, so switching tabs does not change the size. The starting size comes from the background
// and from the end of the button row or column plus m_TabOffsetRight.
void CTabWidget::ResizePanels()
{
    if (m_Tabs.empty())
        return;
    const WidgetSize back = m_Background ? m_Background->GetSize() : WidgetSize{};
    const CButtonWidget& last = *m_Tabs.back().button;
    const FloatPoint at = last.GetLocalPosition();
    const WidgetSize lastSize = last.GetSize();
    float width = 0.0f;
    float height = 0.0f;
    if (m_TabsOnTheLeft)
    {
        width = back.width - m_TabOffsetBottom;
        height = std::max(at.y + lastSize.height + m_TabOffsetRight, back.height);
    }
    else
    {
        width = std::max(at.x + lastSize.width + m_TabOffsetRight, back.width);
        // The background reaches m_TabOffsetBottom beyond the panel, under the buttons, so that
        // strip is taken off: 204 with an offset of 4 leaves 200.
        height = back.height - m_TabOffsetBottom;
    }
    for (const Tab& tab : m_Tabs)
    {
        // The layout has to run before the size is read, or the panel's contents would not count.
        tab.panel->DoLayout();
        const WidgetSize size = tab.panel->GetSize();
        width = std::max(width, size.width);
        height = std::max(height, size.height);
    }
    for (const Tab& tab : m_Tabs)
    {
        tab.panel->SetSize(width, height);
        tab.panel->RelayoutChildren();
    }
}

void CTabWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "tab_template");
    Insets panelInsets;
    ReadInsetsGroup(tmpl, "tab_insets", panelInsets);
    // An offset missing from the template keeps its present value, which on a first load is 0.
    if (tmpl.HasAttribute("tab_offset_left"))
        m_TabOffsetLeft = tmpl.GetAttributeFloat("tab_offset_left");
    if (tmpl.HasAttribute("tab_offset_right"))
        m_TabOffsetRight = tmpl.GetAttributeFloat("tab_offset_right");
    if (tmpl.HasAttribute("tab_offset_bottom"))
        m_TabOffsetBottom = tmpl.GetAttributeFloat("tab_offset_bottom");
    const float tabSpace = tmpl.GetAttributeFloat("tab_space");
    if (tmpl.HasAttribute("alignment_left"))
        m_TabsOnTheLeft = IsTrueText(tmpl.GetAttribute("alignment_left"));

    // Loading again replaces every tab.
    for (const Tab& tab : m_Tabs)
    {
        RemoveChild(tab.button.Get());
        RemoveChild(tab.panel.Get());
    }
    if (m_Background)
        RemoveChild(m_Background.Get());
    PurgeRemovedChildren();
    m_Tabs.clear();
    m_Background.Reset();
    // Without this reset, SelectTab below could take the new tab for the one already selected, or
    // index a tab that is gone.
    m_SelectedTab = -1;

    const core::CSettingsGroup& tabs = node.FindChild("tabs");
    const auto count = std::int32_t(tabs.CountChildren("tab"));
    std::int32_t layer = count + 2;
    for (const core::CSettingsGroup* item = tabs.GetFirstChildOrNull(); item != nullptr;
         item = item->GetNextSibling())
    {
        if (!item->GetName().Equals(1, NameKey("tab")))
            continue;
        RefPtr<CButtonWidget> button = new CButtonWidget(CSprite(), RefPtr<CLabelWidget>(), "", 0, 0);
        button->Load(tmpl, templates);
        button->SetAnchors(anchor::Left | anchor::Top);
        button->SetText(item->GetWString("caption"));
        const WidgetSize content = button->GetContentSize();
        button->SetSize(content.width, content.height);
        if (m_Tabs.empty())
        {
            button->SetPosition(m_TabsOnTheLeft ? 0 : m_TabOffsetLeft, m_TabsOnTheLeft ? m_TabOffsetLeft : 0);
        }
        else
        {
            const CButtonWidget& previous = *m_Tabs.back().button;
            const FloatPoint at = previous.GetLocalPosition();
            const WidgetSize size = previous.GetSize();
            // tabSpace is an overlap, not a gap: a button at 10 with a width of 80 and a tabSpace
            // of 5 puts the next one at 85.
            if (m_TabsOnTheLeft)
                button->SetPosition(0, at.y + size.height - tabSpace);
            else
                button->SetPosition(at.x + size.width - tabSpace, 0);
        }
        RefPtr<CWidget> panel = new CWidget("", 0, 0);
        panel->Load(*item, templates);
        panel->SetInsets(panelInsets);
        const WidgetSize buttonSize = button->GetSize();
        panel->SetPosition(m_TabsOnTheLeft ? buttonSize.width : 0, m_TabsOnTheLeft ? 0 : buttonSize.height);
        panel->SetLayer(kPanelLayer);
        button->SetLayer(layer--);
        m_Tabs.push_back({button, panel});
    }

    // Buttons in a column all take the widest one's width, and the panels start where it ends:
    // widths of 60, 90 and 75 become 90.
    if (m_TabsOnTheLeft)
    {
        float widest = 0.0f;
        for (const Tab& tab : m_Tabs)
            widest = std::max(widest, tab.button->GetSize().width);
        for (const Tab& tab : m_Tabs)
        {
            tab.button->SetSize(widest, tab.button->GetSize().height);
            tab.panel->SetPosition(widest, 0);
        }
    }

    if (!m_Tabs.empty())
    {
        m_Background = new CImageWidget(tmpl.GetAttribute("back_image").c_str(), "", 0, 0);
        for (const Tab& tab : m_Tabs)
        {
            tab.panel->SetAnchors(kAllAnchors);
            AddChild(RefPtr<CWidget>(tab.button));
        }
        ResizePanels();
        const WidgetSize content = GetContentSize();
        // The widget takes its size while the panels and background are not yet its children; both
        // are added further down.
        SetSize(content.width, content.height);

        m_Background->SetLayer(kBackgroundLayer);
        m_Background->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
        m_Background->SetAnchors(kAllAnchors);
        const FloatPoint panelAt = m_Tabs.back().panel->GetLocalPosition();
        const WidgetSize size = GetSize();
        if (m_TabsOnTheLeft)
        {
            m_Background->SetPosition(panelAt.x - m_TabOffsetBottom, 0);
            m_Background->SetSize(size.width - panelAt.x + m_TabOffsetBottom, size.height);
        }
        else
        {
            // Undoes the subtraction in ResizePanels: with the panel at y 24, an offset of 4 and a
            // total height of 224, the background starts at 20 and is 204 high.
            m_Background->SetPosition(0, panelAt.y - m_TabOffsetBottom);
            m_Background->SetSize(size.width, size.height - panelAt.y + m_TabOffsetBottom);
        }
        AddChild(RefPtr<CWidget>(m_Background));
        for (const Tab& tab : m_Tabs)
        {
            // SelectTab hides just the previous panel, so all of them must start hidden.
            tab.panel->AddFlags(kHiddenAndDisabled);
            AddChild(tab.panel);
        }
        SelectTab(node.GetAttributeInt("selected"));
    }
    CWidget::Load(node, templates);
}
} // namespace hx::gui
