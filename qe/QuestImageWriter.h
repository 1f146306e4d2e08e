#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qe
{
// The growing byte image of a quest builder. Headers are written first and patched by offset once
// their children are in, so offsets stay valid however large the image grows.
class CQuestImageWriter
{
public:
    std::size_t Offset() const { return m_Bytes.size(); }

    void WriteWord(std::uint32_t value);
    void WriteFloat(float value);
    void WriteGuid(std::uint64_t guid);
    void WriteHalf(std::uint16_t value);
    void WriteZeros(std::size_t count);
    // A 96-byte key with its hash; the text must be at most 87 bytes (callers cut and report).
    // withHash false leaves the hash field 0, as the one key that is never filled.
    void WriteKey(std::string_view text, bool withHash = true);
    void WriteBytes(const void* bytes, std::size_t count);

    void PatchWord(std::size_t at, std::uint32_t value);
    std::uint32_t SizeSince(std::size_t at) const { return std::uint32_t(m_Bytes.size() - at); }

    std::vector<unsigned char> Take() { return std::move(m_Bytes); }

private:
    std::vector<unsigned char> m_Bytes;
};
} // namespace qe
