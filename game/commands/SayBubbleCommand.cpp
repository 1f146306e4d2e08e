/*
 * Accepts a record of exactly three values, converts each and drops the result, then finishes in
 * the constructor whatever the count was.
 */
#include "game/commands/SayBubbleCommand.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CSayBubbleCommand::CSayBubbleCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 3)
        for (std::uint32_t i = 0; i < 3; ++i)
            (void)ReadInt(record.Pair(i).value);
    Finish();
}
} // namespace hx::game
