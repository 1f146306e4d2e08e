#pragma once

#include <utility>
#include <vector>

#include "engine/gui/Widget.h"

namespace hx::gui
{
class CButtonWidget;
class CImageWidget;

// A row (or a column) of tab buttons over a background, with one content panel per tab. Pressing
// a tab's button shows its panel, hides the previous one and sends "panel_selected". The selected
// tab's button is disabled (its disabled look marks the selection) and drawn over all others;
// earlier tabs are drawn over later ones where they overlap.
class CTabWidget : public CWidget
{
public:
    struct Tab
    {
        RefPtr<CButtonWidget> button;
        RefPtr<CWidget> panel;
    };

    CTabWidget(const char* id = "", std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CTabWidget() override;

    WidgetSize GetContentSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "panel_selected" to the holder, when there is one.
    virtual void FireOwnEvent();

    // Ignored for an index that is no tab or the selected one.
    void SelectTab(std::int32_t index);
    // Gives every panel the size of the largest laid-out panel, at least the background's.
    void ResizePanels();

    std::int32_t GetSelectedTab() const { return m_SelectedTab; }
    std::size_t GetTabCount() const { return m_Tabs.size(); }
    const Tab& GetTab(std::size_t index) const { return m_Tabs[index]; }
    CImageWidget* GetBackground() const { return m_Background.Get(); }
    bool AreTabsOnTheLeft() const { return m_TabsOnTheLeft; }

private:
    std::int32_t ButtonLayer(std::size_t index) const;

    RefPtr<CImageWidget> m_Background;
    std::vector<Tab> m_Tabs;
    std::int32_t m_SelectedTab = -1;
    float m_TabOffsetLeft = 0.0f;
    float m_TabOffsetRight = 0.0f;
    float m_TabOffsetBottom = 0.0f;
    bool m_TabsOnTheLeft = false;
};
} // namespace hx::gui
