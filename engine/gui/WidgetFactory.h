#pragma once

namespace hx::gui
{
// Fills the process-wide table of control kinds once, during application start-up. No control kind
// exists yet, so the table stays empty and windows described in the GUI files cannot be built.
void RegisterWidgetTypes();
} // namespace hx::gui
