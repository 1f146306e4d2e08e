/*
 * Checks fixed-capacity text keys through their hash, byte layout, writing, equality, ordering and
 * search, for one-byte and two-byte characters. Most checks build keys on the stack, act on them
 * and compare the result with literal values or with a second key made another way. Layout checks
 * copy or overlay raw bytes, because a key's memory is also its stored form. The tests that cut
 * texts share one list of reports: they install a collecting sink, provoke cuts and take the sink
 * out again at the end. A cached hash of 0 means "not computed", and many checks turn on when it
 * is set, dropped or left alone.
 */
#include "engine/misc/FixedString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/misc/DiagnosticsHook.h"

#include <sys/mman.h>
#include <unistd.h>

namespace hx
{
namespace
{
// Lives across tests, so a test that counts reports has to clear it before the write it measures.
std::vector<std::string> g_Reports;
// Joins the three parts into one string, so a test can look for a fragment of the message with
// find and stay independent of category and level.
void Collect(const char* category, int level, const char* text)
{
    g_Reports.push_back(std::string(category) + "/" + std::to_string(level) + "/" + text);
}

TEST(FixedStringHash, MatchesTheGivenExamples)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        std::uint16_t hash;
    };
    // The wide case spells each 16-bit unit low byte first. PathKey(u"abc") must give the same
    // 0x40AC below, so the hash runs over the bytes in memory and not over character values.
    const Case cases[] = {
        {"narrow abc", {'a', 'b', 'c'}, 0xB193},
        {"wide abc", {'a', 0, 'b', 0, 'c', 0}, 0x40AC},
        {"empty", {}, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FixedString::ComputeHash(c.bytes.data(), c.bytes.size()), c.hash) << c.what;
    }
    // UpdateHash both returns the hash and stores it, which is why the same value is expected from
    // CachedHash afterwards.
    NameKey narrow("abc");
    EXPECT_EQ(narrow.UpdateHash(), 0xB193);
    EXPECT_EQ(narrow.CachedHash(), 0xB193);
    PathKey wide(u"abc");
    EXPECT_EQ(wide.UpdateHash(), 0x40AC);
    NameKey empty("");
    EXPECT_EQ(empty.UpdateHash(), 1);
}

TEST(FixedStringHash, ZeroResultIsStoredAsOne)
{
    // Units 0x0000 hash to 0, which would read as "not computed".
    const unsigned char zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(FixedString::ComputeHash(zeros, sizeof(zeros)), 1);
}

TEST(FixedStringLayout, StandardKeyIsItsFileImage)
{
    NameKey key("abc");
    key.UpdateHash();
    unsigned char image[96];
    std::memcpy(image, static_cast<const void*>(&key), sizeof(image));
    // Fields are 16-bit, low byte first: length 3, capacity 88, hash 0xB193, then two zero bytes.
    // The text starts at byte 8, so moving or widening a field breaks stored keys.
    const unsigned char header[12] = {3, 0, 88, 0, 0x93, 0xB1, 0, 0, 'a', 'b', 'c', 0};
    EXPECT_EQ(std::memcmp(image, header, sizeof(header)), 0);
    // 8 header bytes plus 88 one-byte characters make 96. The argument is the character width in
    // bytes, which the untyped base does not know by itself.
    EXPECT_EQ(key.ByteSize(1), 96u);

    PathKey wide(u"hi");
    const auto* w = reinterpret_cast<const unsigned char*>(&wide);
    // Length 2 counts characters, not the 4 bytes they take. The bytes 0, 1 are capacity 256, and
    // the hash bytes are zero because UpdateHash was not called here.
    const unsigned char wideHeader[14] = {2, 0, 0, 1, 0, 0, 0, 0, 'h', 0, 'i', 0, 0, 0};
    EXPECT_EQ(std::memcmp(w, wideHeader, sizeof(wideHeader)), 0);
    EXPECT_EQ(static_cast<const void*>(wide.c_str()), static_cast<const void*>(wide.TextBytes()));
}

