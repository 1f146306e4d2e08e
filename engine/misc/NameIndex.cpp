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

void CNameIndex::Clear()
{
    m_Slots.reset();
    m_Mask = 0;
    m_Shift = 63;
    m_Size = 0;
}

void CNameIndex::Reserve(std::size_t count)
{
    // At most half full: a miss ends after a short run of slots.
    std::size_t slots = kMinSlots;
    unsigned bits = 4;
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
    m_Shift = 64 - bits;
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

void CNameIndex::Insert(const unsigned char* text, std::uint16_t length, std::uint16_t hash,
                        std::uint32_t value)
{
    std::size_t at = Home(hash, length);
    while (m_Slots[at].text != nullptr)
        at = (at + 1) & m_Mask;
    m_Slots[at] = Slot{text, value, length, hash};
    ++m_Size;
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
    Insert(static_cast<const unsigned char*>(text), length, HashOf(text, length), value);
}

std::uint32_t CNameIndex::Lookup(const unsigned char* text, std::size_t length, std::uint16_t hash) const
{
    if (m_Size == 0 || length > 0xFFFF)
        return kNone;
    const std::size_t bytes = length * std::size_t(m_Width);
    for (std::size_t at = Home(hash, length);; at = (at + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[at];
        if (slot.text == nullptr)
            return kNone;
        if (slot.hash == hash && slot.length == length && SameBytes(slot.text, text, bytes))
            return slot.value;
    }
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
    // A hint that finds nothing may be a wrong one; only the text's own hash can say it is absent.
    const std::uint16_t right = HashOf(text, length);
    return right == hint ? kNone : Lookup(bytes, length, right);
}
} // namespace hx
