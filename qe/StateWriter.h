#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>
#include <memory>

namespace qe
{

// The save image every save operation appends to: one block sized in advance from the parts'
// state sizes, written from its first byte at each capture. Values are little-endian with no
// framing (see CStateReader). The block never grows: a write that would run past its end, or a
// write while no block is held, stores nothing, leaves the position where it was and marks the
// image as overflowed, so a wrong size query costs a refused capture, not foreign memory.
// Main thread only.
class CStateWriter
{
public:
    CStateWriter() = default;
    CStateWriter(const CStateWriter&) = delete;
    CStateWriter& operator=(const CStateWriter&) = delete;

    // A new zero-filled block of size bytes in place of the old one; the position stays.
    void Allocate(std::uint32_t size);
    // Drops the block; capacity and position keep their values.
    void Free();
    // Back to the first byte and clears the overflow mark, ready for the next capture.
    void Rewind();

    void WriteInt(std::int32_t value);
    // 4 bytes: 1 or 0.
    void WriteBool(bool value);
    void WriteByte(std::uint8_t value);
    void WriteFloat(float value);
    // Low 32-bit word first.
    void WriteInt64(std::uint64_t value);
    // The key's whole 96-byte storage, bytes after the terminator included.
    void WriteString(const hx::NameKey& key);
    void WriteBytes(const void* bytes, std::uint32_t count) { Put(bytes, count); }
    // Moves on to position, keeping the bytes passed over as an earlier capture left them; a
    // position behind the current one or past the end overflows.
    void SkipTo(std::uint32_t position);

    const std::uint8_t* GetData() const { return m_Data.get(); }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    std::uint32_t GetPosition() const { return m_Position; }
    // Whether a write since the last Rewind did not fit.
    bool HasOverflowed() const { return m_Overflowed; }

private:
    void Put(const void* bytes, std::uint32_t count);

    std::unique_ptr<std::uint8_t[]> m_Data;
    std::uint32_t m_Capacity = 0;
    std::uint32_t m_Position = 0;
    bool m_Overflowed = false;
};

} // namespace qe
