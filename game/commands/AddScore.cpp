/*
 * Spreads a command without effect over construction and one update, so it still occupies its
 * place in a sequence.
 */
#include "game/commands/AddScore.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CAddScore::CAddScore(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 1)
    {
        // Any other pair count skips that wait.
        Finish();
        return;
    }
    (void)ReadInt(record.Pair(0).value);
}

void CAddScore::Update()
{
    if (IsFinished())
        return;
    Finish();
}
} // namespace hx::game
