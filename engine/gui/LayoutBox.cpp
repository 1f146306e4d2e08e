/*
 * Turns a tree of boxes into widget sizes and positions. Where a box has a widget, the widget owns
 * the size and m_Size is only a copy that GetSize refreshes; a box without one keeps its own size
 * and shares it out again whenever SetSize is called. Sum reduces the children to totals along and
 * across the box's direction, and measuring, distributing and the preferred size all build on
 * those totals. Absolute boxes are left out of all these passes, so a list of sizes has one entry
 * per remaining child, in child order.
 */
#include "engine/gui/LayoutBox.h"

#include <algorithm>

#include "engine/core/SettingsGroup.h"
#include "engine/gui/Widget.h"
#include "engine/gui/WidgetFactory.h"

namespace hx::gui
{
namespace
{
// Works per axis, so the result can be larger than both inputs: 10 x 5 and 4 x 8 give 10 x 8.
WidgetSize Max(WidgetSize a, WidgetSize b)
{
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}
} // namespace

// Reads the box's own settings first and its children last. A missing attribute or an unknown word
// keeps the value the box already has, such as the direction LoadChildren gave it.
void CBaseWidget::CLayoutBox::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates,
                                   CBaseWidget& owner)
{
    // The minimum only grows: a declared width below the present minimum changes nothing.
    if (node.HasAttribute("width"))
        m_MinSize.width = std::max(m_MinSize.width, node.GetAttributeFloat("width"));
    if (node.HasAttribute("height"))
        m_MinSize.height = std::max(m_MinSize.height, node.GetAttributeFloat("height"));
    const WidgetSize current = GetSize();
    const WidgetSize wanted = Max(current, m_MinSize);
    if (!(wanted == current))
        SetSize(wanted.width, wanted.height);

    if (node.HasAttribute("abs_pos"))
        m_Absolute = node.GetAttribute("abs_pos") == "true";
    const std::string& orient = node.GetAttribute("orient");
    if (orient == "horizontal")
        m_Horizontal = true;
    else if (orient == "vertical")
        m_Horizontal = false;
    // A negative flex becomes 0, a fixed size; cast directly to unsigned it would turn into an
    // enormous share.
    if (node.HasAttribute("flex"))
        m_Flex = std::uint32_t(std::max(0, node.GetAttributeInt("flex")));
    const std::string& align = node.GetAttribute("align");
    if (align == "stretch")
        m_Align = AlignStretch;
    else if (align == "start")
        m_Align = AlignStart;
    else if (align == "center")
        m_Align = AlignCenter;
    else if (align == "end")
        m_Align = AlignEnd;
    const std::string& pack = node.GetAttribute("pack");
    if (pack == "start")
        m_Pack = PackStart;
    else if (pack == "center")
        m_Pack = PackCenter;
    else if (pack == "end")
        m_Pack = PackEnd;

    if (const core::CSettingsGroup* insets = node.FindNamedChildOrNull("insets"))
    {
        m_Insets = {insets->GetAttributeFloat("left"), insets->GetAttributeFloat("right"),
                    insets->GetAttributeFloat("top"), insets->GetAttributeFloat("bottom")};
        // The widget must get the insets too, because RefreshInsets later reads them back from it
        // and would overwrite the ones loaded here.
        if (m_Widget != nullptr)
            m_Widget->SetInsets(m_Insets);
    }
    LoadChildren(node, templates, owner);
}

// Boxes nest as the elements do, but the owner passed down stays the same, so a control inside
// several boxes still becomes a direct child of that one widget. Elements that are neither boxes
// nor known to the factory are skipped silently.
void CBaseWidget::CLayoutBox::LoadChildren(const core::CSettingsGroup& node,
                                           const core::CSettingsGroup& templates, CBaseWidget& owner)
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    for (const core::CSettingsGroup* child = node.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
    {
        const FixedString& name = child->GetName();
        const bool hbox = name.CompareText(1, "hbox") == 0;
        if (hbox || name.CompareText(1, "vbox") == 0 || name.CompareText(1, "spacer") == 0)
        {
            auto box = std::make_shared<CLayoutBox>(nullptr);
            // Set before Load so that an orient attribute on the element can still override it. A
            // spacer starts out vertical.
            box->m_Horizontal = hbox;
            box->Load(*child, templates, owner);
            m_Children.push_back(std::move(box));
            continue;
        }
        if (!factory.Holds(name))
            continue;
        RefPtr<CWidget> widget = factory.Create(name);
        if (!widget)
            continue;
        widget->Load(*child, templates);
        owner.AddChild(widget);
        // A control without a layout box still belongs to the owner but takes no part in the
        // layout.
        if (widget->GetLayoutBox())
            m_Children.push_back(widget->GetLayoutBox());
    }
}

