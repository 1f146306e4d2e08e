#include "engine/gui/WidgetFactory.h"

namespace hx::gui
{
void RegisterWidgetTypes() {}
} // namespace hx::gui
