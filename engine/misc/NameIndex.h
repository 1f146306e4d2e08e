#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
            if (LookupByHash(key.TextBytes(), key.Length(), hash) != kNone)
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
    // kNone. A probe without a cached hash is matched by its text, which is the same answer: its
    // hash would be the right one, and only keys whose stored hash is right share it.
    std::uint32_t Find(const FixedString& probe) const
    {
        const std::uint16_t length = probe.Length();
        const std::uint16_t hash = probe.CachedHash();
        if (hash != 0)
            return LookupByHash(probe.TextBytes(), length, hash);
        return LookupByText(probe.TextBytes(), length);
    }
    // The record of that text (length in characters) among keys whose stored hash is right, or
    // kNone. hint is a hash the caller holds for the text (a key's cached one) and is tried first;
    // 0, or a hint that finds nothing and proves wrong, means the text is hashed here.
    std::uint32_t FindText(const void* text, std::size_t length, std::uint16_t hint = 0) const
    {
        const auto* bytes = static_cast<const unsigned char*>(text);
        if (length > 0xFFFF)
            return kNone;
        if (hint != 0)
        {
            const std::uint32_t found = LookupByHash(bytes, length, hint);
            if (found != kNone)
                return found;
        }
        // A hint that finds nothing may be a wrong one; the text table answers for the text's own hash.
        return LookupByText(bytes, length);
    }

    // Whether count bytes hold byte, reading nothing behind them; for callers that check a text
    // before they look it up (separators, terminators) without a call into the library.
    static bool HasByte(const void* text, std::size_t count, unsigned char byte)
    {
        const auto* bytes = static_cast<const unsigned char*>(text);
        if (InBand(count))
        {
            const Band band(count);
            const ByteBlock pattern = ByteBlock{} + byte;
            const auto hits = (LoadBytes(bytes) == pattern) | (LoadBytes(bytes + band.middle) == pattern) |
                              (LoadBytes(bytes + band.last) == pattern);
            return !IsZero(Block(hits));
        }
        return HasByteOther(bytes, count, byte);
    }

