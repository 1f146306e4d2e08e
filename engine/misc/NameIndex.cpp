#include "engine/misc/NameIndex.h"

#include <cstring>

namespace hx
{
namespace
{
constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kMultiplier = 0xBF58476D1CE4E5B9ull;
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

std::uint64_t Mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * kMultiplier;
    return h ^ (h >> 31);
}

bool SameBytes(const unsigned char* a, const unsigned char* b, std::size_t count)
{
    return std::memcmp(a, b, count) == 0;
}
} // namespace

std::uint64_t CNameIndex::HashBytes(const unsigned char* bytes, std::size_t count)
{
    std::uint64_t h = kSeed ^ count;
    std::size_t left = count;
    const unsigned char* p = bytes;
    while (left > 8)
    {
        h = Mix(h, Load64(p));
        p += 8;
        left -= 8;
    }
    // The tail is read as overlapping loads that stay inside the count: key text is never read
    // behind its length, where the bytes are undefined.
    std::uint64_t tail = 0;
    if (count >= 8)
        tail = Load64(bytes + count - 8);
    else if (left >= 4)
        tail = Load32(p) | (std::uint64_t(Load32(p + left - 4)) << 32);
    else if (left > 0)
        tail = p[0] | (std::uint64_t(p[left / 2]) << 8) | (std::uint64_t(p[left - 1]) << 16);
    h = Mix(h, tail);
    return h * kMultiplier;
}

void CNameIndex::Clear()
{
    m_Slots.reset();
    m_Mask = 0;
    m_Shift = 64;
    m_Size = 0;
}

void CNameIndex::Reserve(std::size_t count)
{
    // At most half full: a miss ends after a short run of slots.
    std::size_t slots = kMinSlots;
    int bits = 4;
    while (slots < count * 2)
    {
        slots *= 2;
        ++bits;
    }
    if (m_Slots != nullptr && slots <= m_Mask + 1)
        return;
    std::unique_ptr<Slot[]> old = std::move(m_Slots);
    const std::size_t oldCount = old != nullptr ? m_Mask + 1 : 0;
    m_Slots = std::make_unique<Slot[]>(slots);
    m_Mask = slots - 1;
    m_Shift = std::size_t(64 - bits);
    m_Size = 0;
    for (std::size_t i = 0; i < oldCount; ++i)
    {
        const Slot& slot = old[i];
        if (slot.text != nullptr)
            Insert(slot.text, slot.length, slot.hash, slot.value);
    }
}

void CNameIndex::Grow()
{
    if (m_Slots == nullptr || (m_Size + 1) * 2 > m_Mask + 1)
        Reserve(m_Size + 1 < kMinSlots ? kMinSlots : (m_Size + 1) * 2);
}

std::size_t CNameIndex::Home(const unsigned char* text, std::size_t length) const
{
    return std::size_t(HashBytes(text, length * std::size_t(m_Width)) >> m_Shift) & m_Mask;
}

void CNameIndex::Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash, std::uint32_t value)
{
    std::size_t at = Home(text, length);
    while (m_Slots[at].text != nullptr)
        at = (at + 1) & m_Mask;
    m_Slots[at] = Slot{text, value, length, hash};
    ++m_Size;
}

bool CNameIndex::HasClassOf(const FixedString& key) const
{
    if (m_Slots == nullptr)
        return false;
    const std::size_t bytes = std::size_t(key.Length()) * m_Width;
    const std::uint16_t stored = key.CachedHash();
    const bool mismatched = stored != 0 && stored != FixedString::ComputeHash(key.TextBytes(), bytes);
    for (std::size_t at = Home(key.TextBytes(), key.Length());; at = (at + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[at];
        if (slot.text == nullptr)
            return false;
        if (slot.length != key.Length() || !SameBytes(slot.text, key.TextBytes(), bytes))
            continue;
        const bool slotMismatched = (slot.value & kMismatchedHash) != 0;
        if (slotMismatched == mismatched && (!mismatched || slot.hash == stored))
            return true;
    }
}

void CNameIndex::AddKey(const FixedString& key, std::uint32_t value)
{
    const std::size_t bytes = std::size_t(key.Length()) * m_Width;
    const std::uint16_t right = FixedString::ComputeHash(key.TextBytes(), bytes);
    const std::uint16_t stored = key.CachedHash();
    Grow();
    if (stored != 0 && stored != right)
        Insert(key.TextBytes(), key.Length(), stored, value | kMismatchedHash);
    else
        Insert(key.TextBytes(), key.Length(), right, value);
}

void CNameIndex::Add(const FixedString& key, std::uint32_t value)
{
    AddText(key.TextBytes(), key.Length(), value);
}

void CNameIndex::AddText(const void* text, std::uint16_t length, std::uint32_t value)
{
    if (value > kMaxValue)
        return;
    Grow();
    Insert(static_cast<const unsigned char*>(text), length, 0, value);
}

std::uint32_t CNameIndex::Lookup(const unsigned char* text, std::size_t length, std::uint16_t probeHash) const
{
    if (m_Size == 0 || length > 0xFFFF)
        return kNone;
    const std::size_t bytes = length * std::size_t(m_Width);
    for (std::size_t at = Home(text, length);; at = (at + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[at];
        if (slot.text == nullptr)
            return kNone;
        if (slot.length != length || !SameBytes(slot.text, text, bytes))
            continue;
        // A right stored hash is the hash of the text, so equal text settles it unless the probe
        // carries a hash of its own that differs; a mismatched one needs that very hash.
        if ((slot.value & kMismatchedHash) == 0)
        {
            if (probeHash == 0 || probeHash == slot.hash || slot.hash == 0)
                return slot.value;
        }
        else if (probeHash == slot.hash)
        {
            return slot.value & ~kMismatchedHash;
        }
    }
}

std::uint32_t CNameIndex::Find(const FixedString& probe) const
{
    return Lookup(probe.TextBytes(), probe.Length(), probe.CachedHash());
}

std::uint32_t CNameIndex::FindText(const void* text, std::size_t length) const
{
    return Lookup(static_cast<const unsigned char*>(text), length, 0);
}
} // namespace hx
