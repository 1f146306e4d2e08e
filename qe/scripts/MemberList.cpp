/*
 * Resolves stored member guids to block pointers once, then passes blocking and unblocking on to
 * those blocks. Link has to run first: until then the count is zero and the other calls do
 * nothing. It also registers the holder with its members, which is what lets UnblockAll ask a
 * member about its other holders.
 */
#include "qe/scripts/MemberList.h"

#include "engine/core/Log.h"
#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{
void CMemberList::Link(const StoredGuid* guids, std::uint32_t guidCount, CBlockBase* const* blocks,
                       std::uint32_t blockCount, CBlockBase& holder)
{
    m_Members = std::make_unique<CBlockBase*[]>(guidCount == 0 ? 1 : guidCount);
    m_Count = 0;
    bool overflowed = false;
    for (std::uint32_t b = 0; b < blockCount; ++b)
    {
        if (blocks[b] == nullptr)
            continue;
        for (std::uint32_t g = 0; g < guidCount; ++g)
        {
            if (guids[g].Value() != blocks[b]->GetGuid())
                continue;
            // The array has guidCount slots. With two guids listed and three blocks matching, the
            // third only sets the flag, where storing it would write past the end.
            if (m_Count == guidCount)
            {
                overflowed = true;
                continue;
            }
            m_Members[m_Count++] = blocks[b];
        }
    }
    if (overflowed)
        hx::CLog::Instance().Write("qe", hx::kLogError,
                                   "block %s: more level blocks share its member guids than it lists; "
                                   "the later ones are left out",
                                   holder.GetId());
    for (std::uint32_t i = 0; i < m_Count; ++i)
        m_Members[i]->AddHolder(holder);
}

void CMemberList::BlockAll()
{
    for (std::uint32_t i = 0; i < m_Count; ++i)
        m_Members[i]->Block();
}

void CMemberList::UnblockAll(const CBlockBase& holder)
{
    for (std::uint32_t i = 0; i < m_Count; ++i)
        if (!m_Members[i]->IsHeldBlockedByOther(holder))
            m_Members[i]->Unblock();
}
} // namespace qe::scripts
