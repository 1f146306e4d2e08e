/*
 * Builds small packs on disk, opens them through CGamePack and checks what its lookups return. A
 * path is normalised to forward slashes, tried under the language prefix when that is switched on,
 * and then tried as it stands; a hit points into the mapped file. FindPackEntry and FindPackRange
 * work directly on the sorted directory, and the first also serves as the reference answer for the
 * pack's own lookups. Other tests cover name length limits, missing and damaged packs, reading an
 * entry through a file handle, and the background warm-up. Each pack is written before the object
 * that maps it is constructed.
 */
#include "engine/core/GamePack.h"

#include "tests/engine/core/PackTestSupport.h"
#include "tests/engine/misc/NameLookupCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace hx;
using test::PackFolderTest;

namespace
{
// Entry data is a counted run of bytes inside the mapping, so the size has to be passed on.
std::string Text(const unsigned char* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The file's text from the pack, "<null>" when it is not there.
std::string Get(const CGamePack& pack, const std::string& path)
{
    std::size_t size = 0;
    const unsigned char* data = pack.GetFileData(path, size);
    return data == nullptr ? "<null>" : Text(data, size);
}

// The length counts the whole path including "dir/", so Named(111) is exactly 111 characters, four
// of them the folder.
std::string Named(std::size_t length, char fill = 'n')
{
    std::string name = "dir/";
    name.resize(length, fill);
    return name;
}

class GamePackTest : public PackFolderTest
{
};
} // namespace

TEST_F(GamePackTest, FindsEveryFileInPlace)
{
    test::WritePack("game.pack", {{"images/a.png", "A"}, {"properties/strings.xml", "<s/>"}, {"z", "last"}});
    CGamePack pack("game.pack", "", false);
    ASSERT_TRUE(pack.IsValid());
    for (const auto& [name, text] :
         test::PackFiles{{"images/a.png", "A"}, {"properties/strings.xml", "<s/>"}, {"z", "last"}})
    {
        std::size_t size = 0;
        const unsigned char* data = pack.GetFileData(name, size);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(Text(data, size), text);
        // The pointer lies inside the pack's own mapping: the data is not copied, and it is valid
        // only as long as the pack object lives.
        EXPECT_TRUE(pack.ContainsPointer(data));
        EXPECT_TRUE(pack.HasFile(name));
    }
    std::size_t size = 0;
    EXPECT_NE(pack.GetFileData("images\\a.png", size), nullptr) << "a backslash separates too";
    // Unlike loose files, pack entries are not matched ignoring case; only the separators are
    // forgiving.
    EXPECT_EQ(pack.GetFileData("Images/a.png", size), nullptr) << "pack names match exactly";
    EXPECT_EQ(pack.GetFileData("images/a.pn", size), nullptr);
    EXPECT_EQ(pack.GetFileData("", size), nullptr);
    // A failed location search answers -1, since 0 or more would be read as an offset.
    EXPECT_EQ(pack.FindFileLocation("nothing", size), -1);
    EXPECT_FALSE(pack.ContainsPointer(&size));
}

TEST_F(GamePackTest, FindsEachEntryOfLargerDirectories)
{
    // Every directory size from 1 to 40, so each branch of the binary search is walked.
    for (int count = 1; count <= 40; ++count)
    {
        // Names step by seven, f1000, f1007, f1014 and so on, which leaves gaps for the misses
        // tested below. Each round rewrites the same file, after the previous round's pack has
        // gone out of scope.
        test::PackFiles files;
        for (int i = 0; i < count; ++i)
            files.push_back({std::string("f") + std::to_string(1000 + i * 7), std::to_string(i)});
        test::WritePack("many.pack", files);
        CGamePack pack("many.pack", "", false);
        ASSERT_TRUE(pack.IsValid());
        for (const auto& [name, text] : files)
        {
            std::size_t size = 0;
            const unsigned char* data = pack.GetFileData(name, size);
            ASSERT_NE(data, nullptr) << name << " of " << count;
            EXPECT_EQ(Text(data, size), text);
        }
        std::size_t size = 0;
        // One miss before the first entry, one just after it, which lies between two entries once
        // there are two or more, and one past the last.
        EXPECT_EQ(pack.GetFileData("f0999", size), nullptr);
        EXPECT_EQ(pack.GetFileData("f1001", size), nullptr);
        EXPECT_EQ(pack.GetFileData("f9999", size), nullptr);
    }
}

TEST_F(GamePackTest, ThePathLengthLimitIsTheNameKey)
{
    const std::string longest = Named(111);
    // Two names close to the limit, so that the longest one is found by comparison and not for
    // being the sole entry.
    test::WritePack("game.pack", {{longest, "fits"}, {Named(110, 'm'), "also"}});
    CGamePack pack("game.pack", "", false);
    ASSERT_TRUE(pack.IsValid());
    std::size_t size = 0;
    EXPECT_NE(pack.GetFileData(longest, size), nullptr) << "111 characters are found";
    EXPECT_EQ(pack.GetFileData(longest + "x", size), nullptr) << "112 characters are never found";
    // A path far beyond the limit simply counts as not found.
    EXPECT_EQ(pack.GetFileData(std::string(5000, 'q'), size), nullptr);
}

TEST_F(GamePackTest, TheLanguageVersionWinsInsideOnePack)
{
    test::WritePack("game.pack", {{"!langs/ru/text.xml", "ru"}, {"text.xml", "plain"}, {"other.xml", "o"}});
    // The last argument switches the language versions on. The pack opened with false further down
    // is given "ru" as well and still answers with the plain file.
    CGamePack pack("game.pack", "ru", true);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(Get(pack, "text.xml"), "ru");
    EXPECT_TRUE(pack.HasLanguageVersion("text.xml"));
    EXPECT_FALSE(pack.HasLanguageVersion("other.xml"));
    // Without a language version the lookup falls through to the plain entry.
    EXPECT_EQ(Get(pack, "other.xml"), "o");
    EXPECT_NE(LogText().find("[gamepack][1]: User preferred language: ru"), std::string::npos);

    // The pack holds nothing under "!langs/de/", so German users get the plain text.
    CGamePack german("game.pack", "de", true);
    EXPECT_EQ(Get(german, "text.xml"), "plain");
    CGamePack unknown("game.pack", "ru", false);
    EXPECT_EQ(Get(unknown, "text.xml"), "plain");
    EXPECT_FALSE(unknown.HasLanguageVersion("text.xml"));
}

TEST_F(GamePackTest, ComposedLanguagePathsMustLeaveRoomForTheTerminator)
{
    // "!langs/ru/" is 10 bytes: a plain path of 100 composes to 110 and is looked up, 101 to 111 is not.
    const std::string looked = Named(100);
    // The composed name has 10 + 101 = 111 characters, which the directory holds and a direct
    // lookup would find. The composed lookup stops one character earlier, so this path quietly
    // gets its plain version.
    const std::string skipped = Named(101);
    test::WritePack("game.pack", {{"!langs/ru/" + looked, "ru"},
                                  {"!langs/ru/" + skipped, "ru"},
                                  {looked, "plain"},
                                  {skipped, "plain"}});
    CGamePack pack("game.pack", "ru", true);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(Get(pack, looked), "ru");
    EXPECT_EQ(Get(pack, skipped), "plain");
}

TEST_F(GamePackTest, LanguageRangeIsTheNamesUnderThePrefixOnly)
{
    // Names holding "!langs/ru/" further in sort elsewhere and must not be taken for the range.
    test::WritePack("game.pack", {{"!langs/de/a", "de"},
                                  {"!langs/ru/a", "ru a"},
                                  {"!langs/ru/b", "ru b"},
                                  {"!langs/rux/a", "rux"},
                                  {"a", "plain"},
                                  {"x/!langs/ru/a", "odd"}});
    CGamePack pack("game.pack", "ru", true);
    ASSERT_TRUE(pack.IsValid());
    std::vector<std::string> seen;
    const PackEntry* first = nullptr;
    const PackEntry* end = nullptr;
    // The search wants the start of the pack, which is reached by stepping back over the header
    // from the first entry. The callback is handed the caller's argument together with each name
    // in the range, in directory order.
    const std::size_t count = FindPackRange(
        reinterpret_cast<const unsigned char*>(pack.EntriesBegin()) - kPackHeaderSize, "!langs/ru/",
        [](void* argument, const char* name)
        { static_cast<std::vector<std::string>*>(argument)->push_back(name); },
        &seen, first, end);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"!langs/ru/a", "!langs/ru/b"}));
    // The range is half open: end points one past the last match, so the difference equals the
    // returned count.
    EXPECT_EQ(end - first, 2);
    // The callback may be null when only the range is wanted. An empty result returns 0 and resets
    // first, which still pointed at the Russian entries from the call before.
    EXPECT_EQ(FindPackRange(reinterpret_cast<const unsigned char*>(pack.EntriesBegin()) - kPackHeaderSize,
                            "!langs/fr/", nullptr, nullptr, first, end),
              0u);
    EXPECT_EQ(first, nullptr);
    // The plain "a" has a Russian version; the entry under "x/" must not be mistaken for it.
    EXPECT_EQ(Get(pack, "a"), "ru a");
}

