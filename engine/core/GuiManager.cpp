/*
 * Routes window messages and replayed input to one root window and swaps that root between frames.
 * OnWindowMessage decodes a message, maps its point from window pixels through design space to
 * root coordinates, and calls the same input methods that the input playback calls directly. Those
 * methods, like Draw, ask IsAccepting first, so a missing, disabled or removed root gets nothing.
 * SetPendingRoot only queues a window; the next Update installs it. The point mapping uses the
 * offset and scale last given to SetViewRect.
 */
#include "engine/core/GuiManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/CursorManager.h"
#include "engine/core/InputReplay.h"
#include "engine/core/SystemIntegration.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "engine/platform/window/Window.h"

namespace hx::gui
{
namespace
{
namespace msg = platform::msg;

// Null while there is no application, so callers test the result before using it.
core::CSystemIntegration* SystemIntegration()
{
    core::CApplication* app = core::CApplication::GetInstance();
    return app != nullptr ? app->GetSystemIntegration() : nullptr;
}

bool RendererIsFullScreen()
{
    core::CApplication* app = core::CApplication::GetInstance();
    return app != nullptr && app->GetRenderer().IsFullscreen();
}

// Rounds toward zero: 639.3 gives 639 and -0.5 gives 0.
std::int32_t Truncate(float value) { return static_cast<std::int32_t>(value); }

// Both halves are signed because a captured mouse can be left of or above the client area:
// 0x0014FFF6 gives x = -10, y = 20.
WidgetPoint PointOf(std::intptr_t lParam)
{
    const auto bits = static_cast<std::uintptr_t>(lParam);
    return {platform::SignedLow(bits), platform::SignedHigh(bits)};
}
} // namespace

// The scales are divisors in WindowToDesign, so neither may be 0.
void CGuiManager::SetViewRect(const ViewRect& view, float scaleX, float scaleY)
{
    m_View = view;
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
}

// The current root stays in place until Update, so a widget may call this from its own input
// handler without being replaced in the middle of the call. Null only cancels the queued window;
// it does not clear the root.
void CGuiManager::SetPendingRoot(CBaseWindow* window) { m_PendingRoot = window; }

void CGuiManager::ReleaseWindows()
{
    m_Root.Reset();
    m_PendingRoot.Reset();
}

// A disabled root stays installed but gets no input, update or drawing until the flag is cleared;
// a removed one is dropped by the next Update.
bool CGuiManager::IsAccepting() const
{
    return m_Root && (m_Root->GetFlags() & (widget_flags::Disabled | widget_flags::Removed)) == 0;
}

void CGuiManager::Update()
{
    if (m_PendingRoot)
    {
        if (m_Root)
        {
            m_Root->OnHide();
        }
        // The new root is in place before its OnShow runs, so GetRoot already returns it there.
        m_Root = std::move(m_PendingRoot);
        // Cleared before OnShow, so a window that OnShow itself queues survives until the next
        // frame.
        m_PendingRoot.Reset();
        m_Root->OnShow();
    }
    if (!m_Root)
    {
        return;
    }
    // Tested after the swap, so a new root that is already flagged as removed goes in the same
    // frame, without an Update.
    if (m_Root->GetFlags() & widget_flags::Removed)
    {
        m_Root.Reset();
        return;
    }
    if ((m_Root->GetFlags() & widget_flags::Disabled) == 0)
    {
        m_Root->Update();
    }
}

void CGuiManager::Draw(CRenderer& renderer)
{
    if (IsAccepting())
    {
        m_Root->Render(renderer);
    }
}

// Keyboard input goes to the root in a single pass, unlike the mouse events below.
bool CGuiManager::OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData)
{
    return IsAccepting() && m_Root->OnChar(character, modifiers, keyData, false);
}

bool CGuiManager::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData)
{
    return IsAccepting() && m_Root->OnKeyDown(keyCode, modifiers, keyData, false);
}

bool CGuiManager::OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData)
{
    return IsAccepting() && m_Root->OnKeyUp(keyCode, modifiers, keyData, false);
}

// Every mouse event reaches the root twice: the hit pass, then (if the root still accepts input
// after it) the mask pass.
void CGuiManager::OnMouseMove(WidgetPoint point, int modifiers)
{
    if (!IsAccepting())
        return;
    m_Root->OnMouseMove(point, modifiers, false);
    // Asked again because a handler in the first pass may have released, disabled or removed the
    // root; after ReleaseWindows the second call would go through a null pointer. The other mouse
    // methods repeat the test for the same reason.
    if (IsAccepting())
        m_Root->OnMouseMove(point, modifiers, true);
}

void CGuiManager::OnMouseDown(WidgetPoint point, int button, int modifiers)
{
    if (!IsAccepting())
        return;
    m_Root->OnMouseDown(point, button, modifiers, false);
    if (IsAccepting())
        m_Root->OnMouseDown(point, button, modifiers, true);
}

void CGuiManager::OnMouseUp(WidgetPoint point, int button, int modifiers)
{
    if (!IsAccepting())
        return;
    m_Root->OnMouseUp(point, button, modifiers, false);
    if (IsAccepting())
        m_Root->OnMouseUp(point, button, modifiers, true);
}

