#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/misc/FixedString.h"

namespace hx
{
// An in-memory hash index from a key to a record number, built beside a table that keeps its stored
// order and its binary search. Open addressing on the key's 16-bit hash (the one stored in the
// records and cached in lookup keys), then the length, then one compare of the bytes: the same three
// tests FixedString::Equals makes, so a key whose stored hash does not match its text is found only
// by a probe carrying that same hash, as Equals would have it. It holds pointers to the keys' text,
// so the keys must stay where they are while the index is used. Main thread only, like the tables.
//
// A table builds it with its own search as the reference: each record's key is looked up once by
// that search and the answer is what the index keeps, so duplicates and records the search cannot
// reach come out exactly as the search has them.
class CNameIndex
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Record numbers above this are not indexed.
    static constexpr std::uint32_t kMaxValue = 0xFFFFFFFEu;

    // width: 1 for narrow keys, 2 for wide ones.
    explicit CNameIndex(int width = 1) : m_Width(width) {}
    CNameIndex(CNameIndex&&) noexcept = default;
    CNameIndex& operator=(CNameIndex&&) noexcept = default;
    CNameIndex(const CNameIndex&) = delete;
    CNameIndex& operator=(const CNameIndex&) = delete;

    void Clear();
    std::size_t Size() const { return m_Size; }

    // Indexes count records: keyAt(i) gives record i's key (a FixedString that stays in place) and
    // search(key) the record number the table's own search finds for it, or kNone.
    template <typename KeyAt, typename Search> void Build(std::uint32_t count, KeyAt keyAt, Search search)
    {
        Clear();
        Reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const FixedString& key = keyAt(i);
            const std::uint16_t hash = key.HashOrCompute(m_Width);
            if (Lookup(key.TextBytes(), key.Length(), hash) != kNone)
                continue; // an earlier record of the same text and hash settled it
            const std::uint32_t found = search(key);
            if (found != kNone && found <= kMaxValue)
            {
                Grow();
                Insert(keyAt(found).TextBytes(), key.Length(), hash, found);
            }
        }
    }

    // Adds a key whose text is not in the index yet, under the hash of its text (its stored hash is
    // not looked at), for lookups by text. The key must stay in place. Grows as needed.
    void Add(const FixedString& key, std::uint32_t value);
    // The same for a bare text of length characters.
    void AddText(const void* text, std::uint16_t length, std::uint32_t value);

    // What the reference search returns for probe (FixedString::Equals: length, hash, text), or
    // kNone. A probe without a cached hash is hashed here, and the hash is not kept.
    std::uint32_t Find(const FixedString& probe) const;
    // The record of that text (length in characters) among keys whose stored hash is right, or
    // kNone. hint is a hash the caller holds for the text (a key's cached one) and is tried first;
    // 0, or a hint that finds nothing and proves wrong, means the text is hashed here.
    std::uint32_t FindText(const void* text, std::size_t length, std::uint16_t hint = 0) const;

private:
    struct Slot
    {
        const unsigned char* text; // null: empty
        std::uint32_t value;
        std::uint16_t length; // characters
        std::uint16_t hash;   // the key's hash as FixedString::Equals sees it
    };

    void Reserve(std::size_t count);
    void Grow();
    void Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash, std::uint32_t value);
    std::uint32_t Lookup(const unsigned char* text, std::size_t length, std::uint16_t hash) const;
    std::size_t Home(std::uint16_t hash, std::size_t length) const
    {
        // Length joins the hash so that short keys of equal hash spread; the top bits are the best.
        const std::uint64_t mixed =
            (std::uint64_t(hash) | (std::uint64_t(length) << 16)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(mixed >> m_Shift) & m_Mask;
    }
    std::uint16_t HashOf(const void* text, std::size_t length) const
    {
        return FixedString::ComputeHash(text, length * std::size_t(m_Width));
    }

    int m_Width = 1;
    std::unique_ptr<Slot[]> m_Slots;
    std::size_t m_Mask = 0; // slot count - 1; the slot count is a power of two
    unsigned m_Shift = 63;
    std::size_t m_Size = 0;
};
} // namespace hx
