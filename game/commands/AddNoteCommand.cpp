/*
 * Hands the record's single value to the notepad as a note while the command is constructed.
 */
#include "game/commands/AddNoteCommand.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CAddNoteCommand::CAddNoteCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    // Finishing comes first, so a wrong pair count ends the command too.
    Finish();
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().GetNotepad().AddNote(record.Pair(0).value.c_str(), "notes");
}
} // namespace hx::game
