/*
 * Leaves the stored-key check to the key, at full capacity.
 */
#include "qe/QuestImageFormat.h"

namespace qe
{
bool IsValidStoredKey(const hx::NameKey& key, bool allowZeroHash)
{
    return key.IsWellFormedNarrow(hx::NameKey::kCapacity, allowZeroHash);
}
} // namespace qe