TEST(FixedStringLayout, KeyReadInPlaceFromUnalignedBytes)
{
    // Keys in files sit at any offset; reading one there must not depend on alignment.
    alignas(4) unsigned char file[1 + 96] = {};
    NameKey source("sprite");
    source.UpdateHash();
    std::memcpy(file + 1, static_cast<const void*>(&source), 96);
    const auto* inPlace = reinterpret_cast<const FixedString*>(file + 1);
    EXPECT_EQ(inPlace->Length(), 6);
    EXPECT_TRUE(source.Equals(*inPlace));
    EXPECT_EQ(inPlace->Compare(1, source), 0);
}

TEST(FixedStringWrite, AssignAppendAndClear)
{
    NameKey key("ab");
    // Caches a hash first; without it the later check for 0 would hold even if Append left the
    // field alone.
    key.UpdateHash();
    EXPECT_TRUE(key.Append("cd"));
    EXPECT_EQ(key.View(), "abcd");
    EXPECT_EQ(key.CachedHash(), 0) << "a write drops the cached hash";
    NameKey tail("ef");
    EXPECT_TRUE(key.Append(tail));
    EXPECT_EQ(key.View(), "abcdef");
    EXPECT_EQ(key.c_str()[6], '\0');
    // The count of 3 decides, not the terminator of the source: "123" must stay out. The new text
    // is also shorter than "abcdef", so the terminator has to move forward.
    EXPECT_TRUE(key.AssignText(1, "xyz123", 3));
    EXPECT_EQ(key.View(), "xyz");
    EXPECT_EQ(key.c_str()[3], '\0');
    key.Clear();
    EXPECT_EQ(key.Length(), 0);
    EXPECT_EQ(key.c_str()[0], '\0');
    EXPECT_EQ(key.Capacity(), 88) << "capacity is never changed by the operations";
    key.Set("x");
    EXPECT_TRUE(key.Assign(1, nullptr)) << "a null text reads as empty";
    EXPECT_TRUE(key.Empty());

    WideTextKey wide(u"ab");
    wide.Append(u"c");
    EXPECT_EQ(wide.View(), u"abc");
    wide.ClearWide();
    EXPECT_TRUE(wide.Empty());
}

// Keys go into cache files whole. Built over memory that held something else, every byte behind
// the text must still come out zero, or a cache differs from build to build.
TEST(FixedStringLayout, BytesBehindTheTextAreZeroWhateverTheMemoryHeld)
{
    struct Case
    {
        const char* what;
        // Builds a key in place at the given address and returns it as the base type, so narrow
        // and wide keys pass through the same loop.
        std::function<FixedString*(void*)> make;
        // Bytes per character; needed to turn the length into a byte offset.
        int width;
    };
    const std::vector<Case> cases = {
        {"empty key", [](void* at) { return new (at) NameKey(); }, 1},
        {"key from a text", [](void* at) { return new (at) NameKey("walk"); }, 1},
        {"key from a view", [](void* at) { return new (at) NameKey(std::string_view("walk_cycle", 4)); }, 1},
        {"copied key", [](void* at) { return new (at) NameKey(NameKey("walk")); }, 1},
        {"wide key", [](void* at) { return new (at) PathKey(u"tex/a"); }, 2},
    };
    for (const Case& c : cases)
    {
        // Sized for the wide key, the largest one built here. Narrow keys fill only the front, and
        // the check stops at the key's own ByteSize.
        alignas(8) unsigned char memory[sizeof(PathKey)];
        // A nonzero pattern makes each byte that a constructor leaves unwritten show up in the
        // count below.
        std::memset(memory, 0xA5, sizeof(memory));
        const FixedString* key = c.make(memory);
        // For "walk" the text ends at 8 + 4 = 12 of 96 bytes, so 84 bytes are examined, the
        // terminator among them. For the wide "tex/a" it ends at 8 + 5 * 2 = 18.
        const std::size_t textEnd = FixedString::kHeaderSize + std::size_t(key->Length()) * c.width;
        const std::size_t size = key->ByteSize(c.width);
        std::size_t dirty = 0;
        for (std::size_t k = textEnd; k < size; ++k)
            dirty += memory[k] != 0 ? 1 : 0;
        EXPECT_EQ(dirty, 0u) << c.what << ": " << dirty << " of " << size - textEnd
                             << " bytes behind the text";
        EXPECT_EQ(key->Spare(), 0) << c.what;
    }
}

