/*
 * Finishes at once and leaves one warning in the log for each distinct keyword.
 */
#include "game/commands/StandInCommand.h"

#include "engine/core/Log.h"
#include "qe/ScriptDataFormat.h"

#include <set>
#include <string>

namespace hx::game
{
CStandInCommand::CStandInCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    static std::set<std::string> logged;
    // insert reports true only for a keyword not yet in the set, so repeats of the same command
    // stay silent.
    if (logged.insert(std::string(record.keyword.View())).second)
        CLog::Instance().Write("game", kLogWarning, "script command '%s' has no effect yet",
                               record.keyword.c_str());
    Finish();
}
} // namespace hx::game
