/*
 * Pins down how XML sound declarations become one binary image, an 8-byte header followed by
 * fixed-size records, and how such an image is checked before reuse. The first tests feed XML text
 * straight to the table and read the records back. The fixture tests go through the properties
 * directory instead, where Load takes a cache image that validates and otherwise builds from the
 * XML. There the image built by one table is written out as the cache for another, so builder,
 * validator and loader must agree on one layout.
 */
#include "engine/sound/SoundDeclarationTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hx::sound
{
namespace
{
namespace fs = std::filesystem;

// Returns nothing, so a test judges a build by the table it leaves. The size passed on excludes
// the string's terminator.
void Build(SoundDeclarationTable& table, const std::string& xml)
{
    table.BuildFromXml(xml.c_str(), xml.size(), "sounds.xml");
}

// Copies the bytes out, so two images compare by content and a test can alter the copy without
// touching the table.
std::vector<uint8_t> Image(const SoundDeclarationTable& table)
{
    return std::vector<uint8_t>(table.GetImage(), table.GetImage() + table.GetSize());
}

void WriteFile(const std::string& path, const void* data, size_t size)
{
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps the image bytes from being translated as line ends on Windows, and
    // truncation drops what an earlier case wrote. The stream closes on return, so a following
    // Load sees the whole file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

TEST(SoundDeclarationTable, BuildsEveryFieldOfARecord)
{
    SoundDeclarationTable table;
    Build(table, R"(<?xml version="1.0"?>
<root>
  <sound id="door_open" file="Sounds\Doors\Open.OGG" group_template="sound" balance="-0.5" volume=" 80.5"
         priority="3" repeat="-1" max_concurrent_sound_play="2" concurrent_sound_play_delay="150"
         speed="1.25" unknown="ignored"/>
</root>)");
    ASSERT_EQ(table.GetCount(), 1u);
    EXPECT_TRUE(table.IsOwned());
    // One record takes 352 bytes after the 8-byte header, so a change to any field's size shows
    // here.
    EXPECT_EQ(table.GetSize(), 8u + 352u);
    EXPECT_EQ(std::memcmp(table.GetImage(), "SNDS", 4), 0);
    const SoundDeclaration& record = table.GetRecord(0);
    // File paths are normalised to lower case and forward slashes; the id and group are expected
    // as written.
    EXPECT_STREQ(record.file.c_str(), "sounds/doors/open.ogg");
    EXPECT_STREQ(record.id.c_str(), "door_open");
    EXPECT_STREQ(record.group.c_str(), "sound");
    // The stored hash covers the 9 letters of the id without the terminator.
    EXPECT_EQ(record.id.CachedHash(), FixedString::ComputeHash("door_open", 9));
    EXPECT_EQ(record.file.Capacity(), 120);
    EXPECT_EQ(record.id.Capacity(), 88);
    EXPECT_FLOAT_EQ(record.balance, -0.5f);
    EXPECT_FLOAT_EQ(record.volume, 80.5f);
    EXPECT_EQ(record.priority, 3);
    EXPECT_EQ(record.repeat, -1);
    EXPECT_EQ(record.maxConcurrent, 2);
    EXPECT_FLOAT_EQ(record.delay, 150.0f);
    EXPECT_FLOAT_EQ(record.speed, 1.25f);
    EXPECT_EQ(record.groupFlags, 0u);
    // The bytes behind each terminator are 0, so equal declarations give equal images.
    const unsigned char* text = record.id.TextBytes();
    // Starts at the terminator itself and runs to the end of the 88-byte capacity.
    for (size_t i = record.id.Length(); i < 88; ++i)
        ASSERT_EQ(text[i], 0) << i;
    EXPECT_TRUE(SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()));
}

TEST(SoundDeclarationTable, AbsentAndBrokenValuesReadAsZero)
{
    SoundDeclarationTable table;
    Build(table, R"(<?xml version="1.0"?>
<sound id="bare" file="a.ogg"/><sound id="junk" file="b.ogg" volume="loud" repeat="x3" priority="12abc"/>)");
    ASSERT_EQ(table.GetCount(), 2u);
    const SoundDeclaration& bare = table.GetRecord(0);
    // Without max_concurrent_sound_play a sound can never play: 0, not unlimited.
    EXPECT_EQ(bare.maxConcurrent, 0);
    EXPECT_EQ(bare.repeat, 0);
    EXPECT_EQ(bare.volume, 0.0f);
    EXPECT_TRUE(bare.group.Empty());
    const SoundDeclaration& junk = table.GetRecord(1);
    // Text that does not start as a number gives 0, just as an absent attribute does.
    EXPECT_EQ(junk.volume, 0.0f);
    EXPECT_EQ(junk.repeat, 0);
    EXPECT_EQ(junk.priority, 12); // reading stops at the first character that does not fit
}

// Flags are neither inherited nor merged: inner_plain gets 0 although the group around its own has
// load_on_demand. Closing a group must bring back the flag of the one outside it, which is why
// outer_again reads 1 after two nested groups have ended. A group without a flags attribute counts
// as 0, like one with an empty list.
TEST(SoundDeclarationTable, ASoundTakesTheFlagOfItsInnermostOpenGroup)
{
    SoundDeclarationTable table;
    Build(table, R"(<?xml version="1.0"?>
<sounds>
  <sound id="outside" file="x.ogg"/>
  <sound_group flags="load_on_demand, other">
    <sound id="outer_first" file="x.ogg"/>
    <sound_group flags="">
      <sound id="inner_plain" file="x.ogg"/>
      <sound_group flags="preload load_on_demand">
        <sound id="innermost" file="x.ogg"/>
      </sound_group>
    </sound_group>
    <sound id="outer_again" file="x.ogg"/>
    <sound_group>
      <sound id="inner_unflagged" file="x.ogg"/>
    </sound_group>
  </sound_group>
  <sound id="after" file="x.ogg"/>
  <sound id="outside" file="y.ogg"/>
</sounds>)");
    struct Case
    {
        const char* id;
        uint32_t flags;
    };
    const Case cases[] = {{"outside", 0},     {"outer_first", 1},     {"inner_plain", 0}, {"innermost", 1},
                          {"outer_again", 1}, {"inner_unflagged", 0}, {"after", 0},       {"outside", 0}};
    // Must stop the test on a mismatch, because the loop indexes cases by record number.
    ASSERT_EQ(table.GetCount(), std::size(cases));
    for (uint32_t i = 0; i < table.GetCount(); ++i)
    {
        EXPECT_STREQ(table.GetRecord(i).id.c_str(), cases[i].id) << i;
        EXPECT_EQ(table.GetRecord(i).groupFlags, cases[i].flags) << cases[i].id;
    }
    // Both records with one id are kept, in declaration order.
    EXPECT_STREQ(table.GetRecord(7).file.c_str(), "y.ogg");
}

TEST(SoundDeclarationTable, AMalformedDocumentKeepsTheSoundsBegunBeforeTheFault)
{
    SoundDeclarationTable table;
    // The text ends inside the third sound's file value. The first two elements are complete and
    // must survive; the count check leaves open whether the third leaves a record.
    Build(table, R"(<?xml version="1.0"?>
<sounds><sound id="one" file="1.ogg"/><sound id="two" file="2.ogg"/><sound id="three" file="3.og)");
    ASSERT_GE(table.GetCount(), 2u);
    EXPECT_STREQ(table.GetRecord(0).id.c_str(), "one");
    EXPECT_STREQ(table.GetRecord(1).id.c_str(), "two");
    EXPECT_TRUE(SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()));
}

// Capacity includes the terminator, so 88 bytes hold 87 characters of id and 120 hold 119 of file.
// The cut keys must still validate, which requires their length, hash and terminator to fit the
// shortened text.
TEST(SoundDeclarationTable, TooLongTextsAreCutAtTheKeyCapacity)
{
    const std::string longId(200, 'i');
    const std::string longFile(300, 'F');
    SoundDeclarationTable table;
    Build(table, "<?xml version=\"1.0\"?><sound id=\"" + longId + "\" file=\"" + longFile + "\"/>");
    ASSERT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.GetRecord(0).id.Length(), 87);
    EXPECT_EQ(table.GetRecord(0).file.Length(), 119);
    EXPECT_EQ(table.GetRecord(0).file.View(), std::string(119, 'f'));
    EXPECT_TRUE(SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()));
}

