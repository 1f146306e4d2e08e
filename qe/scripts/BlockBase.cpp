/*
 * Passes a block's completion on to its outputs and tells whether some other holder still blocks
 * it.
 */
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
    // A null array forces the count to 0, so FireOutputs never indexes it.
    m_OutputCount = m_Outputs ? count : 0;
}

void CBlockBase::AddHolder(const CBlockBase& holder)
{
    m_Holders.push_back(&holder);
}

bool CBlockBase::IsHeldBlockedByOther(const CBlockBase& except) const
{
    // The excepted holder is skipped, so its own blocking does not hide whether another holder
    // blocks too.
    for (const CBlockBase* holder : m_Holders)
        if (holder != &except && holder->BlocksMembers())
            return true;
    return false;
}

CScene* CBlockBase::GetScene() const
{
    return m_Host.GetScene();
}
} // namespace qe::scripts
