/*
 * Turns pointer moves into one delayed tip request per stay. OnMouseMove only records that the
 * pointer is inside, since when and where; OnUpdate compares that start with the clock and asks
 * the enclosing window for the tip. The two passes share the work: calls without pass start a
 * hover, calls with pass notice the pointer leaving, hide the tip and reset the state. m_Shown
 * stays set until then, which keeps a resting pointer from asking again.
 */
#include "engine/gui/ToolTipHelperWidget.h"

#include <cmath>

#include "engine/core/TimeSystem.h"
#include "engine/gui/Window.h"

namespace hx::gui
{
namespace
{
std::uint32_t Now()
{
    return std::uint32_t(CTimeSystem::Instance().GetCurrentTime());
}

// The window that takes input at the end of a window's modal chain.
CBaseWindow* Innermost(CBaseWindow* window)
{
    while (window != nullptr && window->GetModalWindow())
        window = window->GetModalWindow().Get();
    return window;
}
} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget("ToolTipHelperWidget", 0, event_bits::MouseMove)
{
    SetFlags(widget_flags::Hidden);
}

void CToolTipHelperWidget::SetText(WStringView text)
{
    m_Text.SetText(text);
}

void CToolTipHelperWidget::SetParent(CBaseWidget* holder)
{
    CWidget::SetParent(holder);
    SetAnchors(anchor::Left | anchor::Right | anchor::Top | anchor::Bottom);
}

bool CToolTipHelperWidget::Inside(WidgetPoint point) const
{
    const WidgetSize size = GetSize();
    return point.x >= 0 && point.y >= 0 && float(point.x) < size.width && float(point.y) < size.height;
}

CBaseWindow* CToolTipHelperWidget::FindEnclosingWindow() const
{
    for (CBaseWidget* holder = GetParent(); holder != nullptr;)
    {
        if (auto* window = dynamic_cast<CBaseWindow*>(holder))
            return window;
        // A holder that is neither a window nor a CWidget ends the climb, and the result is null.
        auto* control = dynamic_cast<CWidget*>(holder);
        holder = control != nullptr ? control->GetParent() : nullptr;
    }
    return nullptr;
}

bool CToolTipHelperWidget::OnMouseMove(WidgetPoint point, int, bool pass)
{
    if (!pass)
    {
        if (Inside(point))
        {
            if (!m_Hovering)
            {
                m_Hovering = true;
                m_HoverStart = Now();
            }
            // Refreshed on each move without restarting the clock, so the tip opens at the latest
            // point.
            m_HoverPoint = point;
        }
        return false;
    }
    if (Inside(point))
        return false;
    if (m_Shown)
    {
        // Only the window at the end of the modal chain passes moves down, so it is the active one.
        if (auto* window = dynamic_cast<CWindow*>(Innermost(FindEnclosingWindow())))
            window->HideToolTip();
        m_Shown = false;
    }
    m_Hovering = false;
    m_HoverStart = 0;
    return false;
}

void CToolTipHelperWidget::OnUpdate()
{
    // Unsigned subtraction survives a wrap of the clock: a start of 0xFFFFFF00 and a present time
    // of 0x100 give 512, which is over the delay.
    if (!m_Hovering || m_Shown || Now() - m_HoverStart <= kHoverDelayMs)
        return;
    const FloatPoint position = GetPosition(false);
    CBaseWindow* enclosing = FindEnclosingWindow();
    // A window being updated with no modal sub-window over it is the application's active window.
    if (enclosing != nullptr && !enclosing->GetModalWindow())
    {
        if (auto* window = dynamic_cast<CWindow*>(enclosing))
        {
            window->ShowToolTip({TruncateToInt(std::trunc(position.x) + float(m_HoverPoint.x)),
                                 TruncateToInt(std::trunc(position.y) + float(m_HoverPoint.y + kTipOffsetY))},
                                m_Text.GetText());
        }
    }
    // Runs also when no window was asked, so such a hover stays used up until the pointer leaves.
    m_Hovering = false;
    m_HoverStart = 0;
    m_Shown = true;
}
} // namespace hx::gui
