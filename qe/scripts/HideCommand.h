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
// "hide" (object path, optional fade length in ms): fades the object out over the length, then
// hides it; at once without a length. An object that is missing or already hidden is left alone.
class CHideCommand : public CCommandBase
{
public:
    CHideCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;

private:
    std::uint32_t m_FadeLength = 0;
    std::uint32_t m_TimeLeft = 0;
    CSceneObject* m_Target = nullptr;
};
} // namespace qe::scripts
