/*
 * Checks how particle descriptions travel from XML text to a sorted binary image and back out
 * through name lookup. The tests either parse a string and inspect the descriptions or the image
 * bytes built from them, or write sources below the relative folder properties and load the
 * singleton library from there. Loading prefers the cache particles.bindump, then particle.xml,
 * then the XML files in the particles folder. The fixture clears that folder, the library and the
 * recorded dialogs around each test, since all three outlive a single test.
 */
#include "engine/misc/anim/ParticleLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/dialog/Dialog.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/NameLookupCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hx::misc::anim
{
namespace
{
namespace fs = std::filesystem;

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // Most tests start with no properties folder, so the parents have to exist before the stream
    // can create the file.
    fs::create_directories(path.parent_path());
    // Binary mode keeps cache images byte for byte; text mode on Windows would expand each 0x0A
    // byte and shift the records after it.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    // Building the string from an iterator range keeps zero bytes, which a C string conversion
    // would stop at.
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Reads a T from raw image bytes. The copy avoids alignment and aliasing trouble that a pointer
// cast would bring. T must be trivially copyable, and offset plus its size must stay inside the
// image, as nothing here checks it.
template <typename T> T At(const std::vector<unsigned char>& image, std::size_t offset)
{
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// Parses body behind the standard XML header and returns whatever descriptions were collected,
// even when ParseXml reports failure. Pass whole to learn whether the document was read to its
// end.
std::vector<ParticleDescription> Parse(const std::string& body, bool* whole = nullptr)
{
    const std::string text = kHeader + body;
    std::vector<ParticleDescription> out;
    const bool read = CParticleLibrary::ParseXml(text.data(), text.size(), "test.xml", out);
    if (whole != nullptr)
        *whole = read;
    return out;
}

class ParticleLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::ForceDialogHeadless(true);
        // Taking the dialogs also empties the list, so one left by an earlier test cannot be
        // counted in this one.
        platform::TakeShownDialogs();
        fs::remove_all("properties");
    }
    void TearDown() override
    {
        // The library is a singleton, so records loaded here would otherwise still be present when
        // the next test begins.
        CParticleLibrary::Instance().Release();
        fs::remove_all("properties");
        platform::TakeShownDialogs();
    }
};

// Pins the binary layout: an 8-byte header, then 384 bytes per record. Cache files hold these
// exact bytes, so moving a field makes this test fail. Nearly every attribute has a distinct
// value, which exposes two swapped fields.
TEST_F(ParticleLibraryTest, EveryAttributeLandsAtItsOffsetInTheRecord)
{
    const auto parsed = Parse(
        "<particles><particle id=\"spark\" pos=\"1.5 -2\" direction=\"0.25\" spread=\"0.5\" "
        "start_speed_max=\"10\" start_speed_min=\"5\" rad_acc_max=\"3\" rad_acc_min=\"-3\" "
        "tang_acc_max=\"4\" "
        "tang_acc_min=\"-4\" grav_max=\"9\" grav_min=\"8\" wind_max=\"7\" wind_min=\"6\" "
        "life_time_max=\"2000\" "
        "life_time_min=\"1000\" max_life_particles=\"77\" emission=\"30\" system_life_time=\"5000\" "
        "flags=\"33556992\" wind_direction=\"1.25\" emiter_type=\"1\" emiter_size=\"40 20\" "
        "emiter_angle=\"0.75\" "
        "spin=\"1 2 3 4 5\" size=\"0.5 1 1.5 0.25 0.125\" start_color=\"-16777216\" mid_color=\"305419896\" "
        "end_color=\"16777215\" var_color=\"-1\" base_var_color=\"0\" tex_id=\"dot\" "
        "unknown=\"x\"/></particles>");
    ASSERT_EQ(parsed.size(), 1u);
    const std::vector<unsigned char> image = CParticleLibrary::BuildImage(parsed);
    ASSERT_EQ(image.size(), 8u + 384u);
    // Stored little-endian this is the bytes 50 41 52 01: three fixed bytes, then the format
    // version 1 in the last one.
    EXPECT_EQ(At<std::uint32_t>(image, 0), 0x01524150u);
    // The second header word is the record count.
    EXPECT_EQ(At<std::uint32_t>(image, 4), 1u);
    const std::size_t r = 8;
    EXPECT_EQ(At<std::uint16_t>(image, r + 0), 5u); // name length
    // Size of the name's character buffer, terminator included. With the 8 bytes before it the
    // name takes 96 bytes, which is why the first float sits at offset 96.
    EXPECT_EQ(At<std::uint16_t>(image, r + 2), 88u);
    EXPECT_EQ(At<std::uint16_t>(image, r + 4), FixedString::ComputeHash("spark", 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + r + 8)), "spark");
    // Offsets are relative to the record. The gaps at 160, 176 and 184 are integers checked below,
    // and 168 has no attribute in the XML, so it shows its default of 0.0001.
    const struct
    {
        std::size_t offset;
        float value;
    } floats[] = {{96, 1.5f},  {100, -2.0f}, {104, 0.25f},  {108, 0.5f}, {112, 10},    {116, 5},
                  {120, 3},    {124, -3},    {128, 4},      {132, -4},   {136, 9},     {140, 8},
                  {144, 7},    {148, 6},     {152, 2000},   {156, 1000}, {164, 30},    {168, 0.0001f},
                  {172, 5000}, {180, 1.25f}, {188, 40},     {192, 20},   {196, 0.75f}, {200, 1},
                  {204, 2},    {208, 3},     {212, 4},      {216, 5},    {220, 0.5f},  {224, 1},
                  {228, 1.5f}, {232, 0.25f}, {236, 0.125f}, {280, 0.0f}, {284, 0.0f}};
    for (const auto& f : floats)
        EXPECT_EQ(At<float>(image, r + f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(At<std::int32_t>(image, r + 160), 77);
    EXPECT_EQ(At<std::uint32_t>(image, r + 176), 33556992u);
    EXPECT_EQ(At<std::int32_t>(image, r + 184), 1);
    // Colors come as signed decimal integers holding alpha, red, green and blue from the top byte
    // down, and are stored as four 16-bit channels with alpha last. For example 305419896 is
    // 0x12345678, giving red 0x34, green 0x56, blue 0x78 and alpha 0x12.
    const struct
    {
        std::size_t offset;
        std::int16_t rgba[4];
    } colors[] = {{240, {0, 0, 0, 255}},
                  {248, {0x34, 0x56, 0x78, 0x12}},
                  {256, {255, 255, 255, 0}},
                  {264, {255, 255, 255, 255}},
                  {272, {0, 0, 0, 0}}};
    for (const auto& c : colors)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(At<std::int16_t>(image, r + c.offset + 2 * k), c.rgba[k])
                << c.offset << " channel " << k;
    // The texture name uses the same layout as the record's name, so its characters start 8 bytes
    // after offset 288 and its 96 bytes end the record at 384.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + r + 288 + 8)), "dot");
    EXPECT_TRUE(CParticleLibrary::Validate(image.data(), image.size()));
}

TEST_F(ParticleLibraryTest, MissingAndShortValuesKeepTheirDefaults)
{
    test::CLogCapture log;
    // The one description mixes a list with too few values, two values that are not numbers, an
    // empty one and many missing ones. The nested element and the sibling with another tag must
    // not yield descriptions of their own.
    const auto parsed = Parse("<root><particle id=\"a\" size=\"1 2 3\" pos=\"4\" life_time_max=\"soon\" "
                              "flags=\"\" emiter_angle=\"nan\"><particle_child direction=\"9\"/></particle>"
                              "<other id=\"b\"/></root>");
    ASSERT_EQ(parsed.size(), 1u);
    const ParticleDescription& d = parsed[0];
    EXPECT_EQ(d.m_Size.start, 1.0f);
    EXPECT_EQ(d.m_Size.middle, 2.0f);
    EXPECT_EQ(d.m_Size.end, 3.0f);
    // Three of five values were given, so the last two fields stay at zero.
    EXPECT_EQ(d.m_Size.spread, 0.0f);
    EXPECT_EQ(d.m_Size.random, 0.0f);
    EXPECT_EQ(d.m_PosX, 4.0f);
    EXPECT_EQ(d.m_PosY, 0.0f);
    EXPECT_EQ(d.m_LifeTimeMax, 0.0f); // not a number: logged, 0
    // The text nan is refused like any other non-number, so no NaN reaches the record.
    EXPECT_EQ(d.m_EmitterAngle, 0.0f);
    EXPECT_EQ(d.m_Direction, 0.0f); // the child's attribute belongs to no description
    EXPECT_EQ(d.m_Flags, 0u);
    EXPECT_EQ(d.m_WindMin, 0.0f);
    EXPECT_EQ(d.m_WindMax, 0.0f);
    EXPECT_EQ(d.m_WindDirection, 0.0f);
    EXPECT_EQ(d.m_SystemLifeTime, 0.0f);
    EXPECT_EQ(d.m_Unused, 0.0001f);
    // A color without an attribute defaults to opaque white, not to zero.
    EXPECT_EQ(d.m_StartColor, (Color16{255, 255, 255, 255}));
    EXPECT_EQ(d.m_BaseVarColor, (Color16{255, 255, 255, 255}));
    EXPECT_TRUE(d.m_TexId.Empty());
    EXPECT_NE(d.m_TexId.CachedHash(), 0u);
    EXPECT_TRUE(log.Contains("life_time_max is not a number"));
    EXPECT_TRUE(log.Contains("emiter_angle is not a number"));
}

TEST_F(ParticleLibraryTest, LongValuesAreCutAndBrokenDocumentsKeepWhatCameBefore)
{
    const std::string longName(400, 'n');
    bool whole = true;
    auto parsed = Parse("<r><particle id=\"" + longName + "\" emission=\"12\"/></r>", &whole);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_TRUE(whole);
    EXPECT_EQ(parsed[0].m_Id.Length(), 87u); // the key's capacity
    EXPECT_EQ(parsed[0].m_Emission, 12.0f);

    // The text stops inside the third element's id. ParseXml must report failure yet leave the two
    // finished descriptions in place; whether a third, partial one is added is left open, hence
    // the check for at least two.
    parsed =
        Parse("<r><particle id=\"one\"/><particle id=\"two\" emission=\"5\"/><particle id=\"thr", &whole);
    EXPECT_FALSE(whole);
    ASSERT_GE(parsed.size(), 2u);
    EXPECT_EQ(std::string(parsed[1].m_Id.c_str()), "two");
}

TEST_F(ParticleLibraryTest, FindSearchesTheSortedRecords)
{
    // Sets of one, two and five names. The same library instance loads them in turn, so the count
    // check also shows that a load replaces the earlier records instead of adding to them.
    const std::vector<std::vector<std::string>> sets = {
        {"solo"}, {"b", "a"}, {"smoke", "fire", "rain", "ash", "snow"}};
    for (const auto& names : sets)
    {
        std::string body = "<r>";
        // The emission is the name's position in the source plus one, so a record can be traced
        // back after sorting: smoke carries 1 and snow carries 5.
        for (std::size_t i = 0; i < names.size(); ++i)
            body += "<particle id=\"" + names[i] + "\" emission=\"" + std::to_string(i + 1) + "\"/>";
        WriteFile("properties/particle.xml", kHeader + body + "</r>");
        CParticleLibrary& library = CParticleLibrary::Instance();
        ASSERT_TRUE(library.Load());
        ASSERT_EQ(library.GetCount(), names.size());
        // Strictly less, because the names within a set are all different.
        for (std::uint32_t i = 1; i < library.GetCount(); ++i)
            EXPECT_LT(library.GetRecords()[i - 1].m_Id.Compare(library.GetRecords()[i].m_Id), 0);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const ParticleDescription* found = library.Find(names[i].c_str());
            ASSERT_NE(found, nullptr) << names[i];
            EXPECT_EQ(found->m_Emission, float(i + 1));
        }
        for (const char* missing : {"", "zzz", "aa", "0"})
            EXPECT_EQ(library.Find(missing), nullptr) << missing;
    }
}

TEST_F(ParticleLibraryTest, FindAnswersAsTheBinarySearchWithDuplicates)
{
    std::vector<std::string> names = hx::test::HardLookupNames(200, 6);
    // Runs of one to five records of the same name.
    for (int copies = 1; copies < 5; ++copies)
        for (int c = 0; c < copies; ++c)
            names.push_back("twin_" + std::to_string(copies));
    std::string body = "<r>";
    for (std::size_t i = 0; i < names.size(); ++i)
        body += "<particle id=\"" + names[i] + "\" emission=\"" + std::to_string(i + 1) + "\"/>";
    std::vector<std::string> probes = names;
    for (const std::string& miss : hx::test::MissingLookupNames(names))
        probes.push_back(miss);
    // Built from the XML, then the same image as the cache, used in place.
    WriteFile("properties/particle.xml", kHeader + body + "</r>");
    CParticleLibrary& library = CParticleLibrary::Instance();
    // The order matters: the first pass loads from XML, and the second writes that image out as
    // the cache before loading again. The XML is still there then, so an image the library does
    // not own proves the cache was preferred.
    for (bool cached : {false, true})
    {
        if (cached)
            WriteFile("properties/particles.bindump",
                      std::vector<unsigned char>(library.GetImage(), library.GetImage() + library.GetSize()));
        ASSERT_TRUE(library.Load());
        EXPECT_EQ(library.OwnsImage(), !cached);
        ASSERT_EQ(library.GetCount(), names.size());
        for (const std::string& name : probes)
        {
            NameKey probe(name.c_str());
            // Pointers are compared, so within a run of equal names Find must return the very
            // record Search returns, not just one with the same name. This has to hold both before
            // and after UpdateHash is called on the probe.
            EXPECT_EQ(library.Find(probe), library.Search(probe)) << name;
            probe.UpdateHash();
            EXPECT_EQ(library.Find(probe), library.Search(probe)) << name;
        }
        EXPECT_NE(library.Find("twin_4"), nullptr);
    }
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(ParticleLibraryTest, FolderSourcesAreReadWhenTheSingleFileIsMissing)
{
    // b.xml is written before a.xml, yet the record from a.xml is expected first, so creation
    // order does not decide. The .txt file must be skipped.
    WriteFile("properties/particles/b.xml", kHeader + "<r><particle id=\"twin\" emission=\"2\"/></r>");
    WriteFile("properties/particles/a.xml",
              kHeader + "<r><particle id=\"twin\" emission=\"1\"/><particle id=\"x\"/></r>");
    WriteFile("properties/particles/c.txt", kHeader + "<r><particle id=\"ignored\"/></r>");
    CParticleLibrary& library = CParticleLibrary::Instance();
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.OwnsImage());
    ASSERT_EQ(library.GetCount(), 3u);
    // Duplicates are both kept, in the order the files were listed (the sort is stable).
    EXPECT_EQ(library.GetRecords()[0].m_Emission, 1.0f);
    EXPECT_EQ(library.GetRecords()[1].m_Emission, 2.0f);
    EXPECT_NE(library.Find("twin"), nullptr);
    EXPECT_EQ(library.Find("ignored"), nullptr);

    // Once the single file exists the folder is no longer read: one record remains instead of
    // three.
    WriteFile("properties/particle.xml", kHeader + "<r><particle id=\"only\"/></r>");
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(library.GetCount(), 1u);
    EXPECT_NE(library.Find("only"), nullptr);

    fs::remove_all("properties");
    // Having no source at all is not an error: the load succeeds with an empty library, lookups
    // return null and no dialog is shown.
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(library.GetCount(), 0u);
    EXPECT_EQ(library.Find("only"), nullptr);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(ParticleLibraryTest, AValidCacheIsUsedInPlaceEvenWithAShortTail)
{
    const auto parsed =
        Parse("<r><particle id=\"b\" emission=\"2\"/><particle id=\"a\" emission=\"1\"/></r>");
    std::vector<unsigned char> image = CParticleLibrary::BuildImage(parsed);
    // One byte less than a record. Such a tail is tolerated, while a full 384 extra bytes count as
    // corruption in the next test.
    image.insert(image.end(), 383, 0xEE);
    WriteFile("properties/particles.bindump", image);
    // Holds a different name from the cache, so the lookups below reveal which source was used.
    WriteFile("properties/particle.xml", kHeader + "<r><particle id=\"xml\"/></r>");
    CParticleLibrary& library = CParticleLibrary::Instance();
    ASSERT_TRUE(library.Load());
    EXPECT_FALSE(library.OwnsImage());
    ASSERT_EQ(library.GetCount(), 2u);
    EXPECT_EQ(library.Find("a")->m_Emission, 1.0f);
    EXPECT_EQ(library.Find("xml"), nullptr);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(ParticleLibraryTest, ABrokenCacheIsReportedAndTheXmlIsReadInstead)
{
    const auto parsed = Parse("<r><particle id=\"a\"/><particle id=\"b\"/></r>");
    const std::vector<unsigned char> good = CParticleLibrary::BuildImage(parsed);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        // The version the error message must quote: the fourth byte of the file, or 0 when the
        // file is too short to have one.
        int version;
    };
    std::vector<Case> cases;
    cases.push_back({"three bytes", {0x50, 0x41, 0x52}, 0});
    // The header announces two records, but the file ends right after it.
    cases.push_back(
        {"header only with a count", std::vector<unsigned char>(good.begin(), good.begin() + 8), 1});
    std::vector<unsigned char> version2 = good;
    // Byte 3 is the version byte of the little-endian first word.
    version2[3] = 2;
    cases.push_back({"another version", version2, 2});
    std::vector<unsigned char> extra = good;
    extra.insert(extra.end(), 384, 0);
    cases.push_back({"one record too many", extra, 1});
    std::vector<unsigned char> longKey = good;
    // Offset 8 is the low byte of the first record's name length, so the length becomes 200
    // against a buffer of 88.
    longKey[8] = 200; // the first name's length beyond its capacity
    cases.push_back({"name past its capacity", longKey, 1});
    std::vector<unsigned char> badHash = good;
    // The hash lies 4 bytes into the record, and an XOR with a nonzero value is certain to change
    // it.
    badHash[8 + 4] ^= 0x5A;
    cases.push_back({"wrong hash", badHash, 1});
    std::vector<unsigned char> noTerminator = good;
    // Skips the header, the first record and the second record up to its texture characters. That
    // name is empty, so its first character is the terminator being overwritten.
    noTerminator[8 + 384 + 288 + 8] = 'x'; // the second texture name loses its terminator
    cases.push_back({"texture name without terminator", noTerminator, 1});

    std::vector<unsigned char> unsorted = good;
    // Exchanges the two whole records. Each stays valid by itself, so only the sort order, which
    // the binary search relies on, is broken.
    std::swap_ranges(unsorted.begin() + 8, unsorted.begin() + 8 + 384, unsorted.begin() + 8 + 384);
    cases.push_back({"records out of order", unsorted, 1});

    WriteFile("properties/particle.xml", kHeader + "<r><particle id=\"fallback\"/></r>");
    for (const Case& c : cases)
    {
        WriteFile("properties/particles.bindump", c.bytes);
        CParticleLibrary& library = CParticleLibrary::Instance();
        // A rejected cache does not fail the load, because the XML still supplies the records.
        ASSERT_TRUE(library.Load());
        // Taking the dialogs inside the loop lets every case expect exactly one.
        const auto shown = platform::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].caption, "Error");
        EXPECT_EQ(shown[0].text, "'properties/particles.bindump' has wrong format version or is corrupted.\n"
                                 "Supported format: 1, format in bindump: " +
                                     std::to_string(c.version))
            << c.what;
        EXPECT_NE(library.Find("fallback"), nullptr) << c.what;
        EXPECT_EQ(library.GetCount(), 1u) << c.what;
    }
}
} // namespace
} // namespace hx::misc::anim
