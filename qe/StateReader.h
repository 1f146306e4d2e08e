#pragma once

#include "engine/misc/ByteReader.h"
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
    CStateReader(const void* data, std::uint32_t size) : m_Reader(data, size) {}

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

    std::uint32_t GetPosition() const { return std::uint32_t(m_Reader.GetPosition()); }
    std::uint32_t GetSize() const { return std::uint32_t(m_Reader.GetSize()); }
    bool HasFailed() const { return m_Reader.HasFailed(); }

private:
    // Logs the end of the state where a read of count bytes is about to pass it; the reader's own
    // read then fails. Once failed, nothing more is logged.
    void Expect(std::uint32_t count);

    hx::CByteReader m_Reader;
};

} // namespace qe
