/*
 * Decides where input goes in a window that may hold a modal sub-window and a focused control.
 * While a modal window is held, keys and pointer events go to it alone and count as taken.
 * Otherwise keys go to the focused control and then to the children's mask pass, and pointer
 * events go to the base delivery. A modal window can hold a modal of its own, so routing, updating
 * and drawing recurse down that chain.
 */
#include "engine/gui/BaseWindow.h"

#include "engine/gui/Widget.h"

namespace hx::gui
{
namespace
{
// A widget with either bit gets no focus notice and no routed input; Hidden is not part of the
// test.
constexpr std::uint32_t kSkipInput = widget_flags::Disabled | widget_flags::Removed;
}

CBaseWindow::CBaseWindow(const char* id) : CBaseWidget(id) {}

CBaseWindow::~CBaseWindow()
{
    m_Focus.Reset();
    m_Modal.Reset();
}

// Each window adds its own place to that of the window holding it: a dialog at (20, 10) in a
// window at (100, 50) answers (120, 60).
FloatPoint CBaseWindow::GetPosition(bool absolute) const
{
    if (!absolute)
        return {0, 0};
    FloatPoint above;
    if (m_ParentWindow != nullptr)
        above = m_ParentWindow->GetPosition(true);
    const FloatPoint own = GetLocalPosition();
    return {above.x + own.x, above.y + own.y};
}

void CBaseWindow::SetFocus(CWidget* widget)
{
    if (widget == m_Focus.Get())
        return;
    // The local reference keeps the old control alive through SetFocused(false), since the next
    // line may drop the last other hold on it. The new focus is stored before either control is
    // told, so a callback that asks for the focus sees the new one.
    const RefPtr<CWidget> old = m_Focus;
    m_Focus = widget;
    if (old && (old->GetFlags() & kSkipInput) == 0)
        old->SetFocused(false);
    // A disabled or removed control is still stored as the focus but is not told; UsableFocus
    // keeps keys from it as long as the bit is set.
    if (widget != nullptr && (widget->GetFlags() & kSkipInput) == 0)
        widget->SetFocused(true);
}

// Climbs from the focused control to this window and answers the control only if it gets there
// without meeting a skipped holder. The focus itself is not cleared, so it works again once its
// holders are enabled.
CWidget* CBaseWindow::UsableFocus() const
{
    CWidget* focus = m_Focus.Get();
    if (focus == nullptr)
        return nullptr;
    for (CWidget* control = focus;;)
    {
        if ((control->GetFlags() & kSkipInput) != 0)
            return nullptr;
        CBaseWidget* holder = control->GetParent();
        if (holder == this)
            return focus;
        // The cast gives null both for a control without a parent and for a holder that is another
        // window, so the walk ends in either case.
        control = dynamic_cast<CWidget*>(holder);
        if (control == nullptr)
            return nullptr; // no longer in this window's tree
    }
}

// The flag handed to call picks the target: false makes the virtual call on the given widget, true
// runs this window's own CBaseWidget delivery in the mask pass.
template <typename Call> bool CBaseWindow::RouteKey(Call call)
{
    // Held locally because the key handler may close this modal window while its call is still
    // running.
    if (const RefPtr<CBaseWindow> modal = m_Modal)
    {
        if ((modal->GetFlags() & kSkipInput) == 0)
            call(*modal, false);
        return true;
    }
    bool taken = false;
    if (const RefPtr<CWidget> focus = UsableFocus())
        taken = call(*focus, false);
    // Runs even if the focus took the key, so controls that listen through their event mask still
    // hear it. Its answer is dropped; only the focused control decides the result.
    call(*this, true);
    return taken;
}

bool CBaseWindow::OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass)
{
    return RouteKey(
        [&](CBaseWidget& w, bool base)
        {
            return base ? CBaseWidget::OnChar(character, modifiers, keyData, true)
                        : w.OnChar(character, modifiers, keyData, pass);
        });
}

bool CBaseWindow::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass)
{
    return RouteKey(
        [&](CBaseWidget& w, bool base)
        {
            return base ? CBaseWidget::OnKeyDown(keyCode, modifiers, keyData, true)
                        : w.OnKeyDown(keyCode, modifiers, keyData, pass);
        });
}

bool CBaseWindow::OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData, bool pass)
{
    return RouteKey(
        [&](CBaseWidget& w, bool base)
        {
            return base ? CBaseWidget::OnKeyUp(keyCode, modifiers, keyData, true)
                        : w.OnKeyUp(keyCode, modifiers, keyData, pass);
        });
}

