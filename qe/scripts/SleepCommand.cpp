/*
 * Waits out a length in milliseconds: the constructor reads it, then Update counts it down and
 * finishes at zero.
 */
#include "qe/scripts/SleepCommand.h"

#include "qe/ScriptDataFormat.h"

namespace qe::scripts
{
CSleepCommand::CSleepCommand(const NamedCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    const float length = record.pairCount == 1 ? ReadFloat(record.Pair(0).value) : 0.0f;
    // The negated comparison also catches NaN, which length < 0.1f would miss.
    if (record.pairCount != 1 || !(length >= 0.1f))
    {
        Finish();
        return;
    }
    m_TimeLeft = TruncateMs(length);
}

void CSleepCommand::Update()
{
    m_TimeLeft = CountDown(m_TimeLeft);
    if (m_TimeLeft == 0)
        Finish();
}
} // namespace qe::scripts
