/*
 * Centres a window from its own and its parent's size, so one larger than its parent gets a
 * negative offset.
 */
#include "game/BaseGameWindow.h"

namespace hx::game
{
void CBaseGameWindow::CenterOnParent()
{
    const gui::CBaseWindow* parent = GetParentWindow();
    if (parent == nullptr)
    {
        return;
    }
    const gui::WidgetSize outer = parent->GetSize();
    const gui::WidgetSize own = GetSize();
    SetPosition((outer.width - own.width) * 0.5f, (outer.height - own.height) * 0.5f);
}
} // namespace hx::game
