#include "qe/StateReader.h"

#include "engine/core/Log.h"

#include <bit>

namespace qe
{
namespace
{
std::uint32_t Little32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// What a refused key reads as: callers may use the result as a key without looking first.
const hx::NameKey& EmptyKey()
{
    static const hx::NameKey empty;
    return empty;
}
} // namespace

const std::uint8_t* CStateReader::Take(std::uint32_t count)
{
    if (m_Failed)
        return nullptr;
    if (count > m_Size || m_Position > m_Size - count)
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "saved state ends at %u: %u bytes wanted at %u",
                                   m_Size, count, m_Position);
        m_Failed = true;
        return nullptr;
    }
    const std::uint8_t* p = m_Data + m_Position;
    m_Position += count;
    return p;
}

bool CStateReader::ReadBool()
{
    return ReadInt() != 0;
}

std::uint8_t CStateReader::ReadByte()
{
    const std::uint8_t* p = Take(1);
    return p ? *p : 0;
}

std::int32_t CStateReader::ReadInt()
{
    const std::uint8_t* p = Take(4);
    return p ? std::int32_t(Little32(p)) : 0;
}

float CStateReader::ReadFloat()
{
    const std::uint8_t* p = Take(4);
    return p ? std::bit_cast<float>(Little32(p)) : 0.0f;
}

std::uint64_t CStateReader::ReadInt64()
{
    const std::uint8_t* p = Take(8);
    return p ? std::uint64_t(Little32(p)) | std::uint64_t(Little32(p + 4)) << 32 : 0;
}

const hx::NameKey* CStateReader::ReadString()
{
    const std::uint8_t* p = Take(sizeof(hx::NameKey));
    if (!p)
        return &EmptyKey();
    const hx::NameKey* key = reinterpret_cast<const hx::NameKey*>(p);
    // The key's own operations trust its length and terminator; a save file may carry anything.
    if (key->Capacity() != hx::NameKey::kCapacity || key->Length() >= hx::NameKey::kCapacity ||
        key->TextBytes()[key->Length()] != 0)
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "saved state holds a malformed name at %u",
                                   m_Position - std::uint32_t(sizeof(hx::NameKey)));
        m_Failed = true;
        return &EmptyKey();
    }
    return key;
}

} // namespace qe
