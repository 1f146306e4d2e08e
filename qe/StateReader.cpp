#include "qe/StateReader.h"

#include "engine/core/Log.h"

namespace qe
{
namespace
{
// What a refused key reads as: callers may use the result as a key without looking first.
const hx::NameKey& EmptyKey()
{
    static const hx::NameKey empty;
    return empty;
}
} // namespace

void CStateReader::Expect(std::uint32_t count)
{
    if (m_Reader.HasFailed() || m_Reader.GetRemaining() >= count)
        return;
    hx::CLog::Instance().Write("state", hx::kLogError, "saved state ends at %u: %u bytes wanted at %u",
                               GetSize(), count, GetPosition());
}

bool CStateReader::ReadBool()
{
    return ReadInt() != 0;
}

std::uint8_t CStateReader::ReadByte()
{
    Expect(1);
    return m_Reader.ReadU8();
}

std::int32_t CStateReader::ReadInt()
{
    Expect(4);
    return m_Reader.ReadI32();
}

float CStateReader::ReadFloat()
{
    Expect(4);
    return m_Reader.ReadF32();
}

std::uint64_t CStateReader::ReadInt64()
{
    Expect(8);
    return m_Reader.ReadU64();
}

const hx::NameKey* CStateReader::ReadString()
{
    Expect(sizeof(hx::NameKey));
    const hx::NameKey* key = m_Reader.TakeRecords<hx::NameKey>(1);
    if (key == nullptr)
        return &EmptyKey();
    // The key's own operations trust its length and terminator; a save file may carry anything.
    if (key->Capacity() != hx::NameKey::kCapacity || key->Length() >= hx::NameKey::kCapacity ||
        key->TextBytes()[key->Length()] != 0)
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "saved state holds a malformed name at %u",
                                   GetPosition() - std::uint32_t(sizeof(hx::NameKey)));
        m_Reader.MarkFailed();
        return &EmptyKey();
    }
    return key;
}

} // namespace qe