// Load finds its files under properties in the working directory, so each test starts with that
// directory empty and removes it afterwards. Tests using this fixture must not run at the same
// time in one working directory.
class SoundDeclarationTableFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("properties");
        fs::create_directories("properties");
    }
    void TearDown() override { fs::remove_all("properties"); }

    // The id differs from the "cached" id in the cache images, so the record itself tells which
    // file was loaded.
    static constexpr const char* kXml = R"(<?xml version="1.0"?><sound id="from_xml" file="x.ogg"/>)";
};

TEST_F(SoundDeclarationTableFiles, NeitherFileMeansNoTable)
{
    SoundDeclarationTable table;
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetImage(), nullptr);
}

TEST_F(SoundDeclarationTableFiles, AValidCacheIsUsedInPlaceBeforeTheXml)
{
    SoundDeclarationTable source;
    Build(source, R"(<?xml version="1.0"?><sound id="cached" file="c.ogg"/>)");
    WriteFile("properties/sounds.bindump", source.GetImage(), source.GetSize());
    WriteFile("properties/sounds.xml", kXml, std::strlen(kXml));
    SoundDeclarationTable table;
    ASSERT_TRUE(table.Load());
    // Not owning the image is what sets a cache used in place apart from a table built from XML,
    // which owns its bytes.
    EXPECT_FALSE(table.IsOwned());
    EXPECT_EQ(Image(table), Image(source));
    EXPECT_STREQ(table.GetRecord(0).id.c_str(), "cached");
    table.Release();
    EXPECT_EQ(table.GetImage(), nullptr);
}