TEST_F(GamePackTest, MissingPackIsInvalidWithoutALogLine)
{
    // A pack that is not there may be normal, so it must not be logged as invalid, and lookups on
    // the object still answer with null.
    CGamePack pack("nowhere.pack", "", false);
    EXPECT_FALSE(pack.IsValid());
    EXPECT_EQ(LogText().find("invalid"), std::string::npos);
    std::size_t size = 0;
    EXPECT_EQ(pack.GetFileData("a", size), nullptr);
    EXPECT_EQ(pack.EntriesBegin(), nullptr);
}

TEST_F(GamePackTest, DamagedPackIsInvalidWithTheLogLine)
{
    std::vector<unsigned char> bytes = test::BuildPack({{"a", "1"}, {"b", "2"}});
    // Only the stored total changes while the file keeps its length, so comparing the two has to
    // reject the pack.
    bytes[8] = static_cast<unsigned char>(bytes[8] - 1); // total one byte short
    test::WriteBytes("level.pack", bytes);
    CGamePack pack("level.pack", "", false);
    EXPECT_FALSE(pack.IsValid());
    EXPECT_NE(LogText().find(
                  "[gamepack][3]: level.pack is invalid: stored total size differs from the file size\n"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find("game.pack"), std::string::npos) << "named by its own file only";
    std::size_t size = 0;
    // Lookups in a rejected pack find nothing, although the entry "a" itself was left intact.
    EXPECT_EQ(pack.GetFileData("a", size), nullptr);
    EXPECT_FALSE(pack.HasFile("a"));
}

TEST_F(GamePackTest, OpenFileGivesThePackFileAndTheEntry)
{
    test::WritePack("game.pack", {{"video/intro.webm", "0123456789"}});
    CGamePack pack("game.pack", "", false);
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    // Gives a file handle on the pack itself, not on a separate file. The caller seeks to the
    // offset, reads no more than size bytes, because other data may follow, and closes the handle.
    std::FILE* file = pack.OpenFile("video/intro.webm", offset, size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 10u);
    char buffer[10];
    ASSERT_EQ(std::fseek(file, static_cast<long>(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(buffer, 1, 10, file), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    std::fclose(file);
    EXPECT_EQ(pack.OpenFile("video/none.webm", offset, size), nullptr);
}

TEST_F(GamePackTest, FindPackEntrySearchesTheGivenRangeOnly)
{
    test::WritePack("game.pack", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    CGamePack pack("game.pack", "", false);
    const PackEntry* begin = pack.EntriesBegin();
    // Ranges are half open, so begin + 3 takes in all three entries, and in the next check begin +
    // 2 leaves "c" out although it is in the pack.
    EXPECT_EQ(FindPackEntry("b", begin, begin + 3), begin + 1);
    EXPECT_EQ(FindPackEntry("c", begin, begin + 2), nullptr);
    EXPECT_EQ(FindPackEntry("a", begin, begin), nullptr) << "an empty range holds nothing";
    // A range need not start at the first entry of the pack; one holding a single entry works as
    // well.
    EXPECT_EQ(FindPackEntry("c", begin + 2, begin + 3), begin + 2);
}

TEST_F(GamePackTest, LookupsAnswerAsTheDirectorySearch)
{
    // The contents are the index as text, so an answer from the wrong entry would show.
    const std::vector<std::string> names = test::HardLookupNames(400, 8);
    test::PackFiles files;
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back({names[i], std::to_string(i)});
    // Language versions of every fifth name, and one that exists only as a language version.
    for (std::size_t i = 0; i < names.size(); i += 5)
        files.push_back({"!langs/ru/" + names[i], "ru" + std::to_string(i)});
    // Found as "only/ru.txt" with the language on and missing with it off, as there is no plain
    // entry to fall back to.
    files.push_back({"!langs/ru/only/ru.txt", "only"});
    test::WritePack("game.pack", files);
    std::vector<std::string> probes = names;
    for (const std::string& miss : test::MissingLookupNames(names))
        probes.push_back(miss);
    probes.push_back("only/ru.txt");
    // Asks for a language entry by its full name. With the language on, the prefix would be
    // doubled and match nothing, so the plain step has to find it.
    probes.push_back("!langs/ru/" + names[5]);

    for (bool language : {false, true})
    {
        CGamePack pack("game.pack", "ru", language);
        ASSERT_TRUE(pack.IsValid());
        for (const std::string& path : probes)
        {
            // Works out the right answer by searching the directory directly in the order the pack
            // must follow: the language version first, then the plain name. Both searches run over
            // the whole directory, so they share no shortcut with the lookup under test.
            const PackEntry* expected = nullptr;
            if (language)
                expected = FindPackEntry("!langs/ru/" + path, pack.EntriesBegin(), pack.EntriesEnd());
            if (expected == nullptr)
                expected = FindPackEntry(path, pack.EntriesBegin(), pack.EntriesEnd());
            std::size_t size = 0;
            const std::int64_t at = pack.FindFileLocation(path, size);
            if (expected == nullptr)
            {
                EXPECT_EQ(at, -1) << path;
                continue;
            }
            // Comparing offsets tells the language entry from the plain one, which comparing names
            // alone would not.
            EXPECT_EQ(at, std::int64_t(expected->offset)) << path << " language " << language;
            EXPECT_EQ(size, expected->size) << path;
        }
        // Separators are read as "/" on the way in.
        EXPECT_EQ(Get(pack, "scene_0\\layer_0"), language ? "ru0" : "0");
    }
}

TEST_F(GamePackTest, SeparatorsAtAnyPlaceAndLengthAreTurnedAndCaseStaysExact)
{
    // Paths of every length the directory holds, each with separators at the front, the middle
    // and the end, so the scan for "\\" meets them in every word of every band.
    test::PackFiles files;
    std::vector<std::string> names;
    // Starts at three, the shortest length for which all three positions lie inside the name.
    // There they coincide and give "p/p"; at length four they give "p//p".
    for (std::size_t length = 3; length <= kPackMaxNameLength; ++length)
    {
        std::string name(length, 'p');
        for (std::size_t at : {std::size_t(1), length / 2, length - 2})
            name[at] = '/';
        names.push_back(name);
        // Each length occurs once and is stored as the contents, so the text returned proves which
        // entry was hit.
        files.push_back({name, std::to_string(length)});
    }
    // A byte that differs from "\\" in its high bit only is a name byte like any other.
    const std::string twin = std::string("tw") + char(0xDC) + "in/of/the/separator/byte.txt";
    // Replacing the separator by testing only the low seven bits of a byte would turn this name
    // into another one and lose it.
    files.push_back({twin, "twin"});
    test::WritePack("game.pack", files);
    CGamePack pack("game.pack", "", false);
    ASSERT_TRUE(pack.IsValid());
    for (const std::string& name : names)
    {
        std::string turned = name;
        for (char& c : turned)
            c = c == '/' ? '\\' : c;
        EXPECT_EQ(Get(pack, name), std::to_string(name.size())) << name;
        EXPECT_EQ(Get(pack, turned), std::to_string(name.size())) << turned;
        // Pack names match exactly: another letter case is another name.
        std::string upper = name;
        // Position 0 holds a letter in each of these names, as separators start at position 1, so
        // this changes nothing but the case.
        upper[0] = 'P';
        EXPECT_EQ(Get(pack, upper), "<null>") << upper;
        EXPECT_EQ(FindPackEntry(upper, pack.EntriesBegin(), pack.EntriesEnd()), nullptr);
    }
    EXPECT_EQ(Get(pack, twin), "twin");
    std::string twinTurned = twin;
    // A real backslash at the place of the look-alike byte is turned into a slash, and no entry
    // has that name.
    twinTurned[2] = '\\';
    EXPECT_EQ(Get(pack, twinTurned), "<null>");
}

// The warm-up thread reads the mapping: unmounting must wait for it instead of pulling the pages
// from under it.
TEST_F(GamePackTest, WarmUpNeverOutlivesItsPack)
{
    test::PackFiles files;
    // 64 entries of 64 KiB make 4 MiB, which gives the warm-up thread enough to read that it may
    // well be busy when the pack is destroyed.
    for (int i = 0; i < 64; ++i)
        files.push_back({"blob" + std::to_string(100 + i), std::string(64 * 1024, char('a' + i % 26))});
    test::WritePack("big.pack", files);
    // Held by pointer so that the pack can be destroyed at a chosen moment, right after the
    // warm-up starts.
    auto pack = std::make_unique<CGamePack>("big.pack", "", false);
    ASSERT_TRUE(pack->IsValid());
    pack->StartWarmUp();
    // Destroying the pack unmaps the file, so it has to come back only after the thread has
    // finished reading.
    pack.reset();
    CGamePack again("big.pack", "", false);
    again.StartWarmUp(); // refused: one warm-up per process
    std::size_t size = 0;
    // A refused warm-up leaves the pack fully usable; blob150 is the entry for i = 50.
    EXPECT_NE(again.GetFileData("blob150", size), nullptr);
}
