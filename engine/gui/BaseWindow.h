#pragma once

#include "engine/gui/BaseWidget.h"
#include "engine/misc/RefPtr.h"

namespace hx::gui
{
// The base of every window: the root window, the game's in-game window, every menu and dialog. It
// holds at most one modal sub-window, which takes all input while shown and is updated and drawn
// by this window, and the keyboard focus. Windows never sit in a child list; they nest only through
// the modal link.
class CBaseWindow : public CBaseWidget
{
public:
    explicit CBaseWindow(const char* id = "");
    ~CBaseWindow() override;

    // False: (0, 0), where the position chains of the controls end. True: the place on screen.
    FloatPoint GetPosition(bool absolute) const override;
    void SetFocus(CWidget* widget) override;

    bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass) override;
    bool OnAuxInput1(WidgetPoint point, bool pass) override;
    bool OnAuxInput2(WidgetPoint point, bool pass) override;
    bool OnAuxInput3(WidgetPoint point, std::int32_t value, bool pass) override;
    bool OnAuxInput4(WidgetPoint point, std::int32_t value, bool pass) override;
    bool OnAuxInput5(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                     bool pass) override;
    bool OnAuxInput6(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                     bool pass) override;
    bool OnAuxInput7(WidgetPoint point, float amount, std::int32_t value, bool pass) override;

    // Hides the present modal sub-window (its answer is not asked), then holds and shows window.
    virtual void ShowModal(const RefPtr<CBaseWindow>& window);
    // Lets the modal sub-window go when its OnHide agrees.
    virtual void CloseModal();
    // When the window becomes the root or a modal sub-window.
    virtual void OnShow() {}
    // When it stops being either; false keeps it.
    virtual bool OnHide() { return true; }

    RefPtr<CBaseWindow> GetModalWindow() const { return m_Modal; }
    CBaseWindow* GetParentWindow() const { return m_ParentWindow; }
    // The focused control, or null. A control that has left this window, or sits under a disabled
    // or removed holder, no longer receives keys.
    CWidget* GetFocusedWidget() const { return m_Focus.Get(); }

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    CWidget* UsableFocus() const;
    template <typename Call> bool RouteKey(Call call);
    template <typename Call, typename Base> bool RoutePositional(WidgetPoint point, Call call, Base base);

    CBaseWindow* m_ParentWindow = nullptr;
    RefPtr<CBaseWindow> m_Modal;
    // Held, so that a purged control is never reached through a dangling pointer.
    RefPtr<CWidget> m_Focus;
};
} // namespace hx::gui
