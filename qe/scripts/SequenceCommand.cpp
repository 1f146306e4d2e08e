/*
 * Walks the children of a composite record in order, holding at most one at a time. The
 * constructor starts the first, and Update ticks the current child and moves on through StartNext
 * when it is done.
 */
#include "qe/scripts/SequenceCommand.h"

#include "qe/ScriptDataFormat.h"
#include "qe/scripts/CommandRegistry.h"

namespace qe::scripts
{
CSequenceCommand::CSequenceCommand(const CompositeCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context), m_Record(record), m_Next(record.FirstChild()),
      m_Remaining(record.childCount)
{
    if (m_Remaining == 0)
        Finish();
    else
        StartNext();
}

CSequenceCommand::~CSequenceCommand() = default;

void CSequenceCommand::StartNext()
{
    while (true)
    {
        // A count that claims more children than the record holds ends the sequence early.
        if (m_Next == nullptr)
        {
            m_Remaining = 0;
            Finish();
            return;
        }
        const CommandRecord* record = m_Next;
        // Moved on before the child is made, so m_Next is already right when a later Update comes
        // back here.
        m_Next = m_Record.NextChild(record);
        m_Current = CCommandRegistry::Instance().Create(*record, GetScene(), GetContext());
        // If the first two of 3 children finish at creation, the count goes from 3 to 1 and the
        // third is kept for Update.
        if (m_Current != nullptr && !m_Current->IsFinished())
            return;
        m_Current.reset();
        if (--m_Remaining == 0)
        {
            Finish();
            return;
        }
    }
}

void CSequenceCommand::Update()
{
    if (IsFinished() || m_Current == nullptr)
        return;
    m_Current->Update();
    if (!m_Current->IsFinished())
        return;
    m_Current.reset();
    if (--m_Remaining == 0)
        Finish();
    else
        StartNext();
}
} // namespace qe::scripts