void CGuiManager::OnDoubleClick(WidgetPoint point, int modifiers)
{
    if (!IsAccepting())
        return;
    m_Root->OnDoubleClick(point, modifiers, false);
    if (IsAccepting())
        m_Root->OnDoubleClick(point, modifiers, true);
}

void CGuiManager::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers)
{
    if (!IsAccepting())
        return;
    m_Root->OnMouseWheel(point, delta, modifiers, false);
    if (IsAccepting())
        m_Root->OnMouseWheel(point, delta, modifiers, true);
}

// A release without a matching press (pressed outside the window) would drive the count below 0
// and make the next press drop the capture instead of taking it, so the count stops at 0.
void CGuiManager::UpdateCapture(bool pressed)
{
    // Only the first press and the last release touch the platform capture. Left down 0 to 1 takes
    // it, right down 1 to 2 and left up 2 to 1 change nothing, right up 1 to 0 lets it go.
    const int before = m_CaptureCount;
    m_CaptureCount = pressed ? m_CaptureCount + 1 : std::max(0, m_CaptureCount - 1);
    if (before == m_CaptureCount)
        return;
    core::CSystemIntegration* system = SystemIntegration();
    // The count also reaches 1 when one of two held buttons is released; testing pressed keeps
    // that from taking the capture again.
    if (m_CaptureCount == 1 && pressed)
    {
        if (system != nullptr && system->GetWindowHandle() != nullptr)
            platform::SetCapture(system->GetWindowHandle());
    }
    else if (m_CaptureCount == 0)
    {
        platform::ReleaseCapture();
    }
}

// Buttons may still be down here; their later releases leave the count at 0.
void CGuiManager::ResetCapture()
{
    m_CaptureCount = 0;
    platform::ReleaseCapture();
}

// The view origin is cut to whole pixels before the subtraction. With view x 160.5 and scale 1.5,
// window x 460 becomes (460 - 160) / 1.5 = 200.
WidgetPoint CGuiManager::WindowToDesign(WidgetPoint windowPoint) const
{
    return {Truncate(static_cast<float>(windowPoint.x - Truncate(m_View.x)) / m_ScaleX),
            Truncate(static_cast<float>(windowPoint.y - Truncate(m_View.y)) / m_ScaleY)};
}

WidgetPoint CGuiManager::WindowToRoot(WidgetPoint windowPoint) const
{
    if (!m_Root)
        return windowPoint;
    return m_Root->ScreenToLocal(WindowToDesign(windowPoint));
}

// Special keys are moved to codes from 10000 up, clear of the digits and letters, which pass
// unchanged.
int CGuiManager::MapKeyCode(std::uintptr_t virtualKey)
{
    namespace vk = platform::vk;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<int>(virtualKey);
    // Relies on both F-key ranges being consecutive: F5 is 4 past F1 and becomes 10015 + 4 =
    // 10019.
    if (virtualKey >= vk::F1 && virtualKey <= vk::F12)
        return key::F1 + static_cast<int>(virtualKey - vk::F1);
    switch (virtualKey)
    {
    case vk::Left: return key::Left;
    case vk::Right: return key::Right;
    case vk::Up: return key::Up;
    case vk::Down: return key::Down;
    case vk::Home: return key::Home;
    case vk::End: return key::End;
    case vk::Prior: return key::PageUp;
    case vk::Next: return key::PageDown;
    case vk::Insert: return key::Insert;
    case vk::Delete: return key::Delete;
    case vk::Space: return key::Space;
    case vk::Back: return key::Backspace;
    case vk::Return: return key::Enter;
    case vk::Tab: return key::Tab;
    case vk::Escape: return key::Escape;
    case vk::OemSlash: return key::Slash;
    case vk::OemMinus: return key::Minus;
    case vk::OemPlus: return key::Plus;
    // An unmapped key is still delivered to the root, with code 0.
    default: return 0;
    }
}

int CGuiManager::GetModifiers()
{
    namespace vk = platform::vk;
    int modifiers = 0;
    if (platform::IsKeyDown(vk::Shift))
        modifiers |= modifier::Shift;
    if (platform::IsKeyDown(vk::Control))
        modifiers |= modifier::Ctrl;
    if (platform::IsKeyDown(vk::Menu))
        modifiers |= modifier::Alt;
    return modifiers;
}

// Shift and Ctrl come from the flags sent with the message; those flags have no bit for Alt, so
// its state is polled.
int CGuiManager::GetMouseModifiers(std::uintptr_t mouseFlags)
{
    int modifiers = 0;
    if (mouseFlags & platform::mk::Shift)
        modifiers |= modifier::Shift;
    if (mouseFlags & platform::mk::Control)
        modifiers |= modifier::Ctrl;
    if (platform::IsKeyDown(platform::vk::Menu))
        modifiers |= modifier::Alt;
    return modifiers;
}

