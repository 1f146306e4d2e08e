/*
 * Storage side of the id index: Build picks one of the two layouts, then inserts each distinct id
 * once.
 */
#include "engine/misc/IdIndex.h"

namespace hx
{
void CIdIndex::Clear()
{
    m_Dense.reset();
    m_Low = 0;
    m_DenseCount = 0;
    m_Slots.reset();
    m_Mask = 0;
    m_Shift = 31;
}

void CIdIndex::StartDense(std::int32_t low, std::size_t count)
{
    m_Dense = std::make_unique<std::uint32_t[]>(count);
    for (std::size_t i = 0; i < count; ++i)
        m_Dense[i] = kNone;
    m_Low = low;
    m_DenseCount = count;
}

// Doubles until at most half full, so probing always meets an empty slot. A count of 10 gives 32
// slots, 5 bits and a shift of 27.
void CIdIndex::StartHashed(std::size_t count)
{
    std::size_t slots = 16;
    unsigned bits = 4;
    while (slots < count * 2)
    {
        slots *= 2;
        ++bits;
    }
    m_Slots = std::make_unique<Slot[]>(slots);
    for (std::size_t i = 0; i < slots; ++i)
        m_Slots[i] = Slot{0, kNone};
    m_Mask = slots - 1;
    m_Shift = 32 - bits;
}

// Does not look for an existing id; Build calls Find first.
void CIdIndex::Insert(std::int32_t id, std::uint32_t value)
{
    if (m_Dense != nullptr)
    {
        m_Dense[std::size_t(std::int64_t(id) - m_Low)] = value;
        return;
    }
    std::size_t at = Home(id);
    while (m_Slots[at].value != kNone)
        at = (at + 1) & m_Mask;
    m_Slots[at] = Slot{id, value};
}
} // namespace hx
