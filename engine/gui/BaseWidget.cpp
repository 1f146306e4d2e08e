#include "engine/gui/BaseWidget.h"

namespace hx::gui
{
bool CBaseWidget::OnChar(std::uint16_t, int, std::uint32_t, bool) { return false; }
bool CBaseWidget::OnKeyDown(int, int, std::uint32_t, bool) { return false; }
bool CBaseWidget::OnKeyUp(int, int, std::uint32_t, bool) { return false; }
bool CBaseWidget::OnMouseMove(WidgetPoint, int, bool) { return false; }
bool CBaseWidget::OnMouseDown(WidgetPoint, int, int, bool) { return false; }
bool CBaseWidget::OnMouseUp(WidgetPoint, int, int, bool) { return false; }
bool CBaseWidget::OnDoubleClick(WidgetPoint, int, bool) { return false; }
bool CBaseWidget::OnMouseWheel(WidgetPoint, std::int32_t, int, bool) { return false; }
} // namespace hx::gui