WidgetSize CBaseWidget::CLayoutBox::GetSize()
{
    if (m_Widget != nullptr)
        m_Size = m_Widget->GetSize();
    return m_Size;
}

// A request below the minimum is raised to it: 50 with a minimum of 80 gives 80. The widget may
// settle on another size, so its answer is read back. A box without a widget passes its new room
// on to its children at once.
void CBaseWidget::CLayoutBox::SetSize(float width, float height)
{
    m_Size = {std::max(width, m_MinSize.width), std::max(height, m_MinSize.height)};
    if (m_Widget != nullptr)
    {
        m_Widget->SetSize(m_Size.width, m_Size.height);
        m_Size = m_Widget->GetSize();
    }
    else
    {
        Distribute();
    }
}

// A removed widget counts as having no insets. A box without a widget keeps the insets it was
// loaded with.
void CBaseWidget::CLayoutBox::RefreshInsets()
{
    if (m_Widget == nullptr)
        return;
    m_Insets =
        (m_Widget->GetFlags() & widget_flags::Removed) != 0 ? CBaseWidget::Insets{} : m_Widget->GetInsets();
}

CBaseWidget::CLayoutBox::Sums CBaseWidget::CLayoutBox::Sum(const std::vector<WidgetSize>& sizes) const
{
    Sums sums;
    std::size_t k = 0;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const WidgetSize size = sizes[k++];
        sums.any = true;
        sums.crossMax = std::max(sums.crossMax, Cross(size));
        if (child->m_Flex == 0)
            sums.fixedMain += Main(size);
        else
            sums.flexTotal += float(child->m_Flex);
    }
    // A second pass, as it needs the finished flexTotal. It finds the flexible room in which every
    // flex child's share covers its present size: 30 at flex 1 and 80 at flex 2 give max(30 * 3 /
    // 1, 80 * 3 / 2) = 120, shared as 40 and 80.
    k = 0;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const WidgetSize size = sizes[k++];
        if (child->m_Flex != 0)
            sums.flexMain = std::max(sums.flexMain, Main(size) * sums.flexTotal / float(child->m_Flex));
    }
    return sums;
}

// Insets plus children, but no smaller than what the widget itself wants to show. A horizontal box
// with insets of 5 and 5, 40 of fixed width and 120 of flexible width comes to 170.
WidgetSize CBaseWidget::CLayoutBox::SizeFromSums(const Sums& sums) const
{
    WidgetSize size;
    size.width =
        m_Insets.left + m_Insets.right + (m_Horizontal ? sums.flexMain + sums.fixedMain : sums.crossMax);
    size.height =
        m_Insets.top + m_Insets.bottom + (m_Horizontal ? sums.crossMax : sums.flexMain + sums.fixedMain);
    if (m_Widget != nullptr)
        size = Max(size, m_Widget->GetContentSize());
    return size;
}

void CBaseWidget::CLayoutBox::Measure()
{
    std::vector<WidgetSize> sizes;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        // The child settles its own subtree first, so the size collected next is its final
        // measured one.
        child->Measure();
        sizes.push_back(child->GetSize());
    }
    // A leaf with a widget only grows, to fit its content; one without a widget keeps the size it
    // has. A box with children, below, is set to the computed size and may therefore shrink, down
    // to its minimum.
    if (sizes.empty())
    {
        if (m_Widget == nullptr)
            return;
        const WidgetSize current = m_Widget->GetSize();
        const WidgetSize wanted = Max(current, m_Widget->GetContentSize());
        if (!(wanted == current))
            SetSize(wanted.width, wanted.height);
        return;
    }
    const Sums sums = Sum(sizes);
    RefreshInsets();
    const WidgetSize size = SizeFromSums(sums);
    SetSize(size.width, size.height);
}

