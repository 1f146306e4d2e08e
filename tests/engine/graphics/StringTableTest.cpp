/*
 * Checks how the string table picks a source, validates it and looks texts up. Load() turns first
 * to the bindump image, then to the UTF-16 image and last to the XML, while a damaged first image
 * sends it straight to the XML. The tests write these files below the working directory, load a
 * fresh table and compare the texts it returns. MakeImage() spells out the binary format byte by
 * byte, so the table's builder and its loader are both measured against it.
 */
#include "engine/graphics/StringTable.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/graphics/LocalizedText.h"
#include "engine/platform/dialog/Dialog.h"
#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace hx
{
namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// An image laid out by hand, independent of the table's own builder.
Bytes MakeImage(std::uint32_t magic, const std::vector<std::pair<std::int32_t, WString>>& entries)
{
    // The layout is a magic, an entry count, an id and offset pair per entry, then the texts as
    // little-endian UTF-16 with a two-byte terminator each. Entries are written in the order
    // given, so a valid image needs them passed in ascending signed id.
    Bytes out;
    auto u32 = [&out](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    u32(magic);
    u32(static_cast<std::uint32_t>(entries.size()));
    // Offsets count from the start of the image, so the first text follows the 8-byte header and 8
    // bytes per entry. With two entries it starts at 24, and a one-letter text puts the next one
    // at 28.
    std::uint32_t offset = 8 + 8 * static_cast<std::uint32_t>(entries.size());
    for (const auto& [id, text] : entries)
    {
        u32(static_cast<std::uint32_t>(id));
        u32(offset);
        offset += static_cast<std::uint32_t>(text.size() + 1) * 2;
    }
    for (const auto& entry : entries)
    {
        for (const WChar unit : entry.second)
        {
            out.push_back(static_cast<unsigned char>(unit & 0xFF));
            out.push_back(static_cast<unsigned char>(unit >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

class StringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leftover files would change which source Load() picks, so each test starts from an empty
        // directory.
        fs::remove_all("properties");
        fs::create_directories("properties");
        platform::ForceDialogHeadless(true);
        // Taking the dialogs empties the list, so a box left by an earlier test is not counted in
        // this one.
        platform::TakeShownDialogs();
        ASSERT_TRUE(CLog::Instance().Open(u"strings_test.hxlog"));
    }
    void TearDown() override
    {
        CLog::Instance().Close();
        fs::remove_all("properties");
    }
    static void Write(const char* path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static void Write(const char* path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string LogText()
    {
        // The log is still open for writing here, so it is flushed before the file is read through
        // a second handle.
        CLog::Instance().Flush();
        std::ifstream in("strings_test.hxlog", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Copies the text at once, because the pointer returned for a missing id is overwritten by the
    // next miss.
    static WString Get(const CStringTable& table, int id) { return table.GetString(id); }
};

// Seven of the eight elements carry an id. Together they cover another element name, an upper-case
// attribute name, negative ids, UTF-8 and an entity, a duplicate id, an empty element and both
// kinds of line break.
const char* const kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<strings>\r\n"
                         "  <string id=\"7\">Hello</string>\r\n"
                         "  <s ID=\"-3\">Gr\xC3\xBC\xC3\x9F &amp; \xE2\x82\xAC</s>\r\n"
                         "  <string id=\"2\">first</string>\r\n"
                         "  <string id=\"2\">second</string>\r\n"
                         "  <string id=\"-1\">minus one</string>\r\n"
                         "  <string id=\"9\"/>\r\n"
                         "  <string id=\"20\">two\r\nlines\r</string>\r\n"
                         "  <string other=\"1\">no id</string>\r\n"
                         "</strings>\r\n";

TEST_F(StringTableTest, BuildsFromXmlWhenNoCacheExists)
{
    Write(CStringTable::kXmlPath, kXml);
    CStringTable table;
    table.Load();
    EXPECT_EQ(table.GetCount(), 7u);
    // A CR LF pair becomes one LF, but a CR on its own is kept.
    EXPECT_EQ(Get(table, 20), u"two\nlines\r");
    EXPECT_EQ(Get(table, 7), u"Hello");
    EXPECT_EQ(Get(table, -3), u"Gr\u00fc\u00df & \u20AC");
    EXPECT_EQ(Get(table, 2), u"first"); // duplicates keep file order, the first is found
    EXPECT_EQ(Get(table, -1), u"minus one");
    EXPECT_EQ(Get(table, 9), u"");
    EXPECT_EQ(Get(table, 5), u"! string 5 is not found !");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(StringTableTest, LookupsAnswerAsTheBinarySearchOverTheCache)
{
    // Signed order with runs of duplicates, the extremes, and gaps for misses.
    std::vector<std::pair<std::int32_t, WString>> entries;
    entries.push_back({std::numeric_limits<std::int32_t>::min(), u"lowest"});
    // After each multiple of 7 the next two ids are left out, so 0 is followed by 3 and a search
    // for 1 or 2 misses. Multiples of 11 that are reached get three copies, 0 among them.
    for (std::int32_t id = -40; id < 3000; id += (id % 7 == 0 ? 3 : 1))
    {
        const int copies = id % 11 == 0 ? 3 : 1;
        for (int c = 0; c < copies; ++c)
            entries.push_back({id, u"text"});
    }
    entries.push_back({std::numeric_limits<std::int32_t>::max(), u"highest"});
    Write(CStringTable::kBindumpPath, MakeImage(CStringTable::kBindumpMagic, entries));
    CStringTable table;
    table.Load();
    ASSERT_EQ(table.GetCount(), entries.size());
    std::vector<std::int32_t> probes = {std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max(), -1000, 5000, 256, -256};
    for (std::int32_t id = -60; id < 3020; ++id)
        probes.push_back(id);
    // Both lookups must give the same index for a hit, down to the same copy within a run of
    // duplicates, and the same answer for a miss.
    for (const std::int32_t id : probes)
        EXPECT_EQ(table.FindEntry(id), table.SearchEntry(id)) << id;
    EXPECT_EQ(Get(table, std::numeric_limits<std::int32_t>::max()), u"highest");
    EXPECT_EQ(Get(table, -1000), u"! string -1000 is not found !");
    // Three entries of id 0: the first of them, right behind the one of id -1.
    ASSERT_GE(table.FindEntry(0), 1);
    EXPECT_EQ(table.SearchEntry(-1), table.FindEntry(0) - 1);
}

TEST_F(StringTableTest, XmlImageHasTheExactLayout)
{
    const std::string xml = "<?xml?><t><a id=\"5\">b</a><a id=\"-2\">xy</a><a id=\"5\">c</a></t>";
    Bytes image;
    ASSERT_TRUE(CStringTable::BuildImageFromXml(xml.data(), xml.size(), image));
    // The entries are sorted by signed id, which puts -2 before 5; compared as unsigned it would
    // come last. Equal ids keep their file order, so "b" stays ahead of "c".
    EXPECT_EQ(image, MakeImage(CStringTable::kUtf16Magic, {{-2, u"xy"}, {5, u"b"}, {5, u"c"}}));
    EXPECT_TRUE(CStringTable::IsValidImage(image.data(), image.size(), CStringTable::kUtf16Magic));
    EXPECT_FALSE(CStringTable::IsValidImage(image.data(), image.size(), CStringTable::kBindumpMagic));
}

TEST_F(StringTableTest, UsesEachPrebuiltCacheInTurn)
{
    Write(CStringTable::kXmlPath, kXml);
    Write(CStringTable::kUtf16Path, MakeImage(CStringTable::kUtf16Magic, {{1, u"from utf16"}}));
    CStringTable second;
    second.Load();
    EXPECT_EQ(Get(second, 1), u"from utf16");
    // Id 7 exists only in the XML: sources are not merged, the first usable one supplies the whole
    // table.
    EXPECT_EQ(Get(second, 7), u"! string 7 is not found !");

    Write(CStringTable::kBindumpPath,
          MakeImage(CStringTable::kBindumpMagic,
                    {{-20, u"neg"}, {0, u"zero"}, {1, u"from bindump"}, {300, u"x"}}));
    CStringTable first;
    first.Load();
    EXPECT_EQ(Get(first, 1), u"from bindump");
    EXPECT_EQ(Get(first, -20), u"neg");
    EXPECT_EQ(Get(first, 300), u"x");
    EXPECT_EQ(Get(first, 0), u"zero");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(StringTableTest, DamagedCacheShowsTheBoxAndFallsBackToXml)
{
    const Bytes good = MakeImage(CStringTable::kBindumpMagic, {{1, u"a"}, {2, u"b"}});
    // Overwrites one little-endian field in a copy of the good image, which has its count at 4,
    // the first id at 8, the first offset at 12, the texts at 24 and 28, and a length of 32.
    auto withU32 = [&good](std::size_t at, std::uint32_t value)
    {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    Bytes unterminated = good;
    unterminated.resize(good.size() - 1);
    // A count of 1000 needs 8008 bytes where there are 32, and 0xFFFFFFFF times 8 plus 8 wraps to
    // 0 in 32 bits, so a size check done in 32 bits would let it through. Offset 8 points into the
    // entry list, 25 splits a UTF-16 unit, and id 9 ahead of id 2 breaks the order a binary search
    // needs.
    const std::pair<const char*, Bytes> cases[] = {
        {"other magic", MakeImage(CStringTable::kUtf16Magic, {{1, u"a"}})},
        {"header cut", Bytes(good.begin(), good.begin() + 6)},
        {"count too large", withU32(4, 1000)},
        {"count overflowing", withU32(4, 0xFFFFFFFF)},
        {"offset past the end", withU32(12, 5000)},
        {"offset into the entries", withU32(12, 8)},
        {"odd offset", withU32(12, 25)},
        {"ids out of order", withU32(8, 9)},
        {"last text unterminated", unterminated},
    };
    // Id 7 reads "Hello" from the XML and "utf16" from the second image, so one lookup tells which
    // source was used.
    Write(CStringTable::kXmlPath, kXml);
    // A valid second cache is not tried after a damaged first one.
    Write(CStringTable::kUtf16Path, MakeImage(CStringTable::kUtf16Magic, {{7, u"utf16"}}));
    for (const auto& [what, bytes] : cases)
    {
        Write(CStringTable::kBindumpPath, bytes);
        CStringTable table;
        table.Load();
        EXPECT_EQ(Get(table, 7), u"Hello") << what;
        const auto shown = platform::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u) << what;
        EXPECT_EQ(shown[0].caption, "Error");
        EXPECT_EQ(shown[0].text, "strings.bindump is corrupted or contains wrong encoding.");
    }
    // An empty file cannot be mapped: it counts as missing, so the second cache is used.
    Write(CStringTable::kBindumpPath, Bytes{});
    CStringTable table;
    table.Load();
    EXPECT_EQ(Get(table, 7), u"utf16");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(StringTableTest, NothingUsableLeavesTheTableEmpty)
{
    CStringTable none;
    none.Load();
    EXPECT_EQ(Get(none, 0), u"! string 0 is not found !");

    // The text ends inside an element, so the XML is rejected as a whole rather than yielding the
    // part read so far.
    Write(CStringTable::kXmlPath, "<?xml?><strings><string id=\"1\">cut");
    CStringTable broken;
    broken.Load();
    EXPECT_EQ(broken.GetCount(), 0u);
    const std::string log = LogText();
    const std::string line = "[StringTable][3]: Failed to load StringTable data";
    int times = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++times;
    EXPECT_EQ(times, 2) << log;
}

TEST_F(StringTableTest, ReadsThroughMountedPacks)
{
    // A loose file loses against the pack's copy.
    Write(CStringTable::kBindumpPath, MakeImage(CStringTable::kBindumpMagic, {{1, u"loose"}}));
    tools::CPackWriter writer;
    const Bytes image = MakeImage(CStringTable::kBindumpMagic, {{1, u"packed"}, {2, u"two"}});
    ASSERT_TRUE(writer.AddFile("properties/strings.bindump", image));
    ASSERT_TRUE(writer.WriteTo("strings_test.pack"));
    CPackFileSystem& files = CPackFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("strings_test.pack"));
    {
        // The inner scope ends the table before its pack is unmounted and the pack file removed.
        CStringTable table;
        table.Load();
        EXPECT_EQ(Get(table, 1), u"packed");
        EXPECT_EQ(Get(table, 2), u"two");
    }
    // The pack file system is shared by the process, so a pack left mounted would override the
    // files of later tests.
    files.UnmountPack("strings_test.pack");
    fs::remove("strings_test.pack");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(StringTableTest, MissTextIsSharedAndOverwritten)
{
    CStringTable table;
    const WChar* first = table.GetString(5);
    const WChar* second = table.GetString(-12);
    // Both misses return the same pointer, so a caller that wants to keep a miss text must copy it
    // before the next lookup.
    EXPECT_EQ(first, second);
    EXPECT_EQ(WString(first), u"! string -12 is not found !");
}

TEST_F(StringTableTest, ExpandsReferences)
{
    Write(CStringTable::kBindumpPath,
          MakeImage(CStringTable::kBindumpMagic,
                    {{0, u"[zero]"}, {1, u"[one]"}, {3, u"[three]"}, {12, u"[$1 twelve]"}, {34, u"[34]"}}));
    CStringTable table;
    table.Load();
    // Two dollars make one, and a single dollar takes as many digits as follow, so "$12" is id 12
    // and not id 1 with a "2" behind it. No digits mean id 0. A number too large for 32 bits is
    // held at 2147483647, and an inserted text is not scanned again, which the "$1" inside text 12
    // shows.
    const std::pair<WString, WString> cases[] = {
        {u"Score: $$5", u"Score: $5"},
        {u"$3abc", u"[three]abc"},
        {u"$", u"[zero]"},
        {u"$$$1", u"$[one]"},
        {u"$12", u"[$1 twelve]"}, // not expanded again
        {u"$12$34", u"[$1 twelve][34]"},
        {u"$x", u"[zero]x"},
        {u"a $3 b", u"a [three] b"},
        {u"$7", u"! string 7 is not found !"},
        {u"$99999999999999", u"! string 2147483647 is not found !"},
        {u"", u""},
        {u"no refs", u"no refs"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(table.ExpandReferences(in), out) << std::string(in.begin(), in.end());
    EXPECT_EQ(table.ExpandReferencesNarrow("\xE2\x82\xAC$3"), u"\u20AC[three]");
}

TEST_F(StringTableTest, LocalizedTextKeepsSourceAndExpandedForm)
{
    Write(CStringTable::kXmlPath, kXml);
    // CLocalizedText is given no table, so the shared instance has to be loaded first.
    CStringTable::Instance().Load();
    CLocalizedText text;
    EXPECT_EQ(text.GetText(), u"");
    text.ConstructFromString(u"<$7>");
    EXPECT_EQ(text.GetText(), u"<Hello>");
    EXPECT_EQ(text.GetSource(), u"<$7>");
    text.SetText(u"$2 $$");
    EXPECT_EQ(text.GetText(), u"first $");
    CLocalizedText copy = text;
    EXPECT_EQ(copy.GetText(), u"first $");
}
} // namespace
} // namespace hx
