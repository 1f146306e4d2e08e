/*
 * Appends little-endian values to a growing byte vector, whatever the byte order of the machine,
 * and overwrites earlier words once their values are known.
 */
#include "qe/QuestImageWriter.h"

#include "engine/misc/FixedString.h"

#include <cstring>

namespace qe
{
void CQuestImageWriter::WriteWord(std::uint32_t value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void CQuestImageWriter::WriteFloat(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteWord(bits);
}

void CQuestImageWriter::WriteGuid(std::uint64_t guid)
{
    WriteWord(static_cast<std::uint32_t>(guid));
    WriteWord(static_cast<std::uint32_t>(guid >> 32));
}

// Moves the offset by two, so halves must come in pairs, or be padded, before the next aligned
// word.
void CQuestImageWriter::WriteHalf(std::uint16_t value)
{
    m_Bytes.push_back(static_cast<unsigned char>(value));
    m_Bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void CQuestImageWriter::WriteZeros(std::size_t count)
{
    m_Bytes.insert(m_Bytes.end(), count, 0);
}

void CQuestImageWriter::WriteKey(std::string_view text, bool withHash)
{
    hx::NameKey key(text);
    if (withHash)
        key.UpdateHash();
    else
        key.SetCachedHash(0);
    // The key's full size is reserved as zeros, then only its used part is copied over them.
    const std::size_t at = m_Bytes.size();
    m_Bytes.resize(at + sizeof(key), 0);
    // Header and text only: the bytes after the terminator stay zero whatever the key held before.
    std::memcpy(m_Bytes.data() + at, &key, hx::FixedString::kHeaderSize + key.Length());
}

void CQuestImageWriter::WriteBytes(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    m_Bytes.insert(m_Bytes.end(), p, p + count);
}

// The offset must be that of a word already written; nothing is appended here.
void CQuestImageWriter::PatchWord(std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_Bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}
} // namespace qe
