#pragma once

#include <cstdint>

#include "engine/gui/BaseWindow.h"
#include "engine/misc/RefPtr.h"

namespace hx
{
class CRenderer;
}

namespace hx::gui
{
// Engine key codes the widgets receive for the special keys; digits and letters keep their codes.
namespace key
{
inline constexpr int Left = 10000;
inline constexpr int Right = 10001;
inline constexpr int Up = 10002;
inline constexpr int Down = 10003;
inline constexpr int Home = 10004;
inline constexpr int End = 10005;
inline constexpr int PageUp = 10006;
inline constexpr int PageDown = 10007;
inline constexpr int Insert = 10008;
inline constexpr int Delete = 10009;
inline constexpr int Space = 10010;
inline constexpr int Backspace = 10011;
inline constexpr int Enter = 10012;
inline constexpr int Tab = 10013;
inline constexpr int Escape = 10014;
inline constexpr int F1 = 10015; // F2 to F12 follow up to 10026
inline constexpr int Slash = 10027;
inline constexpr int Minus = 10029;
inline constexpr int Plus = 10030;
} // namespace key

// Modifier bits passed with every input event.
namespace modifier
{
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
} // namespace modifier

// The letterboxed design area inside the window's client area, in window pixels.
struct ViewRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Holds the root window of the widget tree and the one that replaces it at the next frame, turns
// the main window's keyboard and mouse messages into the root's input operations (mouse events in
// two passes, points mapped from window pixels into design space), keeps the mouse capture while
// buttons are held, and drives the root's update and drawing. Main thread only.
class CGuiManager
{
public:
    CGuiManager() = default;
    CGuiManager(const CGuiManager&) = delete;
    CGuiManager& operator=(const CGuiManager&) = delete;

    // The renderer reports the letterboxed view and the pixels per design unit.
    void SetViewRect(const ViewRect& view, float scaleX, float scaleY);
    const ViewRect& GetViewRect() const { return m_View; }

    // Becomes the root at the next Update; a previous pending root is let go.
    void SetPendingRoot(CBaseWindow* window);
    RefPtr<CBaseWindow> GetRoot() const { return m_Root; }
    RefPtr<CBaseWindow> GetPendingRoot() const { return m_PendingRoot; }
    // Lets go of the root, then of the pending root.
    void ReleaseWindows();

    // Once per frame: installs a pending root, drops a removed one, or updates the root's tree.
    void Update();
    void Draw(CRenderer& renderer);

    // A main-window message, with the point packing of the window messages.
    void OnWindowMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // Input in root coordinates (also fed by the input playback). False when nothing took it.
    bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData);
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData);
    bool OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData);
    void OnMouseMove(WidgetPoint point, int modifiers);
    void OnMouseDown(WidgetPoint point, int button, int modifiers);
    void OnMouseUp(WidgetPoint point, int button, int modifiers);
    void OnDoubleClick(WidgetPoint point, int modifiers);
    void OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers);

    // Mouse buttons held; the main window holds the capture while the count is above 0.
    void UpdateCapture(bool pressed);
    void ResetCapture();
    int GetCaptureCount() const { return m_CaptureCount; }

    // Window pixels to the root's space; unchanged without a root.
    WidgetPoint WindowToRoot(WidgetPoint windowPoint) const;

    static int MapKeyCode(std::uintptr_t virtualKey);
    static int GetModifiers();
    static int GetMouseModifiers(std::uintptr_t mouseFlags);

private:
    bool IsAccepting() const;
    WidgetPoint WindowToDesign(WidgetPoint windowPoint) const;
    void OnWindowMouseMove(std::uintptr_t wParam, std::intptr_t lParam);
    void OnWindowMouseWheel(std::uintptr_t wParam, std::intptr_t lParam);

    RefPtr<CBaseWindow> m_PendingRoot;
    RefPtr<CBaseWindow> m_Root;
    ViewRect m_View;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    int m_CaptureCount = 0;
};
} // namespace hx::gui
