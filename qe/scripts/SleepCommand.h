#pragma once

#include "qe/scripts/CommandBase.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
struct NamedCommandRecord;
} // namespace qe

namespace qe::scripts
{
// "sleep" (length in ms): does nothing for that long.
class CSleepCommand : public CCommandBase
{
public:
    CSleepCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;

private:
    std::uint32_t m_TimeLeft = 0;
};
} // namespace qe::scripts
