#pragma once

#include "engine/misc/LittleEndian.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace hx
{
// The read cursor every binary format of the engine reads its bytes through: it borrows a block of
// little-endian bytes (a mapped cache, a pack, a file read into memory) and hands out values and
// in-place spans front to back. Every read is checked against the size. One that would pass the
// end returns zero (null for the spans), leaves the cursor where it stood and marks the reader
// failed; from then on every read fails the same way. A format therefore reads a structure top
// to bottom and tests HasFailed() once, where the structure must be whole; it says itself what was
// wrong, the reader logs nothing. A span is null only on failure, also for zero bytes.
// Borrowed bytes must outlive the reader and what it hands out. Any thread, one reader per thread.
class CByteReader
{
public:
    // Null data reads as no bytes.
    CByteReader(const void* data, std::size_t size);

    // ---- Values, little-endian ----

    std::uint8_t ReadU8()
    {
        const std::uint8_t* p = Take(1);
        return p ? *p : 0;
    }
    std::uint16_t ReadU16()
    {
        const std::uint8_t* p = Take(2);
        return p ? LoadLittle16(p) : 0;
    }
    std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
    std::uint32_t ReadU32()
    {
        const std::uint8_t* p = Take(4);
        return p ? LoadLittle32(p) : 0;
    }
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    // Low word first.
    std::uint64_t ReadU64();
    float ReadF32() { return std::bit_cast<float>(ReadU32()); }

    // ---- Spans in place ----

    // The next count bytes.
    const std::uint8_t* Take(std::size_t count)
    {
        if (m_Failed || count > m_Size - m_Position)
            return Fail();
        const std::uint8_t* at = m_Data + m_Position;
        m_Position += count;
        return at;
    }
    // count elements of elementSize bytes each; a product past the address range fails.
    const std::uint8_t* TakeArray(std::size_t count, std::size_t elementSize);
    // count records laid out as Record. The caller answers for the alignment Record needs (a
    // mapping's or an allocation's start plus offsets the layout keeps aligned).
    template <typename Record> const Record* TakeRecords(std::size_t count)
    {
        return reinterpret_cast<const Record*>(TakeArray(count, sizeof(Record)));
    }
    // A reader of its own over the next count elements (bytes by default); a failed, empty one
    // when they are not there.
    CByteReader TakeReader(std::size_t count, std::size_t elementSize = 1);
    // Where the cursor stands (the end once everything is read); for records found by walking.
    const std::uint8_t* Here() const { return m_Data + m_Position; }

    // ---- Moving ----

    void Skip(std::size_t count) { Take(count); }
    // To offset from the start; the end itself is a place to stand.
    void Seek(std::size_t offset);
    // To count bytes before the end, for formats that keep a trailer.
    void SeekFromEnd(std::size_t count);

    std::size_t GetPosition() const { return m_Position; }
    std::size_t GetSize() const { return m_Size; }
    std::size_t GetRemaining() const { return m_Size - m_Position; }
    bool HasFailed() const { return m_Failed; }
    // For a format that finds a value it cannot use: every read after it fails as one past the end
    // would, so the structure's one test of the flag refuses it too.
    void MarkFailed() { Fail(); }

private:
    // Marks the reader failed; null, for the caller to return.
    const std::uint8_t* Fail()
    {
        m_Failed = true;
        return nullptr;
    }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
    bool m_Failed = false;
};
} // namespace hx
