#include "qe/QuestImageFormat.h"

namespace qe
{
bool IsValidStoredKey(const hx::NameKey& key, bool allowZeroHash)
{
    return key.IsWellFormedNarrow(hx::NameKey::kCapacity, allowZeroHash);
}

std::uint32_t ReadWord(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
} // namespace qe
