#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/misc/FixedString.h"

namespace hx
{
// An in-memory hash index from a key's text to a record number, built beside a table that keeps its
// stored order and its binary search. Open addressing on a word-at-a-time hash of the text, then the
// length, then one compare of the bytes; it holds pointers to the keys' text, so the keys must stay
// where they are while the index is used. Main thread only, like the tables it serves.
//
// A table builds it with its own search as the reference: each record's key is looked up once by
// that search and the answer is what the index keeps, so duplicates and records the search cannot
// reach come out exactly as the search has them. A key whose stored hash does not match its text is
// kept apart, so that only a probe carrying that same stored hash finds it, as FixedString::Equals
// would have it.
class CNameIndex
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Record numbers at or above this are not indexed (the top bit marks a mismatched stored hash).
    static constexpr std::uint32_t kMaxValue = 0x7FFFFFFFu;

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
            if (HasClassOf(key))
                continue;
            const std::uint32_t found = search(key);
            if (found != kNone && found <= kMaxValue)
                AddKey(keyAt(found), found);
        }
    }

    // Adds a key whose text is not in the index yet; its text is matched as is, its stored hash is
    // not looked at. The key must stay in place. Grows as needed.
    void Add(const FixedString& key, std::uint32_t value);
    // The same for a bare text of length characters.
    void AddText(const void* text, std::uint16_t length, std::uint32_t value);

    // What the reference search returns for probe (FixedString::Equals: text and hash), or kNone.
    std::uint32_t Find(const FixedString& probe) const;
    // The same for a probe of that text carrying its right hash; length in characters.
    std::uint32_t FindText(const void* text, std::size_t length) const;

    // The hash the slots are placed by: a function of the bytes alone.
    static std::uint64_t HashBytes(const unsigned char* bytes, std::size_t count);

private:
    struct Slot
    {
        const unsigned char* text; // null: empty
        std::uint32_t value;       // kMismatchedHash set: the key's stored hash is not its text's
        std::uint16_t length;      // characters
        std::uint16_t hash;        // the key's hash as FixedString::Equals sees it
    };
    static constexpr std::uint32_t kMismatchedHash = 0x80000000u;

    void Reserve(std::size_t count);
    void Grow();
    bool HasClassOf(const FixedString& key) const;
    void AddKey(const FixedString& key, std::uint32_t value);
    void Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash, std::uint32_t value);
    std::uint32_t Lookup(const unsigned char* text, std::size_t length, std::uint16_t probeHash) const;
    std::size_t Home(const unsigned char* text, std::size_t length) const;

    int m_Width = 1;
    std::unique_ptr<Slot[]> m_Slots;
    std::size_t m_Mask = 0; // slot count - 1; the slot count is a power of two
    std::size_t m_Shift = 64;
    std::size_t m_Size = 0;
};
} // namespace hx
