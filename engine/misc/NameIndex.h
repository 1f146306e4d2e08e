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
    std::size_t Size() const { return m_ByHash.size; }

    // Indexes count records: keyAt(i) gives record i's key (a FixedString that stays in place) and
    // search(key) the record number the table's own search finds for it, or kNone.
    template <typename KeyAt, typename Search> void Build(std::uint32_t count, KeyAt keyAt, Search search)
    {
        Clear();
        Grow(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const FixedString& key = keyAt(i);
            const std::uint16_t hash = key.HashOrCompute(m_Width);
            if (Lookup(key.TextBytes(), key.Length(), hash) != kNone)
                continue; // an earlier record of the same text and hash settled it
            const std::uint32_t found = search(key);
            if (found != kNone && found <= kMaxValue)
            {
                Grow(m_ByHash.size + 1);
                Insert(keyAt(found).TextBytes(), key.Length(), hash, found, false);
            }
        }
        BuildTextTable();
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
    // 8 bytes, so a probe run stays in one cache line: the key is the 16-bit tag and the length, the
    // text is reached through a side array only when both match. value kNone marks an empty slot.
    struct Slot
    {
        std::uint32_t key; // tag | length << 16
        std::uint32_t value;
    };
    // Open addressing, at most half full. Two of them: one under the keys' 16-bit hashes (what
    // FixedString::Equals compares, cached in probes) and one under a word-at-a-time hash of the
    // text, for callers holding only a text, who would otherwise pay for the 16-bit hash's serial
    // chain. The second holds just the keys whose 16-bit hash is right for their text.
    struct Table
    {
        std::unique_ptr<Slot[]> slots;
        std::unique_ptr<const unsigned char*[]> texts;
        std::size_t mask = 0; // slot count - 1; the slot count is a power of two
        unsigned shift = 63;
        std::size_t size = 0;

        void Clear();
        // Room for count entries; home(i) gives the home hash of old entry i when they move.
        template <typename HomeOf> void Reserve(std::size_t count, HomeOf homeOf);
        void Insert(std::uint64_t home, std::uint32_t key, const unsigned char* text, std::uint32_t value);
        std::uint32_t Lookup(std::uint64_t home, std::uint32_t key, const unsigned char* text,
                             std::size_t bytes) const;
    };

    static std::uint64_t HashHome(std::uint16_t hash, std::size_t length)
    {
        // Length joins the hash so that short keys of equal hash spread; the top bits are used.
        return (std::uint64_t(hash) | (std::uint64_t(length) << 16)) * 0x9E3779B97F4A7C15ull;
    }
    static std::uint64_t TextHash(const unsigned char* text, std::size_t bytes);
    static std::uint32_t KeyOf(std::uint16_t tag, std::size_t length)
    {
        return std::uint32_t(tag) | (std::uint32_t(length) << 16);
    }
    std::uint16_t HashOf(const void* text, std::size_t length) const
    {
        return FixedString::ComputeHash(text, length * std::size_t(m_Width));
    }

    void Grow(std::size_t wanted);
    void Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash, std::uint32_t value,
                bool hashIsRight);
    std::uint32_t Lookup(const unsigned char* text, std::size_t length, std::uint16_t hash) const;
    void BuildTextTable();

    int m_Width = 1;
    Table m_ByHash;
    Table m_ByText;
};
} // namespace hx
