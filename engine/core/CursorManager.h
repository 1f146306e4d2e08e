#pragma once

#include "engine/gui/BaseWidget.h"

namespace hx
{
class CRenderer;

// The mouse cursor the player sees. This holds only the pointer position for now: no cursor is
// declared, so applying and drawing change nothing and the system cursor stays as it is.
class CCursorManager
{
public:
    static CCursorManager& Instance();

    // The pointer in design units, from every mouse move.
    void SetPosition(gui::WidgetPoint designPoint) { m_Position = designPoint; }
    gui::WidgetPoint GetPosition() const { return m_Position; }
    void Apply() {}
    void Draw(CRenderer& renderer) { (void)renderer; }

private:
    CCursorManager() = default;
    gui::WidgetPoint m_Position;
};
} // namespace hx
