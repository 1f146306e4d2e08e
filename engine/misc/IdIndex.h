#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hx
{
// An in-memory index from a 32-bit id to a record number, built beside a table sorted by id that keeps
// its binary search. Ids close together (the usual case: numbered strings) go to a direct array over
// their range; scattered ones to open addressing on the id itself. Main thread only, like the tables.
//
// Built with the table's own search as the reference: each distinct id is looked up once by that
// search and the answer is what the index keeps, so duplicates and unreachable records come out as the
// search has them.
class CIdIndex
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint32_t kMaxValue = 0xFFFFFFFEu;

    CIdIndex() = default;
    CIdIndex(CIdIndex&&) noexcept = default;
    CIdIndex& operator=(CIdIndex&&) noexcept = default;
    CIdIndex(const CIdIndex&) = delete;
    CIdIndex& operator=(const CIdIndex&) = delete;

    void Clear();

    // idAt(i) gives record i's id, search(id) the record number the table's search finds, or kNone.
    template <typename IdAt, typename Search> void Build(std::uint32_t count, IdAt idAt, Search search)
    {
        Clear();
        if (count == 0)
            return;
        std::int64_t low = idAt(0);
        std::int64_t high = low;
        for (std::uint32_t i = 1; i < count; ++i)
        {
            const std::int64_t id = idAt(i);
            low = id < low ? id : low;
            high = id > high ? id : high;
        }
        if (std::uint64_t(high - low) < std::uint64_t(count) * 4 + 64)
            StartDense(std::int32_t(low), std::size_t(high - low) + 1);
        else
            StartHashed(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::int32_t id = idAt(i);
            if (Find(id) != kNone)
                continue; // an earlier record of the same id settled it
            const std::uint32_t found = search(id);
            if (found <= kMaxValue)
                Insert(id, found);
        }
    }

    // What the reference search returns for id, or kNone.
    std::uint32_t Find(std::int32_t id) const
    {
        if (m_Dense != nullptr)
        {
            const std::uint64_t at = std::uint64_t(std::int64_t(id) - m_Low);
            return at < m_DenseCount ? m_Dense[at] : kNone;
        }
        if (m_Slots == nullptr)
            return kNone;
        for (std::size_t at = Home(id);; at = (at + 1) & m_Mask)
        {
            const Slot slot = m_Slots[at];
            if (slot.value == kNone || slot.id == id)
                return slot.value;
        }
    }

private:
    struct Slot
    {
        std::int32_t id;
        std::uint32_t value; // kNone: empty
    };

    std::size_t Home(std::int32_t id) const
    {
        return std::size_t((std::uint32_t(id) * 0x9E3779B1u) >> m_Shift) & m_Mask;
    }
    void StartDense(std::int32_t low, std::size_t count);
    void StartHashed(std::size_t count);
    void Insert(std::int32_t id, std::uint32_t value);

    std::unique_ptr<std::uint32_t[]> m_Dense; // by id - m_Low
    std::int64_t m_Low = 0;
    std::size_t m_DenseCount = 0;
    std::unique_ptr<Slot[]> m_Slots; // at most half full; the count is a power of two
    std::size_t m_Mask = 0;
    unsigned m_Shift = 31;
};
} // namespace hx