TEST(FixedStringWrite, CopyCarriesTheHash)
{
    NameKey a("copied");
    a.UpdateHash();
    NameKey b(a);
    EXPECT_EQ(b.CachedHash(), a.CachedHash());
    // Compares the whole objects, so header, hash, text and the bytes behind it must all match in
    // a copy.
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(a)), 0);
    NameKey c;
    // Assignment goes to a key that already exists, a different path from the copy constructor
    // above, and must carry the hash as well.
    c = a;
    EXPECT_EQ(c.View(), "copied");
    EXPECT_EQ(c.CachedHash(), a.CachedHash());
}

TEST(FixedStringWrite, TooLongTextIsCutAtCapacityAndLogged)
{
    misc::SetDiagnosticsSink(&Collect);
    g_Reports.clear();
    const std::string longText(200, 'x');
    GroupNameKey group(longText.c_str());
    // A capacity of 24 counts the terminator, so 23 of the 200 characters stay and the terminator
    // takes the last place.
    EXPECT_EQ(group.Length(), 23);
    EXPECT_EQ(group.c_str()[23], '\0');
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_NE(g_Reports[0].find("capacity 24"), std::string::npos) << g_Reports[0];

    GroupNameKey almost(std::string(20, 'a').c_str());
    // 20 characters are present and 23 fit, so three of the six b's are kept. Append returns false
    // for a cut but still writes what fits.
    EXPECT_FALSE(almost.Append("bbbbbb"));
    EXPECT_EQ(almost.View(), std::string(20, 'a') + "bbb");
    EXPECT_TRUE(GroupNameKey().Set(std::string(23, 'z').c_str())) << "capacity - 1 characters fit";
    // One report came from the constructor and one from Append. The exact fit of 23 just above
    // must add none.
    EXPECT_EQ(g_Reports.size(), 2u);

    // A damaged key claiming more characters than its capacity is not read past its text.
    NameKey damaged("abc");
    // Length 500 with capacity 88 contradicts itself. Append has to bound the source by its
    // capacity, and 87 characters arrive in the target.
    damaged.SetLengthField(500);
    NameKey target;
    target.Append(damaged);
    EXPECT_EQ(target.Length(), 87);
    misc::SetDiagnosticsSink(nullptr);
}