void CGuiManager::OnWindowMouseMove(std::uintptr_t wParam, std::intptr_t lParam)
{
    const WidgetPoint point = PointOf(lParam);
    const float left = m_View.x;
    const float top = m_View.y;
    const float right = m_View.x + m_View.width;
    const float bottom = m_View.y + m_View.height;
    // The right and bottom edges are one pixel inside, so a clamped point never maps one unit past
    // the design area.
    const auto clampX = [&](float x) { return Truncate(std::clamp(x, left, std::max(left, right - 1.0f))); };
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a view of zero size pins the point to its origin. With left 160, width 960 and
    // scale 1.5, x = 1200 is clamped to 1119 and maps to design 639, where 1120 would give 640.
    const auto clampY = [&](float y) { return Truncate(std::clamp(y, top, std::max(top, bottom - 1.0f))); };
    const WidgetPoint clamped{clampX(static_cast<float>(point.x)), clampY(static_cast<float>(point.y))};

    // Tests the raw point, since the clamped one is inside by construction.
    const bool outside = point.x < left || point.x > right || point.y < top || point.y > bottom;
    // In full screen the cursor is pushed back into the view and the move is not delivered. In a
    // window the cursor may leave, and the root gets the clamped point instead.
    if (outside && RendererIsFullScreen())
    {
        // In full screen the client area starts at the screen origin.
        if (core::CSystemIntegration* system = SystemIntegration())
            system->SetCursorPos({clamped.x, clamped.y});
        return;
    }
    // The cursor manager works in design units, while the root gets its own local coordinates.
    CCursorManager::Instance().SetPosition(WindowToDesign(clamped));
    OnMouseMove(WindowToRoot(clamped), GetMouseModifiers(wParam));
    CCursorManager::Instance().Apply();
}

void CGuiManager::OnWindowMouseWheel(std::uintptr_t wParam, std::intptr_t lParam)
{
    // The point is in screen coordinates, as signed halves (monitors left of the primary one).
    platform::Point point{platform::SignedLow(static_cast<std::uintptr_t>(lParam)),
                          platform::SignedHigh(static_cast<std::uintptr_t>(lParam))};
    if (core::CSystemIntegration* system = SystemIntegration())
        system->ScreenToClient(point);
    // Whole steps, signed by direction; the division drops any part of a step.
    const std::int32_t delta = platform::SignedHigh(wParam) / platform::kWheelStep;
    // The high half of wParam holds the wheel turn, so only the low half is read as key flags.
    const int modifiers = GetMouseModifiers(platform::LowWord(wParam));
    OnMouseWheel(WindowToRoot({point.x, point.y}), delta, modifiers);
}

void CGuiManager::OnWindowMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Playback calls the input methods directly and so passes this test. Live messages dropped
    // here do not change the capture count either.
    if (CInputReplay::Instance().IsPlaying())
        return;
    const auto keyData = static_cast<std::uint32_t>(lParam);
    const int mouseModifiers = GetMouseModifiers(wParam);
    switch (message)
    {
    case msg::KeyDown:
    // Keys pressed with Alt held arrive as system key messages and are handled like plain ones.
    case msg::SysKeyDown: OnKeyDown(MapKeyCode(wParam), GetModifiers(), keyData); break;
    case msg::KeyUp:
    case msg::SysKeyUp: OnKeyUp(MapKeyCode(wParam), GetModifiers(), keyData); break;
    case msg::Char: OnChar(static_cast<std::uint16_t>(wParam), GetModifiers(), keyData); break;
    case msg::MouseMove: OnWindowMouseMove(wParam, lParam); break;
    case msg::LButtonDown:
    case msg::RButtonDown:
    case msg::MButtonDown:
        // Counted before delivery, so a handler that calls ResetCapture has the last word.
        UpdateCapture(true);
        // Buttons are numbered 0 left, 1 right, 2 middle.
        OnMouseDown(WindowToRoot(PointOf(lParam)), message == msg::LButtonDown ? 0 : message == msg::RButtonDown ? 1 : 2,
                    mouseModifiers);
        break;
    case msg::LButtonUp:
    case msg::RButtonUp:
    case msg::MButtonUp:
        UpdateCapture(false);
        OnMouseUp(WindowToRoot(PointOf(lParam)), message == msg::LButtonUp ? 0 : message == msg::RButtonUp ? 1 : 2,
                  mouseModifiers);
        break;
    case msg::LButtonDblClk:
        // A double-click message stands in for the second press, and a normal release follows it,
        // so it must count as a press to keep the count balanced.
        UpdateCapture(true);
        OnDoubleClick(WindowToRoot(PointOf(lParam)), mouseModifiers);
        break;
    case msg::RButtonDblClk:
        UpdateCapture(true);
        // The root has no right double click; it sees a second ordinary press of button 1.
        OnMouseDown(WindowToRoot(PointOf(lParam)), 1, mouseModifiers);
        break;
    case msg::MButtonDblClk:
        // Not delivered, but its release will be counted: count the press too.
        UpdateCapture(true);
        break;
    case msg::MouseWheel: OnWindowMouseWheel(wParam, lParam); break;
    default: break;
    }
}
} // namespace hx::gui
