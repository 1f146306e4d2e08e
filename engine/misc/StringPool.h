#pragma once

#include <vector>

#include "engine/misc/FixedString.h"
#include "engine/misc/NameIndex.h"

namespace hx
{
// The process-wide pool of interned narrow keys. A pooled key is unique per text, exact-size (its
// capacity is its length + 1) and stays valid and unchanged until the process ends. Lookups still
// compare pooled keys with FixedString::Equals. Texts are found through a hash index on their bytes,
// the same order-free answer the ordered set gave (one key per text). Main thread only.
class CStringPool
{
public:
    // Created on first use, never destroyed.
    static CStringPool& Instance();

    // The pooled key with the same text as key, copied in on a miss (with key's cached hash, 0 when
    // it had none). key itself is not kept. Never null while the heap has memory.
    FixedString* Intern(const FixedString& key);

    // The ordering of sets of pooled keys: FixedString::Compare(a, b) < 0 on narrow keys.
    static bool Less(const FixedString* a, const FixedString* b) { return a->Compare(1, *b) < 0; }

    std::size_t Size() const { return m_Keys.size(); }

private:
    CStringPool() = default;

    std::vector<FixedString*> m_Keys; // in the order they were pooled
    CNameIndex m_Index{1};            // text -> position in m_Keys
};
} // namespace hx
