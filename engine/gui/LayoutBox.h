#pragma once

#include <memory>
#include <vector>

#include "engine/gui/BaseWidget.h"

namespace hx::gui
{
// A node of the box layout. Loading mirrors the element tree into boxes (vbox, hbox, spacer and
// control elements) and creates the controls through the widget factory; the controls all become
// children of the widget whose Load began the tree. Measure works bottom-up, Distribute shares the
// room top-down by flex, Place positions with pack and align. Floats throughout, no rounding.
class CBaseWidget::CLayoutBox
{
public:
    enum Pack : std::int32_t
    {
        PackStart = 0,
        PackCenter = 1,
        PackEnd = 2
    };
    enum Align : std::int32_t
    {
        AlignStretch = 0,
        AlignStart = 1,
        AlignCenter = 2,
        AlignEnd = 3
    };

    explicit CLayoutBox(CBaseWidget* widget) : m_Widget(widget) {}

    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates, CBaseWidget& owner);
    WidgetSize GetSize();
    void SetSize(float width, float height);
    void Measure();
    void Distribute();
    void Place(float x, float y, bool root);
    WidgetSize ComputePreferredSize() const;
    void RemoveChildBox(const CLayoutBox* box);

    CBaseWidget* GetWidget() const { return m_Widget; }
    const std::vector<std::shared_ptr<CLayoutBox>>& GetChildren() const { return m_Children; }
    bool IsHorizontal() const { return m_Horizontal; }
    bool IsAbsolute() const { return m_Absolute; }
    std::uint32_t GetFlex() const { return m_Flex; }
    std::int32_t GetAlign() const { return m_Align; }
    std::int32_t GetPack() const { return m_Pack; }
    WidgetSize GetMinimumSize() const { return m_MinSize; }

private:
    struct Sums
    {
        float fixedMain = 0;
        float flexTotal = 0;
        float crossMax = 0;
        float flexMain = 0;
        bool any = false;
    };
    float Main(WidgetSize size) const { return m_Horizontal ? size.width : size.height; }
    float Cross(WidgetSize size) const { return m_Horizontal ? size.height : size.width; }
    void RefreshInsets();
    Sums Sum(const std::vector<WidgetSize>& sizes) const;
    WidgetSize SizeFromSums(const Sums& sums) const;
    void LoadChildren(const core::CSettingsGroup& node, const core::CSettingsGroup& templates,
                      CBaseWidget& owner);

    CBaseWidget* m_Widget;
    std::vector<std::shared_ptr<CLayoutBox>> m_Children;
    WidgetSize m_Size;
    WidgetSize m_MinSize;
    bool m_Horizontal = true;
    bool m_Absolute = false;
    std::int32_t m_Pack = PackStart;
    std::int32_t m_Align = AlignStretch;
    std::uint32_t m_Flex = 0;
    CBaseWidget::Insets m_Insets;
};
} // namespace hx::gui
