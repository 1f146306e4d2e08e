/*
 * Serialises typed values into one fixed-size byte block. The typed writers turn their value into
 * bytes and pass them to Put, the one place that checks bounds, copies and advances the position.
 * A failed step sets a mark that lasts until Rewind, so callers can write a whole image and test
 * HasOverflowed once at the end.
 */
#include "qe/StateWriter.h"

#include "engine/core/Log.h"

#include <bit>
#include <cstring>

namespace qe
{

void CStateWriter::Allocate(std::uint32_t size)
{
    m_Data = std::make_unique<std::uint8_t[]>(size); // value-initialised: zeros
    m_Capacity = size;
}

void CStateWriter::Free()
{
    m_Data.reset();
}

void CStateWriter::Rewind()
{
    m_Position = 0;
    m_Overflowed = false;
}

void CStateWriter::Put(const void* bytes, std::uint32_t count)
{
    // Testing count against the capacity first keeps the subtraction from wrapping below zero.
    // With a capacity of 100 and a count of 8, position 92 still fits and 93 is refused.
    if (!m_Data || count > m_Capacity || m_Position > m_Capacity - count)
    {
        // Only the first failure after a Rewind is logged; later ones would repeat it for the rest
        // of the capture.
        if (!m_Overflowed)
            hx::CLog::Instance().Write("state", hx::kLogError,
                                       "save image full: %u bytes at %u do not fit %u", count, m_Position,
                                       m_Data ? m_Capacity : 0u);
        m_Overflowed = true;
        return;
    }
    std::memcpy(m_Data.get() + m_Position, bytes, count);
    m_Position += count;
}

void CStateWriter::SkipTo(std::uint32_t position)
{
    if (!m_Data || position < m_Position || position > m_Capacity)
    {
        if (!m_Overflowed)
            hx::CLog::Instance().Write("state", hx::kLogError, "save image: no way from %u to %u in %u bytes",
                                       m_Position, position, m_Data ? m_Capacity : 0u);
        m_Overflowed = true;
        return;
    }
    m_Position = position;
}

void CStateWriter::WriteInt(std::int32_t value)
{
    // Shifting an unsigned copy fixes the byte order whatever the host's: 0x01020304 is stored as
    // 04 03 02 01.
    const std::uint32_t u = std::uint32_t(value);
    const std::uint8_t bytes[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16),
                                   std::uint8_t(u >> 24)};
    Put(bytes, sizeof(bytes));
}

void CStateWriter::WriteBool(bool value)
{
    WriteInt(value ? 1 : 0);
}

void CStateWriter::WriteByte(std::uint8_t value)
{
    Put(&value, 1);
}

void CStateWriter::WriteFloat(float value)
{
    // The bit pattern is stored, not a converted number, so 1.0f goes out as 0x3F800000.
    WriteInt(std::int32_t(std::bit_cast<std::uint32_t>(value)));
}

void CStateWriter::WriteInt64(std::uint64_t value)
{
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = std::uint8_t(value >> (8 * i));
    Put(bytes, sizeof(bytes));
}

void CStateWriter::WriteString(const hx::NameKey& key)
{
    static_assert(sizeof(hx::NameKey) == 96);
    Put(&key, sizeof(key));
}

} // namespace qe