// Each case damages one aspect of a valid one-record image. Validate must refuse it, and Load must
// then still succeed through the XML, giving an owned table with the from_xml record.
TEST_F(SoundDeclarationTableFiles, ACacheThatDoesNotHoldTogetherFallsBackToTheXml)
{
    SoundDeclarationTable source;
    Build(source, R"(<?xml version="1.0"?><sound id="cached" file="c.ogg"/>)");
    const std::vector<uint8_t> good = Image(source);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto with = [&](const char* what, size_t offset, uint8_t value)
    {
        // Works on a fresh copy, so exactly one byte is replaced per case and a failure points at
        // one check.
        std::vector<uint8_t> bytes = good;
        bytes[offset] = value;
        cases.push_back({what, bytes});
    };
    with("wrong magic", 0, 'X');
    with("count larger than the records", 4, 2);
    with("count smaller than the records", 4, 0);
    // The id key starts 128 bytes into the record, after the file key's 8 + 120 bytes, and the
    // image header adds 8 more. Within a key the length is at 0, the capacity at 2, the hash at 4
    // and the text at 8. The XOR guarantees a byte that differs from the good one.
    with("wrong hash", 128 + 8 + 4, uint8_t(good[128 + 8 + 4] ^ 0x55));
    with("key capacity changed", 128 + 8 + 2, 90);
    with("key length past its capacity", 128 + 8 + 0, 200);
    // The id "cached" has 6 letters, so text offset 6 is its terminator.
    with("terminator overwritten", 128 + 8 + 8 + 6, 'x');
    // Six bytes end in the middle of the count, so the header itself is incomplete.
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6)});
    cases.push_back({"cut record", std::vector<uint8_t>(good.begin(), good.end() - 1)});

    WriteFile("properties/sounds.xml", kXml, std::strlen(kXml));
    for (const Case& c : cases)
    {
        WriteFile("properties/sounds.bindump", c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(SoundDeclarationTable::Validate(c.bytes.data(), c.bytes.size())) << c.what;
        SoundDeclarationTable table;
        ASSERT_TRUE(table.Load()) << c.what;
        EXPECT_TRUE(table.IsOwned()) << c.what;
        ASSERT_EQ(table.GetCount(), 1u) << c.what;
        EXPECT_STREQ(table.GetRecord(0).id.c_str(), "from_xml") << c.what;
    }
}
} // namespace
} // namespace hx::sound
