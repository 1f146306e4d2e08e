/*
 * Holds an index over names to the answers of a plain binary search on the same records. Tables
 * are sorted first, given stored hashes if wanted, and only then indexed; each probe is then put
 * to both the index and the search, which must name the same record or both find none. That
 * includes duplicates and records whose stored hash is wrong. Further tests add bare texts without
 * a table, and check the byte compare and the byte scan at many lengths and positions.
 */
#include "engine/misc/NameIndex.h"
#include "tests/engine/misc/NameLookupCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace hx
{
namespace
{
// The search every sorted record table uses: halve on Compare, stop on Equals, one test at lo.
template <typename Key> std::uint32_t BinarySearch(const std::vector<Key>& table, const FixedString& probe)
{
    // The base class methods need the character width passed in, which lets this search serve
    // narrow and wide tables alike.
    const int width = Key::kWidth;
    int lo = 0;
    int hi = int(table.size()) - 1;
    // A table of one record skips the loop and is settled by the test at lo, and an empty one
    // fails the bounds check there.
    if (table.size() >= 2)
    {
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            // Returns at the first midpoint that matches, so among equal names the answer depends
            // on the table size and need not be the lowest number.
            if (table[std::size_t(mid)].Equals(width, probe))
                return std::uint32_t(mid);
            // A result of 0 is possible here although Equals said no: the text is the same but the
            // stored hashes differ. The search then goes right, as it does for a smaller record.
            if (table[std::size_t(mid)].Compare(width, probe) <= 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // The loop can end with lo one past the last record, so the bound is tested before the access.
    if (lo < int(table.size()) && table[std::size_t(lo)].Equals(width, probe))
        return std::uint32_t(lo);
    return CNameIndex::kNone;
}

// Build receives the record count, a way to reach record i and the search itself, so the index can
// settle doubtful names by the same rule the tests compare with.
template <typename Key> CNameIndex IndexOf(const std::vector<Key>& table)
{
    CNameIndex index(Key::kWidth);
    index.Build(
        std::uint32_t(table.size()), [&](std::uint32_t i) -> const FixedString& { return table[i]; },
        [&](const FixedString& key) { return BinarySearch(table, key); });
    return index;
}

// Sorts with Compare because the search halves on that order. Without hashed the records keep the
// hash 0 they were built with.
std::vector<NameKey> SortedTable(const std::vector<std::string>& names, bool hashed)
{
    std::vector<NameKey> table(names.begin(), names.end());
    std::sort(table.begin(), table.end(),
              [](const NameKey& a, const NameKey& b) { return a.Compare(b) < 0; });
    if (hashed)
        for (NameKey& key : table)
            key.UpdateHash();
    return table;
}

TEST(NameIndex, AnswersAsTheBinarySearchOnHitsMissesAndCollidingHashes)
{
    const std::vector<std::string> names = test::HardLookupNames(300, 8);
    std::vector<std::string> probes = names;
    for (const std::string& miss : test::MissingLookupNames(names))
        probes.push_back(miss);
    // Stored hashes present (caches, packs) and absent (tables built in memory).
    for (bool hashed : {true, false})
    {
        const std::vector<NameKey> table = SortedTable(names, hashed);
        const CNameIndex index = IndexOf(table);
        EXPECT_EQ(index.Size(), names.size());
        for (const std::string& text : probes)
        {
            // This probe starts without a stored hash. The search takes it as const and so cannot
            // add one, which leaves the first Find to work out the hash itself; the second Find
            // runs with the hash present.
            NameKey probe(text.c_str());
            const std::uint32_t expected = BinarySearch(table, probe);
            EXPECT_EQ(index.Find(probe), expected) << text << " hashed " << hashed;
            EXPECT_EQ(index.FindText(text.data(), text.size()), expected) << text;
            probe.UpdateHash();
            EXPECT_EQ(index.Find(probe), expected) << text;
        }
        // Holds because the names are distinct; with duplicates a record could resolve to another
        // number.
        for (std::uint32_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(index.Find(table[i]), i) << table[i].c_str();
    }
}

TEST(NameIndex, DuplicatesResolveToTheRecordTheSearchFinds)
{
    // The number of copies moves the run against the midpoints. Four copies stand at 2 to 5 of 8
    // records; the first midpoint is (0 + 7) / 2 = 3, so the answer is 3 and not the first copy at
    // 2.
    for (int copies = 2; copies <= 7; ++copies)
    {
        std::vector<std::string> names = {"a", "b", "m", "z"};
        for (int i = 0; i < copies; ++i)
            names.push_back("dup");
        const std::vector<NameKey> table = SortedTable(names, true);
        const CNameIndex index = IndexOf(table);
        const NameKey probe("dup");
        const std::uint32_t expected = BinarySearch(table, probe);
        ASSERT_NE(expected, CNameIndex::kNone);
        EXPECT_EQ(index.Find(probe), expected) << copies;
        for (const NameKey& record : table)
        {
            if (record.View() == "dup")
            {
                // Looking up any copy gives the one number the search chose, not the copy's own
                // place.
                EXPECT_EQ(index.Find(record), expected);
            }
        }
    }
}

TEST(NameIndex, AWrongStoredHashIsFoundOnlyByThatHash)
{
    std::vector<NameKey> table = SortedTable({"alpha", "beta", "gamma", "delta", "omega"}, true);
    NameKey& damaged = table[2]; // "delta" after sorting: alpha beta delta gamma omega
    ASSERT_EQ(damaged.View(), "delta");
    const std::uint16_t wrong = std::uint16_t(damaged.CachedHash() ^ 0x5A5A);
    damaged.SetCachedHash(wrong);
    const CNameIndex index = IndexOf(table);

    NameKey right("delta");
    right.UpdateHash();
    NameKey carrying("delta");
    carrying.SetCachedHash(wrong);
    // Has no hash of its own, so the correct one is computed for it and it misses the damaged
    // record just as right does.
    NameKey bare("delta");
    for (const NameKey* probe : {&right, &carrying, &bare})
        EXPECT_EQ(index.Find(*probe), BinarySearch(table, *probe)) << probe->CachedHash();
    EXPECT_EQ(index.Find(right), CNameIndex::kNone);
    // Text and hash both match the record here, so it is still reachable at its place 2.
    EXPECT_EQ(index.Find(carrying), 2u);
    EXPECT_EQ(index.FindText("delta", 5), CNameIndex::kNone);

    // A probe with a wrong hash of its own misses a sound record, as Equals has it.
    NameKey odd("gamma");
    // The opposite case: the record is sound and the probe carries the wrong hash.
    odd.SetCachedHash(std::uint16_t(odd.HashOrCompute(1) ^ 1));
    EXPECT_EQ(index.Find(odd), BinarySearch(table, odd));
    EXPECT_EQ(index.Find(odd), CNameIndex::kNone);
}

TEST(NameIndex, OnlyTheTextUpToTheLengthCounts)
{
    NameKey stored("ab");
    NameKey probe("ab");
    // Filling starts at 3, which keeps the terminator at 2, so both keys still read "ab" but
    // differ in the 20 bytes behind it.
    std::memset(stored.TextBytes() + 3, 'x', 20);
    std::memset(probe.TextBytes() + 3, 'y', 20);
    std::vector<NameKey> table = {stored};
    const CNameIndex index = IndexOf(table);
    EXPECT_EQ(index.Find(probe), 0u);
    EXPECT_EQ(index.Find(NameKey("abx")), CNameIndex::kNone);
    EXPECT_EQ(index.Find(NameKey("a")), CNameIndex::kNone);
}

TEST(NameIndex, EveryLengthAndEveryLastByteIsTold)
{
    // Lengths around the word sizes the hash reads, each with texts that differ in one byte only.
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 40; ++length)
        for (char last : {'a', 'b'})
            for (std::size_t at : {std::size_t(0), length / 2, length - 1})
            {
                // Each text is all 'k' but for one place: the first, the middle or the last. At
                // short lengths these places coincide, so the search of names below drops repeats.
                std::string text(length, 'k');
                text[at] = last;
                if (std::find(names.begin(), names.end(), text) == names.end())
                    names.push_back(text);
            }
    // The empty text is an ordinary record and must be found like the others.
    names.push_back("");
    const std::vector<NameKey> table = SortedTable(names, true);
    const CNameIndex index = IndexOf(table);
    for (const std::string& text : names)
    {
        const NameKey probe(text.c_str());
        const std::uint32_t found = index.Find(probe);
        ASSERT_NE(found, CNameIndex::kNone) << text;
        // Compares texts and not numbers, because names is in building order while the table is
        // sorted.
        EXPECT_EQ(table[found].View(), text);
    }
    EXPECT_EQ(index.FindText("kkkc", 4), CNameIndex::kNone);
}

// Steps through the alphabet by 7, which shares no factor with 26, so no letter repeats within 26
// places and a compare at a wrong offset is noticed. Adding the length makes texts of different
// lengths start differently.
std::string Varied(std::size_t length)
{
    std::string text(length, 'k');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = char('a' + (i * 7 + length) % 26);
    return text;
}

TEST(NameIndex, EveryByteCountsAtEveryLengthAcrossTheWordBands)
{
    // The compare reads whole words and blocks at offsets that depend on the length. A probe that
    // carries the stored key's hash reaches its slot whatever its text, so the compare alone must
    // tell a text that differs in any one byte, at every length a key holds.
    for (std::size_t length = 1; length < NameKey::kCapacity; ++length)
    {
        const std::string text = Varied(length);
        // The hash must be stored in the record, because the probes below borrow it from table[0].
        const std::vector<NameKey> table = SortedTable({text}, true);
        const CNameIndex index = IndexOf(table);
        ASSERT_EQ(index.Find(NameKey(text.c_str())), 0u) << length;
        ASSERT_EQ(index.FindText(text.data(), text.size()), 0u) << length;
        for (std::size_t at = 0; at < length; ++at)
        {
            std::string other = text;
            // Flipping this bit turns a lower-case letter into its capital, so the byte is sure to
            // change and cannot become a terminator.
            other[at] = char(other[at] ^ 0x20);
            NameKey probe(other.c_str());
            probe.SetCachedHash(table[0].CachedHash());
            EXPECT_EQ(index.Find(probe), BinarySearch(table, probe)) << length << " at " << at;
            EXPECT_EQ(index.Find(probe), CNameIndex::kNone) << length << " at " << at;
            // No hash is passed here, so the changed text is looked up by its own hash.
            EXPECT_EQ(index.FindText(other.data(), other.size()), CNameIndex::kNone)
                << length << " at " << at;
        }
    }
    // Bare texts have no capacity: longer ones take the word loop, with the same duty.
    for (std::size_t length = 60; length <= 140; ++length)
    {
        const std::string text = Varied(length);
        CNameIndex index;
        // The record number 7 is arbitrary and not 0, so an answer that is merely zero cannot
        // pass.
        index.AddText(text.data(), std::uint16_t(length), 7);
        const std::uint16_t hash = FixedString::ComputeHash(text.data(), length);
        ASSERT_EQ(index.FindText(text.data(), length), 7u) << length;
        ASSERT_EQ(index.FindText(text.data(), length, hash), 7u) << length;
        for (std::size_t at = 0; at < length; ++at)
        {
            std::string other = text;
            other[at] = char(other[at] ^ 0x20);
            // Passing the hash of the unchanged text leads to its slot, and only the compare can
            // then reject the changed one.
            EXPECT_EQ(index.FindText(other.data(), length, hash), CNameIndex::kNone)
                << length << " at " << at;
        }
    }
}

TEST(NameIndex, ByteScanAgreesWithTheLibraryAtEveryLengthAndPlace)
{
    // The scan tests words for the byte at once; neighbours of the byte, its high-bit twin and the
    // byte ends of the range must not be taken for it.
    for (const unsigned char wanted :
         {static_cast<unsigned char>('\\'), static_cast<unsigned char>(0), static_cast<unsigned char>(0xFF)})
    {
        // The casts wrap at the ends of the range: for 0 the fillers are 1, 0xFF, 0x80 and 'a'.
        // None of them equals the wanted byte, so a hit before one is planted is false.
        const unsigned char fillers[] = {
            static_cast<unsigned char>(wanted + 1), static_cast<unsigned char>(wanted - 1),
            static_cast<unsigned char>(wanted ^ 0x80), static_cast<unsigned char>('a')};
        for (std::size_t length = 0; length <= 100; ++length)
        {
            for (const unsigned char filler : fillers)
            {
                // The byte sits just behind the range too: nothing behind count may be read as text.
                std::vector<unsigned char> text(length + 1, filler);
                text[length] = wanted;
                EXPECT_FALSE(CNameIndex::HasByte(text.data(), length, wanted))
                    << int(wanted) << " " << length;
                for (std::size_t at = 0; at < length; ++at)
                {
                    text[at] = wanted;
                    ASSERT_EQ(CNameIndex::HasByte(text.data(), length, wanted),
                              std::memchr(text.data(), wanted, length) != nullptr)
                        << int(wanted) << " " << length << " at " << at;
                    // Puts the filler back, so that only one place inside the range holds the byte
                    // at a time.
                    text[at] = filler;
                }
            }
        }
    }
}

TEST(NameIndex, WideKeysAreMatchedByTheirUnits)
{
    using Wide = TFixedString<char16_t, 32>;
    // U+0168 has the low byte 0x68, which is 'h'. A compare that dropped the high bytes would take
    // that text for u"path".
    const std::vector<std::u16string> texts = {u"путь", u"path", u"pat\u0168", u"x", u"", u"pa"};
    std::vector<Wide> table;
    for (const std::u16string& text : texts)
        table.emplace_back(std::u16string_view(text));
    std::sort(table.begin(), table.end(), [](const Wide& a, const Wide& b) { return a.Compare(b) < 0; });
    const CNameIndex index = IndexOf(table);
    for (const std::u16string& text : texts)
    {
        const Wide probe{std::u16string_view(text)};
        EXPECT_EQ(index.Find(probe), BinarySearch(table, probe));
        EXPECT_NE(index.Find(probe), CNameIndex::kNone);
    }
    // The narrow bytes of a wide text are not that text.
    EXPECT_EQ(index.FindText("path", 2), CNameIndex::kNone);
    // One unit away from a stored text, with the same length and the same high byte.
    const Wide missing{std::u16string_view(u"pat\u0169")};
    EXPECT_EQ(index.Find(missing), CNameIndex::kNone);
}

TEST(NameIndex, AddedTextsGrowTheIndexAndStayFound)
{
    CNameIndex index;
    std::vector<std::string> texts = test::HardLookupNames(5000, 20);
    // Each text is added under its own position, so the lookups below can check the number as well
    // as the presence. The strings are not changed after this point.
    for (std::uint32_t i = 0; i < texts.size(); ++i)
        index.AddText(texts[i].data(), std::uint16_t(texts[i].size()), i);
    ASSERT_EQ(index.Size(), texts.size());
    for (std::uint32_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(index.FindText(texts[i].data(), texts[i].size()), i) << texts[i];
    for (const std::string& miss : test::MissingLookupNames(texts))
        EXPECT_EQ(index.FindText(miss.data(), miss.size()), CNameIndex::kNone) << miss;
    // A hint is tried first; a wrong one is found out and the text's own hash used.
    const std::uint16_t right = FixedString::ComputeHash(texts[3].data(), texts[3].size());
    EXPECT_EQ(index.FindText(texts[3].data(), texts[3].size(), right), 3u);
    // The altered hint must cost only an extra attempt, not the answer.
    EXPECT_EQ(index.FindText(texts[3].data(), texts[3].size(), std::uint16_t(right ^ 7)), 3u);
    EXPECT_EQ(index.FindText("absent", 6, 1234), CNameIndex::kNone);
    index.Clear();
    EXPECT_EQ(index.FindText(texts[0].data(), texts[0].size()), CNameIndex::kNone);
    // The empty key is tried as well, since a cleared slot must not pass for a record with no
    // text.
    EXPECT_EQ(index.Find(NameKey("")), CNameIndex::kNone);
}
} // namespace
} // namespace hx