// Keys are built from texts of every length, from a pointer, a view and their own text (moved
// within the key). Each way gives what the general writer gives: the same bytes up to the
// terminator, length, no hash, and a cut at capacity reported as one.
TEST(FixedStringWrite, TextsOfEveryLengthAreWrittenWholeWhicheverWayTheyCome)
{
    misc::SetDiagnosticsSink(&Collect);
    // Writes the same text through AssignText into a second key and compares both keys and both
    // return values. expectFits is worked out from the length alone, so the two writers cannot
    // agree on a wrong answer about fitting.
    const auto expectAsGeneral = [](const NameKey& key, bool fits, const std::string& text, bool expectFits)
    {
        NameKey general;
        // A stale hash in the destination; the later check for 0 shows that the write reset it.
        general.SetCachedHash(7);
        const bool generalFits = general.AssignText(1, text.data(), text.size());
        EXPECT_EQ(fits, generalFits) << text.size();
        EXPECT_EQ(fits, expectFits) << text.size();
        EXPECT_EQ(key.Length(), general.Length()) << text.size();
        EXPECT_EQ(key.CachedHash(), 0) << text.size();
        // The extra byte takes in the terminator. Bytes behind it are left out, since a write into
        // an existing key may leave old text there.
        EXPECT_EQ(std::memcmp(key.c_str(), general.c_str(), std::size_t(general.Length()) + 1), 0)
            << text.size();
    };
    // The range crosses the capacity of 88: length 87 is the last that fits and 88 the first that
    // is cut.
    for (std::size_t length = 0; length <= 100; ++length)
    {
        std::string text(length, ' ');
        // Yields characters from 'A' to 'z', with neighbours always different, so a character
        // copied to the wrong place is noticed. All are ASCII, so a cut keeps exactly 87 and is
        // not moved back to a character boundary.
        for (std::size_t i = 0; i < length; ++i)
            text[i] = char('A' + (i * 11 + length) % 58);
        const bool fits = length < NameKey::kCapacity;

        NameKey fromPointer;
        fromPointer.SetCachedHash(7);
        expectAsGeneral(fromPointer, fromPointer.Set(text.c_str()), text, fits);
        EXPECT_EQ(NameKey(text.c_str()).View(), fromPointer.View());

        NameKey fromView;
        fromView.SetCachedHash(7);
        expectAsGeneral(fromView, fromView.Set(std::string_view(text)), text, fits);
        EXPECT_EQ(NameKey(std::string_view(text)).View(), fromView.View());

        // A view into a longer text stops at its end, not at the text's terminator.
        const std::string longer = text + "tail";
        NameKey prefix;
        prefix.Set(std::string_view(longer.data(), length));
        EXPECT_EQ(prefix.View(), fromView.View()) << length;

        // The key's own text, from a few characters in: later characters overwrite earlier ones.
        if (length >= 3 && fits)
        {
            NameKey shifted(text.c_str());
            // Source and destination overlap by all but three characters, so the copy must behave
            // like a move. At length 3 the pointer is at the terminator and the result is empty.
            EXPECT_TRUE(shifted.Set(shifted.c_str() + 3));
            EXPECT_EQ(shifted.View(), text.substr(3)) << length;
            NameKey own(text.c_str());
            // Source and destination are the same bytes here; the write must not clear the text
            // before reading it.
            EXPECT_TRUE(own.Set(own.View()));
            EXPECT_EQ(own.View(), text) << length;
        }
    }
    misc::SetDiagnosticsSink(nullptr);
}

