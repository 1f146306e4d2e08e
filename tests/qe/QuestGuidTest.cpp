/*
 * Pins how DecodeGuid packs a text into 64 bits, six bits per character from the lowest bit up.
 */
#include "qe/QuestGuid.h"

#include <gtest/gtest.h>

namespace qe
{
namespace
{
TEST(QuestGuidTest, CharactersGiveSixBitsFirstCharacterLowest)
{
    // Digits give 1 to 10, capitals 11 to 36, small letters 37 to 62 and '+' 63. Other characters
    // give 0 but keep their place: in "0-0" the second '0' still lands at bit 12.
    const struct
    {
        const char* text;
        std::uint64_t guid;
    } cases[] = {
        {"", 0},
        {"0", 1},
        {"9", 10},
        {"A", 11},
        {"Z", 36},
        {"a", 37},
        {"z", 62},
        {"+", 63},
        {"/", 0},
        {"-", 0},
        {"10", 2 + 1 * 64},
        {"0-0", 1 + (1ull << 12)},
        // Eleven '+' fill every bit: ten whole characters and the low four bits of the eleventh.
        {"+++++++++++", ~0ull},
        {"0000000000+", 0x0041041041041041ull | (0xFull << 60)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeGuid(c.text), c.guid) << '"' << c.text << '"';
}

TEST(QuestGuidTest, CharactersFromTheTwelfthOnChangeNothing)
{
    // The twelfth character would start at bit 66, beyond the 64 available.
    EXPECT_EQ(DecodeGuid("S1abcdefghi"), DecodeGuid("S1abcdefghiZZZZ"));
    EXPECT_EQ(DecodeGuid("+++++++++++"), DecodeGuid("++++++++++++"));
}
} // namespace
} // namespace qe