void CBaseWidget::CLayoutBox::Distribute()
{
    GetSize();
    std::vector<WidgetSize> sizes;
    for (const auto& child : m_Children)
    {
        if (!child->m_Absolute)
            sizes.push_back(child->GetSize());
    }
    // The totals are taken once, before any child is resized, so an early child's new size does
    // not alter the shares of later ones.
    const Sums sums = Sum(sizes);
    RefreshInsets();
    const float availW = m_Size.width - m_Insets.left - m_Insets.right;
    const float availH = m_Size.height - m_Insets.top - m_Insets.bottom;
    const float availMain = m_Horizontal ? availW : availH;
    const float availCross = m_Horizontal ? availH : availW;
    // Copy: a child's resize may reach back into this tree.
    const auto children = m_Children;
    for (const auto& child : children)
    {
        if (child->m_Absolute)
            continue;
        const WidgetSize size = child->GetSize();
        // A fixed child keeps its length along the box; stretching only changes its other side.
        if (child->m_Flex == 0)
        {
            if (child->m_Align != AlignStretch)
                continue;
            if (m_Horizontal)
                child->SetSize(size.width, availH);
            else
                child->SetSize(availW, size.height);
            continue;
        }
        // Flex children split what the fixed ones leave: 300 of room with 60 fixed leaves 240, so
        // flex 1 gets 80 and flex 2 gets 160. The divisor is not zero here, as this child's own
        // flex is part of it. If the fixed children need more than there is, the share is negative
        // and SetSize raises it to the child's minimum.
        const float main = (availMain - sums.fixedMain) * (float(child->m_Flex) / sums.flexTotal);
        const float cross = child->m_Align == AlignStretch ? availCross : Cross(size);
        if (m_Horizontal)
            child->SetSize(main, cross);
        else
            child->SetSize(cross, main);
    }
}

void CBaseWidget::CLayoutBox::Place(float x, float y, bool root)
{
    // Children are positioned relative to their widget, so below a placed widget the origin starts
    // again at zero. A box without a widget passes its offset on, since its controls belong to a
    // widget further up. The root's widget is not moved.
    if (m_Widget != nullptr && !root)
    {
        m_Widget->SetPosition(x, y);
        x = 0;
        y = 0;
    }
    float sumW = 0;
    float sumH = 0;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const WidgetSize size = child->GetSize();
        sumW += size.width;
        sumH += size.height;
    }
    RefreshInsets();
    GetSize();
    const float availW = m_Size.width - m_Insets.left - m_Insets.right;
    const float availH = m_Size.height - m_Insets.top - m_Insets.bottom;
    float cursorX = m_Insets.left + x;
    float cursorY = m_Insets.top + y;
    // The part of the spare room that goes before the first child: with 200 available and 120
    // used, center starts 40 in and end 80 in. When the children overflow, the spare room is
    // negative and they start ahead of the inset edge.
    const float packFactor = m_Pack == PackCenter ? 0.5f : m_Pack == PackEnd ? 1.0f : 0.0f;
    if (m_Horizontal)
        cursorX += (availW - sumW) * packFactor;
    else
        cursorY += (availH - sumH) * packFactor;
    const auto children = m_Children;
    for (const auto& child : children)
    {
        if (child->m_Absolute)
            continue;
        const WidgetSize size = child->GetSize();
        // Stretch counts as start here, as its size was already dealt with in Distribute.
        const float alignFactor = child->m_Align == AlignCenter ? 0.5f
                                  : child->m_Align == AlignEnd  ? 1.0f
                                                                : 0.0f;
        float cx = cursorX;
        float cy = cursorY;
        if (m_Horizontal)
            cy += (availH - size.height) * alignFactor;
        else
            cx += (availW - size.width) * alignFactor;
        child->Place(cx, cy, false);
        // Read again after placing, so that the next child follows the size this one really ended
        // up with.
        const WidgetSize placed = child->GetSize();
        if (m_Horizontal)
            cursorX += placed.width;
        else
            cursorY += placed.height;
    }
}

// Answers what Measure would ask for, from the leaves up, without resizing a widget or box.
WidgetSize CBaseWidget::CLayoutBox::ComputePreferredSize() const
{
    std::vector<WidgetSize> sizes;
    for (const auto& child : m_Children)
    {
        if (!child->m_Absolute)
            sizes.push_back(child->ComputePreferredSize());
    }
    if (sizes.empty())
    {
        // A spacer is as large as its declared size when measured, so it asks for that here too.
        if (m_Widget == nullptr)
            return m_MinSize;
        return Max(Max(m_Widget->GetSize(), m_Widget->GetContentSize()), m_MinSize);
    }
    // RefreshInsets writes to the box, so a copy takes the change and this one stays const. The
    // copy shares the same child boxes.
    CLayoutBox probe(*this);
    probe.RefreshInsets();
    return Max(probe.SizeFromSums(Sum(sizes)), m_MinSize);
}

// Searches every level of the tree. The box is compared by address only and never read, so the
// search can go on after the last reference to it has been dropped.
void CBaseWidget::CLayoutBox::RemoveChildBox(const CLayoutBox* box)
{
    std::erase_if(m_Children, [box](const std::shared_ptr<CLayoutBox>& child) { return child.get() == box; });
    for (const auto& child : m_Children)
        child->RemoveChildBox(box);
}
} // namespace hx::gui
