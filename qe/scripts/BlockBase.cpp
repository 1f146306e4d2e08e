#include "qe/scripts/BlockBase.h"

#include "qe/scripts/BlockHost.h"

namespace qe::scripts
{
void CBlockBase::FireOutputs(bool silent)
{
    for (std::uint32_t i = 0; i < m_OutputCount; ++i)
        if (m_Outputs[i] != nullptr)
            m_Outputs[i]->OnInput(*this, silent);
}

void CBlockBase::SetOutputs(std::unique_ptr<CBlockBase*[]> outputs, std::uint32_t count)
{
    m_Outputs = std::move(outputs);
    m_OutputCount = m_Outputs ? count : 0;
}

CScene* CBlockBase::GetScene() const
{
    return m_Host.GetScene();
}
} // namespace qe::scripts
