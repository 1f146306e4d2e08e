/*
 * Creates its children from a composite record, updates them in list order and finishes once the
 * list is empty. That can already be the case in the constructor, when no child is left with work
 * to do.
 */
#include "qe/scripts/ParallelCommand.h"

#include "qe/ScriptDataFormat.h"
#include "qe/scripts/CommandRegistry.h"

namespace qe::scripts
{
CParallelCommand::CParallelCommand(const CompositeCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    const CommandRecord* child = record.FirstChild();
    for (std::uint32_t i = 0; i < record.childCount && child != nullptr; ++i, child = record.NextChild(child))
    {
        std::unique_ptr<CCommandBase> command = CCommandRegistry::Instance().Create(*child, scene, context);
        if (command != nullptr && !command->IsFinished())
            m_Children.push_back(std::move(command));
    }
    if (m_Children.empty())
        Finish();
}

CParallelCommand::~CParallelCommand()
{
    // In list order, as the children were made.
    for (auto& child : m_Children)
        child.reset();
}

void CParallelCommand::Update()
{
    for (auto it = m_Children.begin(); it != m_Children.end();)
    {
        (*it)->Update();
        // The iterator returned by erase points at the child that moved up, so removing one does
        // not make the next miss its update in this pass.
        if ((*it)->IsFinished())
            it = m_Children.erase(it);
        else
            ++it;
    }
    if (m_Children.empty())
        Finish();
}
} // namespace qe::scripts
