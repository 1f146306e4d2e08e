#include "qe/scripts/MemberList.h"

#include "engine/core/Log.h"
#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{
std::unique_ptr<CBlockBase* []> FindMembers(const StoredGuid* guids, std::uint32_t guidCount,
                                            CBlockBase* const* blocks, std::uint32_t blockCount,
                                            const char* ownerId, std::uint32_t& found)
{
    auto members = std::make_unique<CBlockBase*[]>(guidCount == 0 ? 1 : guidCount);
    found = 0;
    bool overflowed = false;
    for (std::uint32_t b = 0; b < blockCount; ++b)
    {
        if (blocks[b] == nullptr)
            continue;
        for (std::uint32_t g = 0; g < guidCount; ++g)
        {
            if (guids[g].Value() != blocks[b]->GetGuid())
                continue;
            if (found == guidCount)
            {
                overflowed = true;
                continue;
            }
            members[found++] = blocks[b];
        }
    }
    if (overflowed)
        hx::CLog::Instance().Write("qe", hx::kLogError,
                                   "block %s: more level blocks share its member guids than it lists; "
                                   "the later ones are left out",
                                   ownerId);
    return members;
}
} // namespace qe::scripts
