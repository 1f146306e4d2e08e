#include "qe/QuestImageFormat.h"

namespace qe
{
bool IsValidStoredKey(const hx::NameKey& key, bool allowZeroHash)
{
    if (key.Capacity() != hx::NameKey::kCapacity || key.Length() > kStoredKeyMaxLength)
        return false;
    const unsigned char* text = key.TextBytes();
    if (text[key.Length()] != 0)
        return false;
    const std::uint16_t hash = key.CachedHash();
    if (hash == 0)
        return allowZeroHash;
    return hash == hx::FixedString::ComputeHash(text, key.Length());
}

std::uint32_t ReadWord(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
} // namespace qe
