#pragma once

#include "qe/scripts/CommandBase.h"

#include <cstdint>
#include <memory>

namespace qe
{
struct CommandRecord;
struct CompositeCommandRecord;
} // namespace qe

namespace qe::scripts
{
// Runs its children one after another, each made only when the one before has finished. Children
// that finish at creation (or cannot be made) are passed over within the same call, so a sequence
// of them finishes while it is being made.
class CSequenceCommand : public CCommandBase
{
public:
    CSequenceCommand(const CompositeCommandRecord& record, CScene* scene, void* context);
    ~CSequenceCommand() override;

    void Update() override;

private:
    void StartNext();

    const CompositeCommandRecord& m_Record;
    const CommandRecord* m_Next = nullptr;
    std::uint32_t m_Remaining = 0;
    std::unique_ptr<CCommandBase> m_Current;
};
} // namespace qe::scripts
