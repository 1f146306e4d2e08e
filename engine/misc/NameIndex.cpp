/*
 * Fills, grows and rehashes the two hash tables of the name index, and holds the byte compare,
 * hash and byte search for lengths outside the inline 16 to 48 byte band. An addition first makes
 * room in both tables through Grow, then goes into the table keyed by 16-bit hash and, if that
 * hash is right for the text, into the one keyed by text hash. Build leaves the text table for
 * last and has BuildTextTable derive it from the finished hash table.
 */
#include "engine/misc/NameIndex.h"

namespace hx
{
namespace
{
constexpr std::size_t kMinSlots = 16;
} // namespace

template <typename S>
template <typename HomeOf>
void CNameIndex::Table<S>::Reserve(std::size_t count, int width, HomeOf homeOf)
{
    // At most half full: a miss ends after a short run of slots.
    std::size_t slotCount = kMinSlots;
    // The base-2 logarithm of slotCount, kept in step with it. For count 9, 16 slots are fewer
    // than 18, so there are 32 slots, bits is 5 and shift is 59: the top five bits of a home hash
    // pick the slot.
    unsigned bits = 4;
    while (slotCount < count * 2)
    {
        slotCount *= 2;
        ++bits;
    }
    if (slots != nullptr && slotCount <= mask + 1)
        return;
    // The old array must live until the loop ends: a CopySlot's short text lies inside the slot
    // itself, and Insert copies it from there.
    std::unique_ptr<S[]> oldSlots = std::move(slots);
    const std::size_t oldCount = oldSlots != nullptr ? mask + 1 : 0;
    slots = std::make_unique<S[]>(slotCount); // zeroed: every key 0, empty
    mask = slotCount - 1;
    shift = 64 - bits;
    size = 0;
    for (std::size_t i = 0; i < oldCount; ++i)
    {
        const S& slot = oldSlots[i];
        if (slot.key == 0)
            continue;
        const std::size_t bytes = std::size_t(slot.key >> 16) * std::size_t(width);
        const unsigned char* text = slot.Text(bytes);
        Insert(homeOf(text, slot.key, bytes), slot.key, text, bytes, slot.value);
    }
}

template <typename S> void CNameIndex::Table<S>::Clear()
{
    slots.reset();
    mask = 0;
    // Keeps the shift below the word's 64 bits while there are no slots. Reserve must run before
    // the next Insert.
    shift = 63;
    size = 0;
}

template <typename S>
void CNameIndex::Table<S>::Insert(std::uint64_t home, std::uint32_t key, const unsigned char* text,
                                  std::size_t bytes, std::uint32_t value)
{
    // Takes the first empty slot from the home onward, wrapping at the end, without looking for an
    // equal entry. The search ends only because Reserve has left empty slots.
    std::size_t at = std::size_t(home >> shift) & mask;
    while (slots[at].key != 0)
        at = (at + 1) & mask;
    slots[at].Set(key, value, text, bytes);
    ++size;
}

bool CNameIndex::SameBytesOther(const unsigned char* a, const unsigned char* b, std::size_t count)
{
    if (count > 16)
    {
        // Whole words up to the last one, which is read so that it ends with the text and may
        // overlap. For 50 bytes the loop reads from 0 to 40 in steps of 8, and the final word
        // covers 42 to 49.
        for (std::size_t i = 0; i + 8 < count; i += 8)
        {
            if (Load64(a + i) != Load64(b + i))
                return false;
        }
        return Load64(a + count - 8) == Load64(b + count - 8);
    }
    // Two overlapping words cover 8 to 15 bytes: for 11 they are bytes 0 to 7 and 3 to 10. The
    // next test does the same with four-byte words.
    if (count >= 8)
        return Load64(a) == Load64(b) && Load64(a + count - 8) == Load64(b + count - 8);
    if (count >= 4)
        return Load32(a) == Load32(b) && Load32(a + count - 4) == Load32(b + count - 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

std::uint64_t CNameIndex::TextHashOther(const unsigned char* text, std::size_t bytes)
{
    if (bytes > 16)
    {
        // Sixteen bytes a step, chained, then the last sixteen, overlapping.
        std::uint64_t h = kSeedC ^ bytes;
        for (std::size_t i = 0; i + 16 < bytes; i += 16)
            h = Mix(Load64(text + i) ^ kSeedA, Load64(text + i + 8) ^ h);
        return h ^ Mix(Load64(text + bytes - 16) ^ kSeedC, Load64(text + bytes - 8) ^ kSeedD);
    }
    // Texts of up to 15 bytes reach this point and are packed into two words. With 1 to 3 bytes,
    // the first, middle and last cover them all, repeating some for shorter texts; the length
    // mixed in below tells such repeats apart.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (bytes >= 8)
    {
        low = Load64(text);
        high = Load64(text + bytes - 8);
    }
    else if (bytes >= 4)
        low = Load32(text) | (std::uint64_t(Load32(text + bytes - 4)) << 32);
    else if (bytes > 0)
        low = std::uint64_t(text[0]) | (std::uint64_t(text[bytes / 2]) << 8) |
              (std::uint64_t(text[bytes - 1]) << 16);
    return Mix(low ^ kSeedA, high ^ kSeedB ^ bytes);
}

bool CNameIndex::HasByteOther(const unsigned char* bytes, std::size_t count, unsigned char byte)
{
    // The byte repeated eight times, so XOR turns a matching byte of a word into 0.
    const std::uint64_t pattern = kOnes * byte;
    if (count >= 8)
    {
        for (std::size_t i = 0; i + 8 < count; i += 8)
        {
            if (HasZeroByte(Load64(bytes + i) ^ pattern))
                return true;
        }
        return HasZeroByte(Load64(bytes + count - 8) ^ pattern);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (bytes[i] == byte)
            return true;
    }
    return false;
}

void CNameIndex::Clear()
{
    m_ByHash.Clear();
    m_ByText.Clear();
}

void CNameIndex::Grow(std::size_t wanted)
{
    // The key already holds the hash and the length, so the old home comes from it alone.
    m_ByHash.Reserve(wanted, m_Width,
                     [](const unsigned char*, std::uint32_t key, std::size_t)
                     { return HashHome(std::uint16_t(key), key >> 16); });
    // The key keeps only a 16-bit tag of the text hash, so the home has to be hashed again from
    // the text.
    m_ByText.Reserve(wanted, m_Width,
                     [](const unsigned char* text, std::uint32_t, std::size_t bytes)
                     { return TextHash(text, bytes); });
}

void CNameIndex::Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash,
                        std::uint32_t value, bool hashIsRight)
{
    const std::size_t bytes = std::size_t(length) * std::size_t(m_Width);
    m_ByHash.Insert(HashHome(hash, length), KeyOf(hash, length), text, bytes, value);
    // Build passes false because it has not checked the stored hash against the text.
    if (hashIsRight)
    {
        const std::uint64_t home = TextHash(text, bytes);
        m_ByText.Insert(home, KeyOf(TextTag(home), length), text, bytes, value);
    }
}

void CNameIndex::BuildTextTable()
{
    // With no slots mask is still 0, so the null test is what keeps the loop from reading slot 0.
    for (std::size_t i = 0; i <= m_ByHash.mask && m_ByHash.slots != nullptr; ++i)
    {
        const Slot& slot = m_ByHash.slots[i];
        const std::uint16_t length = std::uint16_t(slot.key >> 16);
        // Skips empty slots and entries whose stored hash differs from their text's; those stay
        // reachable only by a probe with that same hash.
        if (slot.key == 0 || std::uint16_t(slot.key) != HashOf(slot.text, length))
            continue;
        const std::size_t bytes = std::size_t(length) * std::size_t(m_Width);
        const std::uint64_t home = TextHash(slot.text, bytes);
        m_ByText.Insert(home, KeyOf(TextTag(home), length), slot.text, bytes, slot.value);
    }
}

void CNameIndex::Add(const FixedString& key, std::uint32_t value)
{
    AddText(key.TextBytes(), key.Length(), value);
}

void CNameIndex::AddText(const void* text, std::uint16_t length, std::uint32_t value)
{
    // The one value above the limit is kNone, which a lookup could not tell from a miss.
    if (value > kMaxValue)
        return;
    Grow(m_ByHash.size + 1);
    Insert(static_cast<const unsigned char*>(text), length, HashOf(text, length), value, true);
}
} // namespace hx