private:
    // 16 bytes: the key is the 16-bit tag and the length, and the text it confirms against is pointed
    // at from the same slot. key 0 marks an empty slot; no entry has it, as its tag is never 0.
    struct Slot
    {
        std::uint32_t key; // tag | length << 16
        std::uint32_t value;
        const unsigned char* text;

        void Set(std::uint32_t newKey, std::uint32_t newValue, const unsigned char* source, std::size_t)
        {
            key = newKey;
            value = newValue;
            text = source;
        }
        const unsigned char* Text(std::size_t) const { return text; }
    };
    // One cache line holding a copy of the text when it fits, so a hit reads that line and nothing
    // it points at: callers holding only a text reach names in records spread over many lines, and
    // the second, dependent miss was most of a lookup. Longer texts are pointed at.
    struct alignas(64) CopySlot
    {
        static constexpr std::size_t kInline = 56;

        std::uint32_t key;
        std::uint32_t value;
        unsigned char bytes[kInline];

        void Set(std::uint32_t newKey, std::uint32_t newValue, const unsigned char* source, std::size_t count)
        {
            key = newKey;
            value = newValue;
            if (count <= kInline)
                std::memcpy(bytes, source, count);
            else
                std::memcpy(bytes, &source, sizeof(source));
        }
        const unsigned char* Text(std::size_t count) const
        {
            if (count <= kInline)
                return bytes;
            const unsigned char* text;
            std::memcpy(&text, bytes, sizeof(text));
            return text;
        }
    };
    static_assert(sizeof(CopySlot) == 64);
    // Open addressing with linear probing, at most half full. Two of them: one under the keys' 16-bit
    // hashes (what FixedString::Equals compares, cached in probes) and one under a word-at-a-time hash
    // of the text, for callers holding only a text, who would otherwise pay for the 16-bit hash's
    // serial chain. The second holds just the keys whose 16-bit hash is right for their text.
    template <typename S> struct Table
    {
        std::unique_ptr<S[]> slots;
        std::size_t mask = 0; // slot count - 1; the slot count is a power of two
        unsigned shift = 63;
        std::size_t size = 0;

        void Clear();
        // Room for count entries; home(slot, bytes) gives the home hash of an old entry when they
        // move, width the bytes of a character.
        template <typename HomeOf> void Reserve(std::size_t count, int width, HomeOf homeOf);
        void Insert(std::uint64_t home, std::uint32_t key, const unsigned char* text, std::size_t bytes,
                    std::uint32_t value);
        // Inline with the hashing: a lookup is a few dozen instructions, and calls were a good part.
        std::uint32_t Lookup(std::uint64_t home, std::uint32_t key, const unsigned char* text,
                             std::size_t bytes) const
        {
            if (size == 0)
                return kNone;
            for (std::size_t at = std::size_t(home >> shift) & mask;; at = (at + 1) & mask)
            {
                const S& slot = slots[at];
                if (slot.key == key && SameBytes(slot.Text(bytes), text, bytes))
                    return slot.value;
                if (slot.key == 0)
                    return kNone;
            }
        }
    };

    static std::uint64_t Load64(const unsigned char* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static std::uint32_t Load32(const unsigned char* p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Sixteen bytes in a vector register; the compiler picks the instructions.
    using Block = std::uint64_t __attribute__((vector_size(16)));
    using ByteBlock = unsigned char __attribute__((vector_size(16)));
    static Block LoadBlock(const unsigned char* p)
    {
        Block v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    static ByteBlock LoadBytes(const unsigned char* p)
    {
        ByteBlock v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    static bool IsZero(Block v) { return (v[0] | v[1]) == 0; }
    // Names are mostly 16 to 48 bytes. There, three blocks of sixteen (the first, the last and one
    // half way between) cover the text whatever its length, so no branch depends on it and nothing
    // behind the text is read, where key text is undefined.
    static bool InBand(std::size_t count) { return count - 16 <= 32; }
    struct Band
    {
        explicit Band(std::size_t count) : middle((count - 16) / 2), last(count - 16) {}
        std::size_t middle;
        std::size_t last;
    };
    static bool SameBytes(const unsigned char* a, const unsigned char* b, std::size_t count)
    {
        if (InBand(count))
        {
            const Band band(count);
            return IsZero((LoadBlock(a) ^ LoadBlock(b)) |
                          (LoadBlock(a + band.middle) ^ LoadBlock(b + band.middle)) |
                          (LoadBlock(a + band.last) ^ LoadBlock(b + band.last)));
        }
        return SameBytesOther(a, b, count);
    }
    static bool SameBytesOther(const unsigned char* a, const unsigned char* b, std::size_t count);
    static bool HasByteOther(const unsigned char* bytes, std::size_t count, unsigned char byte);
    // Whether any byte of word is 0; exact, borrows only blur which one.
    static bool HasZeroByte(std::uint64_t word) { return ((word - kOnes) & ~word & (kOnes << 7)) != 0; }

    static std::uint64_t HashHome(std::uint16_t hash, std::size_t length)
    {
        // Length joins the hash so that short keys of equal hash spread; the top bits are used.
        return (std::uint64_t(hash) | (std::uint64_t(length) << 16)) * kMulA;
    }
    // 128-bit product folded to 64: one multiply mixes two words into each other.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return std::uint64_t(product) ^ std::uint64_t(product >> 64);
    }
    // The same band and blocks as SameBytes, folded into one pair of words and mixed once: each block
    // turned by its own odd amounts first, so a byte that differs, in any block or in several of the
    // overlapping ones, never cancels itself out. One multiply: the hash was half of a lookup.
    static std::uint64_t TextHash(const unsigned char* text, std::size_t bytes)
    {
        if (!InBand(bytes))
            return TextHashOther(text, bytes);
        const Band band(bytes);
        const std::uint64_t low = Load64(text) ^ std::rotl(Load64(text + band.middle), 23) ^
                                  std::rotl(Load64(text + band.last), 41);
        const std::uint64_t high = Load64(text + 8) ^ std::rotl(Load64(text + band.middle + 8), 29) ^
                                   std::rotl(Load64(text + band.last + 8), 47);
        return Mix(low ^ kSeedA, high ^ kSeedB ^ bytes);
    }
    static std::uint64_t TextHashOther(const unsigned char* text, std::size_t bytes);
    static std::uint32_t KeyOf(std::uint16_t tag, std::size_t length)
    {
        return std::uint32_t(tag) | (std::uint32_t(length) << 16);
    }
    // The text table's tag: bits of the hash the home does not use, never 0.
    static std::uint16_t TextTag(std::uint64_t home)
    {
        const auto tag = std::uint16_t(home >> 16);
        return tag != 0 ? tag : std::uint16_t(1);
    }
    std::uint16_t HashOf(const void* text, std::size_t length) const
    {
        return FixedString::ComputeHash(text, length * std::size_t(m_Width));
    }

    void Grow(std::size_t wanted);
    void Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash, std::uint32_t value,
                bool hashIsRight);
    std::uint32_t LookupByHash(const unsigned char* text, std::size_t length, std::uint16_t hash) const
    {
        return m_ByHash.Lookup(HashHome(hash, length), KeyOf(hash, length), text,
                               length * std::size_t(m_Width));
    }
    std::uint32_t LookupByText(const unsigned char* text, std::size_t length) const
    {
        const std::size_t bytes = length * std::size_t(m_Width);
        const std::uint64_t home = TextHash(text, bytes);
        return m_ByText.Lookup(home, KeyOf(TextTag(home), length), text, bytes);
    }
    void BuildTextTable();

    static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    static constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t kSeedA = 0x165667B19E3779F9ull;
    static constexpr std::uint64_t kSeedB = 0x27D4EB2F165667C5ull;
    static constexpr std::uint64_t kSeedC = 0x85EBCA77C2B2AE63ull;
    static constexpr std::uint64_t kSeedD = 0x9FB21C651E98DF25ull;

    int m_Width = 1;
    Table<Slot> m_ByHash;
    Table<CopySlot> m_ByText;
};
} // namespace hx
