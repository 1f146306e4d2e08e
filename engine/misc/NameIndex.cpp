#include "engine/misc/NameIndex.h"

#include <cstring>

namespace hx
{
namespace
{
constexpr std::size_t kMinSlots = 16;

std::uint64_t Load64(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint32_t Load32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Names are short: whole words, the last one overlapping, beat a call into the library compare.
// Nothing behind count is read, where key text is undefined.
bool SameBytes(const unsigned char* a, const unsigned char* b, std::size_t count)
{
    if (count >= 8)
    {
        for (std::size_t i = 0; i + 8 < count; i += 8)
        {
            if (Load64(a + i) != Load64(b + i))
                return false;
        }
        return Load64(a + count - 8) == Load64(b + count - 8);
    }
    if (count >= 4)
        return Load32(a) == Load32(b) && Load32(a + count - 4) == Load32(b + count - 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
} // namespace

template <typename HomeOf> void CNameIndex::Table::Reserve(std::size_t count, HomeOf homeOf)
{
    // At most half full: a miss ends after a short run of slots.
    std::size_t slotCount = kMinSlots;
    unsigned bits = 4;
    while (slotCount < count * 2)
    {
        slotCount *= 2;
        ++bits;
    }
    if (slots != nullptr && slotCount <= mask + 1)
        return;
    std::unique_ptr<Slot[]> oldSlots = std::move(slots);
    std::unique_ptr<const unsigned char*[]> oldTexts = std::move(texts);
    const std::size_t oldCount = oldSlots != nullptr ? mask + 1 : 0;
    slots = std::make_unique<Slot[]>(slotCount);
    texts = std::make_unique<const unsigned char*[]>(slotCount);
    for (std::size_t i = 0; i < slotCount; ++i)
        slots[i] = Slot{0, kNone};
    mask = slotCount - 1;
    shift = 64 - bits;
    size = 0;
    for (std::size_t i = 0; i < oldCount; ++i)
    {
        const Slot& slot = oldSlots[i];
        if (slot.value != kNone)
            Insert(homeOf(slot, oldTexts[i]), slot.key, oldTexts[i], slot.value);
    }
}

void CNameIndex::Table::Clear()
{
    slots.reset();
    texts.reset();
    mask = 0;
    shift = 63;
    size = 0;
}

void CNameIndex::Table::Insert(std::uint64_t home, std::uint32_t key, const unsigned char* text,
                               std::uint32_t value)
{
    std::size_t at = std::size_t(home >> shift) & mask;
    while (slots[at].value != kNone)
        at = (at + 1) & mask;
    slots[at] = Slot{key, value};
    texts[at] = text;
    ++size;
}

std::uint32_t CNameIndex::Table::Lookup(std::uint64_t home, std::uint32_t key, const unsigned char* text,
                                        std::size_t bytes) const
{
    if (size == 0)
        return kNone;
    for (std::size_t at = std::size_t(home >> shift) & mask;; at = (at + 1) & mask)
    {
        const Slot slot = slots[at];
        if (slot.value == kNone)
            return kNone;
        if (slot.key == key && SameBytes(texts[at], text, bytes))
            return slot.value;
    }
}

std::uint64_t CNameIndex::TextHash(const unsigned char* text, std::size_t bytes)
{
    // Names are tens of bytes: two words at a time in two independent multiply chains, the last
    // pair overlapping, so the latency is half a chain's.
    constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ull;
    constexpr std::uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t a = 0x165667B19E3779F9ull ^ (std::uint64_t(bytes) * kMulA);
    std::uint64_t b = 0x27D4EB2F165667C5ull;
    if (bytes >= 16)
    {
        for (std::size_t i = 0; i + 16 < bytes; i += 16)
        {
            a = (a ^ Load64(text + i)) * kMulA;
            b = (b ^ Load64(text + i + 8)) * kMulB;
        }
        a = (a ^ Load64(text + bytes - 16)) * kMulA;
        b = (b ^ Load64(text + bytes - 8)) * kMulB;
    }
    else if (bytes >= 8)
    {
        a = (a ^ Load64(text)) * kMulA;
        b = (b ^ Load64(text + bytes - 8)) * kMulB;
    }
    else if (bytes >= 4)
    {
        a = (a ^ (Load32(text) | (std::uint64_t(Load32(text + bytes - 4)) << 32))) * kMulA;
    }
    else if (bytes > 0)
    {
        const std::uint64_t v = std::uint64_t(text[0]) | (std::uint64_t(text[bytes / 2]) << 8) |
                                (std::uint64_t(text[bytes - 1]) << 16);
        a = (a ^ v) * kMulA;
    }
    // Multiplies carry low bits upwards only; fold the tops back before the home takes its bits.
    std::uint64_t h = a ^ (b >> 29) ^ (b << 35);
    h ^= h >> 31;
    return h * kMulA;
}

void CNameIndex::Clear()
{
    m_ByHash.Clear();
    m_ByText.Clear();
}

void CNameIndex::Grow(std::size_t wanted)
{
    m_ByHash.Reserve(wanted, [](const Slot& slot, const unsigned char*)
                     { return HashHome(std::uint16_t(slot.key), slot.key >> 16); });
    const int width = m_Width;
    m_ByText.Reserve(wanted, [width](const Slot& slot, const unsigned char* text)
                     { return TextHash(text, std::size_t(slot.key >> 16) * std::size_t(width)); });
}

void CNameIndex::Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash,
                        std::uint32_t value, bool hashIsRight)
{
    m_ByHash.Insert(HashHome(hash, length), KeyOf(hash, length), text, value);
    if (hashIsRight)
    {
        const std::uint64_t home = TextHash(text, std::size_t(length) * std::size_t(m_Width));
        m_ByText.Insert(home, KeyOf(std::uint16_t(home >> 32), length), text, value);
    }
}

void CNameIndex::BuildTextTable()
{
    for (std::size_t i = 0; i <= m_ByHash.mask && m_ByHash.slots != nullptr; ++i)
    {
        const Slot& slot = m_ByHash.slots[i];
        const std::uint16_t length = std::uint16_t(slot.key >> 16);
        if (slot.value == kNone || std::uint16_t(slot.key) != HashOf(m_ByHash.texts[i], length))
            continue;
        const std::uint64_t home = TextHash(m_ByHash.texts[i], std::size_t(length) * std::size_t(m_Width));
        m_ByText.Insert(home, KeyOf(std::uint16_t(home >> 32), length), m_ByHash.texts[i], slot.value);
    }
}

void CNameIndex::Add(const FixedString& key, std::uint32_t value)
{
    AddText(key.TextBytes(), key.Length(), value);
}

void CNameIndex::AddText(const void* text, std::uint16_t length, std::uint32_t value)
{
    if (value > kMaxValue)
        return;
    Grow(m_ByHash.size + 1);
    Insert(static_cast<const unsigned char*>(text), length, HashOf(text, length), value, true);
}

std::uint32_t CNameIndex::Lookup(const unsigned char* text, std::size_t length, std::uint16_t hash) const
{
    if (length > 0xFFFF)
        return kNone;
    return m_ByHash.Lookup(HashHome(hash, length), KeyOf(hash, length), text, length * std::size_t(m_Width));
}

std::uint32_t CNameIndex::Find(const FixedString& probe) const
{
    return Lookup(probe.TextBytes(), probe.Length(), probe.HashOrCompute(m_Width));
}

std::uint32_t CNameIndex::FindText(const void* text, std::size_t length, std::uint16_t hint) const
{
    const auto* bytes = static_cast<const unsigned char*>(text);
    if (hint != 0)
    {
        const std::uint32_t found = Lookup(bytes, length, hint);
        if (found != kNone)
            return found;
    }
    // A hint that finds nothing may be a wrong one; the text table answers for the text's own hash.
    if (length > 0xFFFF)
        return kNone;
    const std::size_t byteCount = length * std::size_t(m_Width);
    const std::uint64_t home = TextHash(bytes, byteCount);
    return m_ByText.Lookup(home, KeyOf(std::uint16_t(home >> 32), length), bytes, byteCount);
}
} // namespace hx
