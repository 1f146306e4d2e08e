#pragma once

#include "engine/gui/BaseWidget.h"
#include "engine/misc/RefPtr.h"

namespace hx::gui
{
// A window of the widget tree: what becomes the root, with its show and hide notices and the modal
// sub-window shown over it.
class CBaseWindow : public CBaseWidget
{
public:
    // Called when the window becomes the root.
    virtual void OnShow() {}
    // Called when the window stops being the root; the result says whether it hid at once.
    virtual bool OnHide() { return true; }

    // The window shown modally over this one, or null.
    CBaseWindow* GetModalWindow() const { return m_Modal.Get(); }
    void SetModalWindow(CBaseWindow* window) { m_Modal = window; }

private:
    RefPtr<CBaseWindow> m_Modal;
};
} // namespace hx::gui
