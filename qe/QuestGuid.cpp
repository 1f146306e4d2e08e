/*
 * Turns guid text into a 64-bit number, six bits for each character.
 */
#include "qe/QuestGuid.h"

namespace qe
{
namespace
{

constexpr std::size_t kGuidBitsPerCharacter = 6;
constexpr std::size_t kGuidBits = 64;

std::uint64_t GuidCharacterValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint64_t>(c - '0') + 1;
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::uint64_t>(c - 'A') + 11;
    if (c >= 'a' && c <= 'z')
        return static_cast<std::uint64_t>(c - 'a') + 37;
    if (c == '+')
        return 63;
    // Any other character counts as 0, just like a missing one.
    return 0;
}

} // namespace

std::uint64_t DecodeGuid(std::string_view text)
{
    std::uint64_t guid = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::size_t shift = i * kGuidBitsPerCharacter;
        if (shift >= kGuidBits)
            break;
        // For example "10" gives 2 for '1' and 1 shifted by 6 for '0', 66 in all.
        guid |= GuidCharacterValue(text[i]) << shift;
    }
    return guid;
}

} // namespace qe
