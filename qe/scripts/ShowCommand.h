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
// "show" (object path, optional fade length in ms): unhides the object and fades it in over the
// length. An object that is missing or not hidden is left alone.
class CShowCommand : public CCommandBase
{
public:
    CShowCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;

private:
    std::uint32_t m_TimeLeft = 0;
    std::uint32_t m_FadeLength = 0;
    CSceneObject* m_Target = nullptr;
};
} // namespace qe::scripts
