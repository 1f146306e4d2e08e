/*
 * Places a control relative to its holder and passes on what it does not handle itself. Positions
 * are summed up the m_Parent chain, and events and focus requests go up the same links. In the
 * other direction, OnParentResized works out a new place and size from the anchors after the
 * holder's size has changed. Without a holder these calls fall back to the control's own position
 * or do nothing.
 */
#include "engine/gui/Widget.h"

#include "engine/core/SettingsGroup.h"

namespace hx::gui
{
CWidget::CWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CBaseWidget(id), m_Layer(layer), m_EventMask(eventMask)
{
}

FloatPoint CWidget::GetPosition(bool absolute) const
{
    FloatPoint holder;
    if (m_Parent != nullptr)
        holder = m_Parent->GetPosition(absolute);
    const FloatPoint own = GetLocalPosition();
    return {holder.x + own.x, holder.y + own.y};
}

void CWidget::SetFocus(CWidget* widget)
{
    if (m_Parent != nullptr)
        m_Parent->SetFocus(widget);
}

void CWidget::OnEvent(const char* name, CWidget* sender)
{
    if (m_Parent != nullptr)
        m_Parent->OnEvent(name, sender);
}

void CWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    CBaseWidget::Load(node, templates);
    if (node.HasAttribute("layer"))
        m_Layer = node.GetAttributeInt("layer");
}

void CWidget::SetLayer(std::int32_t layer)
{
    m_Layer = layer;
    if (m_Parent != nullptr)
        m_Parent->MarkChildOrderDirty(this);
}

namespace
{
// One axis of re-anchoring. A holder that had no extent on an axis without anchors gives no scale
// to apply, so the control keeps its place there instead of going to NaN.
void Reanchor(bool low, bool high, float oldExtent, float newExtent, float& pos, float& extent)
{
    // The far margin is taken from the old extent before anything moves. With a holder going from
    // 200 to 300, pos 150 and extent 40, the margin is 10: high alone gives pos 250, both give
    // extent 140, neither gives pos 225 and extent 60, and low alone changes nothing.
    const float margin = oldExtent - (pos + extent);
    if (high && !low)
        pos = newExtent - margin - extent;
    else if (high && low)
        extent = newExtent - margin - pos;
    else if (!high && !low && oldExtent != 0.0f)
    {
        pos = pos * newExtent / oldExtent;
        extent = extent * newExtent / oldExtent;
    }
}
} // namespace

void CWidget::OnParentResized(float oldWidth, float oldHeight)
{
    if (m_Parent == nullptr)
        return;
    const FloatPoint position = GetLocalPosition();
    const WidgetSize size = GetSize();
    // Read as the new size, so the holder must be resized before this call; the old one arrives as
    // arguments.
    const WidgetSize holder = m_Parent->GetSize();
    float x = position.x;
    float y = position.y;
    float w = size.width;
    float h = size.height;
    Reanchor((m_Anchors & anchor::Left) != 0, (m_Anchors & anchor::Right) != 0, oldWidth, holder.width, x, w);
    Reanchor((m_Anchors & anchor::Top) != 0, (m_Anchors & anchor::Bottom) != 0, oldHeight, holder.height, y,
             h);
    if (x != position.x || y != position.y)
        SetPosition(x, y);
    if (w != size.width || h != size.height)
        SetSize(w, h);
}
} // namespace hx::gui
