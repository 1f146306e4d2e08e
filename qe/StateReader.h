#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>

namespace qe
{

// The read cursor over a saved state: it borrows the bytes and hands out the values that the
// matching save operations wrote, in the same order. A save file is outside input, so every read
// is checked against the size: a read past the end, or a stored key whose header does not describe
// a terminated text of the standard capacity, returns a zero value (an empty key for strings) and
// marks the reader failed. Loaders check HasFailed() along with their counts and guids and refuse
// the state as a whole. Main thread only.
class CStateReader
{
public:
    CStateReader(const void* data, std::uint32_t size)
        : m_Data(static_cast<const std::uint8_t*>(data)), m_Size(data ? size : 0)
    {
    }

    // Any non-zero 32-bit value is true.
    bool ReadBool();
    std::uint8_t ReadByte();
    std::int32_t ReadInt();
    float ReadFloat();
    // Low 32-bit word first.
    std::uint64_t ReadInt64();
    // The stored key in place: valid only as long as the reader's data. Callers that keep the name
    // copy it.
    const hx::NameKey* ReadString();

    std::uint32_t GetPosition() const { return m_Position; }
    std::uint32_t GetSize() const { return m_Size; }
    bool HasFailed() const { return m_Failed; }

private:
    // The next count bytes, or null (and failed) when fewer are left.
    const std::uint8_t* Take(std::uint32_t count);

    const std::uint8_t* m_Data;
    std::uint32_t m_Position = 0;
    std::uint32_t m_Size;
    bool m_Failed = false;
};

} // namespace qe
