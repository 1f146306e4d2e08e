/*
 * Serves two keywords with one class: the constructor compares the record's keyword to choose on
 * or off, then finishes at once.
 */
#include "game/commands/SetCursorSwitcher.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CSetCursorSwitcher::CSetCursorSwitcher(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 0)
        if (CGameWindow* game = CGameWindow::Instance())
        {
            if (record.keyword.View() == "Cursor_switch_ON")
                game->SetCursorSwitch(true);
            else if (record.keyword.View() == "Cursor_switch_OFF")
                game->SetCursorSwitch(false);
        }
    // Also reached with another keyword or with pairs present, which change nothing.
    Finish();
}
} // namespace hx::game
