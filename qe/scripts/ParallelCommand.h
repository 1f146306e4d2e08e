#pragma once

#include "qe/scripts/CommandBase.h"

#include <memory>
#include <vector>

namespace qe
{
struct CompositeCommandRecord;
}

namespace qe::scripts
{
// Runs all its children side by side and finishes when the last of them has. Children that are
// null or finish at creation never enter the list; each is deleted as soon as it has finished.
class CParallelCommand : public CCommandBase
{
public:
    CParallelCommand(const CompositeCommandRecord& record, CScene* scene, void* context);
    ~CParallelCommand() override;

    void Update() override;

private:
    std::vector<std::unique_ptr<CCommandBase>> m_Children;
};
} // namespace qe::scripts