// A cut falls on a character boundary: a UTF-8 sequence or a UTF-16 pair that does not fit goes
// whole, so no lone lead byte or high surrogate is left to show as a replacement glyph.
TEST(FixedStringWrite, CutsFallOnCharacterBoundaries)
{
    misc::SetDiagnosticsSink(&Collect);
    struct Case
    {
        const char* label;
        std::string text; // 23 characters fit a group key
        std::string kept;
    };
    // The fillers place a sequence at a chosen distance from the limit of 23: after 22 characters
    // one byte is left, after 21 two, after 20 three.
    const std::string a21(21, 'a');
    const std::string a22(22, 'a');
    const std::string a20(20, 'a');
    // Each text is longer than 23 bytes, so each Set returns false and reports once, even where
    // the last sequence fits. In the final case the lead 0xC3 owns only 0xA9; the 0x80 after it is
    // a stray, so it stays as the 23rd byte.
    const Case cases[] = {
        {"two-byte sequence across the cut", a22 + "\xC3\xA9x", a22},
        {"two-byte sequence just fits", a21 + "\xC3\xA9x", a21 + "\xC3\xA9"},
        {"three-byte sequence, one byte in", a22 + "\xE2\x82\xAC", a22},
        {"three-byte sequence, two bytes in", a21 + "\xE2\x82\xAC", a21},
        {"three-byte sequence just fits", a20 + "\xE2\x82\xACz", a20 + "\xE2\x82\xAC"},
        {"four-byte sequence, three bytes in", a20 + "\xF0\x9F\x98\x80", a20},
        {"ASCII cut anywhere", std::string(30, 'q'), std::string(23, 'q')},
        {"stray continuation bytes are cut where they are", a20 + "\x80\x80\x80\x80\x80",
         a20 + "\x80\x80\x80"},
        {"a lead followed by strays after its sequence", a20 + "\xC3\xA9\x80\x80", a20 + "\xC3\xA9\x80"},
    };
    for (const Case& c : cases)
    {
        g_Reports.clear();
        GroupNameKey key;
        EXPECT_FALSE(key.Set(c.text.c_str())) << c.label;
        EXPECT_EQ(std::string(key.View()), c.kept) << c.label;
        EXPECT_EQ(key.c_str()[key.Length()], '\0') << c.label;
        ASSERT_EQ(g_Reports.size(), 1u) << c.label;
        // Both numbers count bytes. The first case gives 25 and keeps 22, one less than the space
        // allows, because the lead byte goes too.
        EXPECT_NE(g_Reports[0].find("cut at capacity 24 (" + std::to_string(c.text.size()) +
                                    " characters given, " + std::to_string(c.kept.size()) + " kept)"),
                  std::string::npos)
            << g_Reports[0];
    }

    // Appending cuts the appended text the same way.
    GroupNameKey appended(a21.c_str());
    // The first pair fills places 22 and 23 exactly, and the second has no room at all.
    EXPECT_FALSE(appended.Append("\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(std::string(appended.View()), a21 + "\xC3\xA9");

    // Wide keys keep a surrogate pair whole.
    ShortWideKey wide;
    // Twelve units fit. The pair would put its high half in the twelfth place and its low half
    // outside, so 11 units stay.
    const std::u16string pairAtCut = std::u16string(11, u'w') + u"\U0001F600";
    EXPECT_FALSE(wide.Set(pairAtCut));
    EXPECT_EQ(wide.View(), std::u16string(11, u'w'));
    // With one filler less, the pair ends exactly at the twelfth unit and only the "v" is dropped.
    const std::u16string pairFits = std::u16string(10, u'w') + u"\U0001F600" + u"v";
    EXPECT_FALSE(wide.Set(pairFits));
    EXPECT_EQ(wide.View(), std::u16string(10, u'w') + u"\U0001F600");
    // A low surrogate with no high one before it is no pair: cut where it is.
    const std::u16string stray = std::u16string(12, u'w') + u"\xDC00\xDC01";
    EXPECT_FALSE(wide.Set(stray));
    EXPECT_EQ(wide.View(), std::u16string(12, u'w'));
    misc::SetDiagnosticsSink(nullptr);
}

TEST(FixedStringEquals, EqualityRules)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"ab", "abc", false},
        {"", "", true},       {"abc", "ABC", false},
    };
    for (const Case& c : cases)
    {
        NameKey a(c.a);
        NameKey b(c.b);
        EXPECT_EQ(a.Equals(b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(FixedStringEquals, BytesBehindTheTerminatorDoNotMatter)
{
    NameKey a("abcdef");
    NameKey b("abcxyz");
    // The shorter text overwrites only the front: a now holds "abc", a terminator and "ef", while
    // b has "yz" there. The memcmp over 7 bytes confirms that the leftovers really differ before
    // Equals is tried.
    a.AssignText(1, "abc", 3);
    b.AssignText(1, "abc", 3);
    EXPECT_NE(std::memcmp(a.c_str(), b.c_str(), 7), 0);
    EXPECT_TRUE(a.Equals(b));
}

TEST(FixedStringEquals, CachesHashesInBothKeys)
{
    NameKey a("cache me");
    NameKey b("cache me");
    // Confirms that building a key does not compute its hash; otherwise the checks after Equals
    // would prove nothing.
    ASSERT_EQ(a.CachedHash(), 0);
    ASSERT_EQ(b.CachedHash(), 0);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_NE(a.CachedHash(), 0);
    EXPECT_EQ(b.CachedHash(), a.CachedHash());
}

TEST(FixedStringEquals, ConstKeyIsNeverWritten)
{
    // A key in a read-only mapping may carry no hash; comparing with it must not store one there.
    NameKey stored("in pack");
    // Refers to the same object as stored but as const, which makes Equals take the form that may
    // not write. stored can then be inspected for a hash that slipped in.
    const FixedString& readOnly = stored;
    NameKey probe("in pack");
    EXPECT_TRUE(probe.Equals(readOnly));
    EXPECT_EQ(stored.CachedHash(), 0);
    // Same length and one letter apart, so length alone cannot settle the answer.
    NameKey other("in pock");
    EXPECT_FALSE(other.Equals(readOnly));
}

TEST(FixedStringEquals, KeyInReadOnlyMemoryWithoutHash)
{
    // A damaged pack directory may hold a key with hash 0 in a read-only mapping.
    const long page = sysconf(_SC_PAGESIZE);
    void* memory =
        mmap(nullptr, std::size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    NameKey image("textures/a.png");
    // The image is copied before any hash is computed, so the hash field in the page is 0.
    std::memcpy(memory, static_cast<const void*>(&image), sizeof(image));
    // From here on a store into the page faults and ends the process, so an attempt to cache the
    // hash there cannot go unnoticed.
    ASSERT_EQ(mprotect(memory, std::size_t(page), PROT_READ), 0);
    const auto* mapped = static_cast<const FixedString*>(memory);
    NameKey probe("textures/a.png");
    // One side has a hash and the other has none; the missing one must be computed, not compared
    // as 0.
    probe.UpdateHash();
    EXPECT_TRUE(probe.Equals(*mapped));
    EXPECT_EQ(probe.Compare(*mapped), 0);
    EXPECT_FALSE(NameKey("textures/b.png").Equals(*mapped));
    EXPECT_EQ(mapped->CachedHash(), 0);
    munmap(memory, std::size_t(page));
}

TEST(FixedStringEquals, WideKeys)
{
    PathKey a(u"textures/a.png");
    PathKey b(u"textures/a.png");
    PathKey c(u"textures/b.png");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
}

TEST(FixedStringCompare, OrdersByUnsignedUnitsWithPrefixesFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // 0xE9 would be negative as a signed char and sort before 'z', so the expected 1 demands
    // unsigned comparison. Case is not folded: 'a' (97) comes after 'B' (66). Results are exactly
    // -1, 0 or 1, not just a sign.
    const Case cases[] = {
        {"ab", "abc", -1}, {"abc", "ab", 1}, {"abc", "abc", 0}, {"", "a", -1},
        {"\xE9", "z", 1},  {"a", "B", 1},    {"b", "a", 1},     {"Z", "a", -1},
    };
    for (const Case& c : cases)
    {
        NameKey a(c.a);
        NameKey b(c.b);
        EXPECT_EQ(a.Compare(b), c.order) << c.a << " vs " << c.b;
        // Comparing with a bare text must give the same order as comparing with a key built from
        // it.
        EXPECT_EQ(a.CompareText(c.b), c.order) << c.a << " vs text " << c.b;
    }
    PathKey high(u"\u00E9");
    PathKey low(u"z");
    EXPECT_EQ(high.Compare(low), 1);
    PathKey top(u"\uFFFF");
    EXPECT_EQ(top.CompareText(u"\u8000"), 1) << "16-bit units compare unsigned";
}

TEST(FixedStringFind, FindsFromTheStartIndex)
{
    NameKey key("abcabc");
    struct Case
    {
        const char* needle;
        int start;
        int index;
    };
    // The index counts from the beginning of the key, not from start: "bc" from 2 gives 4. From 5
    // only "c" is left, so "bc" is not found. A needle longer than the key must give -1 as well.
    const Case cases[] = {
        {"bc", 0, 1},     {"bc", 2, 4},       {"bc", 5, -1}, {"x", 0, -1},
        {"abcabc", 0, 0}, {"abcabcd", 0, -1}, {"c", 5, 5},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(key.Find(c.needle, c.start), c.index) << c.needle << " from " << c.start;
    }
    PathKey wide(u"a/b/c");
    // Slashes are at 1 and 3. The answer counts 16-bit units; a byte offset would be 6.
    EXPECT_EQ(wide.Find(u"/", 2), 3);
}
} // namespace
} // namespace hx