// Pointer counterpart of RouteKey. The point is moved from this window's space into the modal
// window's before the call. The modal window's own answer is ignored, so a click beside it never
// reaches the controls behind it.
template <typename Call, typename Base>
bool CBaseWindow::RoutePositional(WidgetPoint point, Call call, Base base)
{
    if (const RefPtr<CBaseWindow> modal = m_Modal)
    {
        if ((modal->GetFlags() & kSkipInput) == 0)
            call(*modal, modal->ScreenToLocal(point));
        return true;
    }
    return base();
}

bool CBaseWindow::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    // The base call names CBaseWidget outright: a plain OnMouseMove would be this override again
    // and recurse without end. The other pointer operations are built the same way.
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnMouseMove(p, modifiers, pass); },
        [&] { return CBaseWidget::OnMouseMove(point, modifiers, pass); });
}

bool CBaseWindow::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnMouseDown(p, button, modifiers, pass); },
        [&] { return CBaseWidget::OnMouseDown(point, button, modifiers, pass); });
}

bool CBaseWindow::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnMouseUp(p, button, modifiers, pass); },
        [&] { return CBaseWidget::OnMouseUp(point, button, modifiers, pass); });
}

bool CBaseWindow::OnDoubleClick(WidgetPoint point, int modifiers, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnDoubleClick(p, modifiers, pass); },
        [&] { return CBaseWidget::OnDoubleClick(point, modifiers, pass); });
}

bool CBaseWindow::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnMouseWheel(p, delta, modifiers, pass); },
        [&] { return CBaseWidget::OnMouseWheel(point, delta, modifiers, pass); });
}

bool CBaseWindow::OnAuxInput1(WidgetPoint point, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput1(p, pass); },
        [&] { return CBaseWidget::OnAuxInput1(point, pass); });
}

bool CBaseWindow::OnAuxInput2(WidgetPoint point, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput2(p, pass); },
        [&] { return CBaseWidget::OnAuxInput2(point, pass); });
}

bool CBaseWindow::OnAuxInput3(WidgetPoint point, std::int32_t value, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput3(p, value, pass); },
        [&] { return CBaseWidget::OnAuxInput3(point, value, pass); });
}

bool CBaseWindow::OnAuxInput4(WidgetPoint point, std::int32_t value, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput4(p, value, pass); },
        [&] { return CBaseWidget::OnAuxInput4(point, value, pass); });
}

bool CBaseWindow::OnAuxInput5(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                              bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput5(p, amount, value1, value2, pass); },
        [&] { return CBaseWidget::OnAuxInput5(point, amount, value1, value2, pass); });
}

bool CBaseWindow::OnAuxInput6(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                              bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput6(p, amount, value1, value2, pass); },
        [&] { return CBaseWidget::OnAuxInput6(point, amount, value1, value2, pass); });
}

bool CBaseWindow::OnAuxInput7(WidgetPoint point, float amount, std::int32_t value, bool pass)
{
    return RoutePositional(
        point, [&](CBaseWindow& w, WidgetPoint p) { return w.OnAuxInput7(p, amount, value, pass); },
        [&] { return CBaseWidget::OnAuxInput7(point, amount, value, pass); });
}

void CBaseWindow::ShowModal(const RefPtr<CBaseWindow>& window)
{
    if (!window)
        return;
    // Held first: showing the window that is already modal must not free it on the way.
    const RefPtr<CBaseWindow> next = window;
    if (const RefPtr<CBaseWindow> old = m_Modal)
        old->OnHide();
    m_Modal = next;
    // The link is set before OnShow, so the window can already work out its absolute position
    // there.
    next->m_ParentWindow = this;
    next->OnShow();
}

// If OnHide answers false the window stays modal and goes on taking input.
void CBaseWindow::CloseModal()
{
    if (const RefPtr<CBaseWindow> modal = m_Modal)
    {
        if (modal->OnHide())
            m_Modal.Reset();
    }
}

void CBaseWindow::OnUpdate()
{
    // A modal window is in no child list, so the purge of removed children does not reach it; its
    // Removed flag is acted on here. It is still updated below if it refuses to hide.
    if (m_Modal && (m_Modal->GetFlags() & widget_flags::Removed) != 0)
        CloseModal();
    if (const RefPtr<CBaseWindow> modal = m_Modal)
        modal->Update();
}

void CBaseWindow::Draw(CRenderer& renderer)
{
    // Hidden leaves out only this window's own content. The modal window is rendered either way,
    // and last, so that it lies on top.
    if ((GetFlags() & widget_flags::Hidden) == 0)
        CBaseWidget::Draw(renderer);
    if (const RefPtr<CBaseWindow> modal = m_Modal)
        modal->Render(renderer);
}
} // namespace hx::gui
