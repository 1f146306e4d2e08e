#include "engine/misc/ByteReader.h"

namespace hx
{
namespace
{
// What a reader over no data points at, so that a span of zero bytes is never null.
constexpr std::uint8_t kNoBytes[1] = {};
} // namespace

CByteReader::CByteReader(const void* data, std::size_t size)
    : m_Data(data ? static_cast<const std::uint8_t*>(data) : kNoBytes), m_Size(data ? size : 0)
{
}

std::uint64_t CByteReader::ReadU64()
{
    const std::uint8_t* p = Take(8);
    return p ? std::uint64_t(LoadLittle32(p)) | std::uint64_t(LoadLittle32(p + 4)) << 32 : 0;
}

const std::uint8_t* CByteReader::TakeArray(std::size_t count, std::size_t elementSize)
{
    // Divided rather than multiplied: a count from a file times a record size may wrap.
    if (elementSize != 0 && count > GetRemaining() / elementSize)
        return Fail();
    return Take(count * elementSize);
}

CByteReader CByteReader::TakeReader(std::size_t count, std::size_t elementSize)
{
    const std::uint8_t* at = TakeArray(count, elementSize);
    if (at == nullptr)
    {
        CByteReader failed(nullptr, 0);
        failed.m_Failed = true;
        return failed;
    }
    return CByteReader(at, count * elementSize);
}

void CByteReader::Seek(std::size_t offset)
{
    if (m_Failed || offset > m_Size)
    {
        Fail();
        return;
    }
    m_Position = offset;
}

void CByteReader::SeekFromEnd(std::size_t count)
{
    if (count > m_Size)
    {
        Fail();
        return;
    }
    Seek(m_Size - count);
}
} // namespace hx
