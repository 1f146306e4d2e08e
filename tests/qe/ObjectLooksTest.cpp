// The record of the looks play gave a level's objects, on a real level built from quest files:
// what a capture moved, resized, turned, faded and coloured comes back on a new level made from the
// same files; a save without the record (as saves were written before it, zeros or an earlier
// capture's bytes in the padding) leaves every object as its scene made it; a damaged record is
// left out whole; a room too small keeps the objects drawn now first.
#include "qe/ObjectLooks.h"

#include "engine/core/Log.h"
#include "engine/platform/dialog/Dialog.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace qe
{
namespace
{
namespace fs = std::filesystem;

// A hall with two pictures, a clip that waits to be played, a video, a door area and a shelf group
// of two pictures; a yard with one picture.
const std::string kXml = test::QuestXml(R"(<Structure>
  <level id="castle"><scene id="hall" guid="S1" flags="1"/><scene id="yard" guid="S2"/></level>
</Structure>
<scene_content guid="S1"><objects>
  <image id="pear" guid="O1" image_id="pear" color="-1" offset="100 200" size="60 40"/>
  <image id="plum" guid="O2" image_id="plum" color="-1" offset="300 200" size="60 40"/>
  <clip id="rocket" guid="O3" clip_id="rocket" color="-1" offset="500 300" size="80 80" animation_flags="0"/>
  <video id="film" guid="O4" video_id="film.webm" offset="640 400" size="320 200"/>
  <area id="door" guid="O5"><point offset="0 0"/><point offset="9 0"/><point offset="9 9"/></area>
  <group id="shelf" guid="O6"><image id="cup" guid="O7" image_id="cup" color="-1" offset="700 100" size="20 20"/>
    <image id="lid" guid="O8" image_id="lid" color="-1" offset="740 100" size="20 20"/></group>
</objects><scripts/></scene_content>
<scene_content guid="S2"><objects>
  <image id="pen" guid="O9" image_id="pen" color="-1" offset="50 50" size="10 30"/>
</objects><scripts/></scene_content>
)");

// Levels here get an owner that refuses to save; the tests call CObjectLooks::Save on a writer of
// their own and need nothing from it.
class NoCaptures : public CSavableState
{
public:
    bool SaveState() override { return false; }
};

// A missing object is reported but does not stop the test, so the caller gets null and must pass
// paths that exist in the quest file. Members of a group have no path; tests reach them through
// GetChildren.
CSceneObject* Find(CLevel& level, const char* path)
{
    CSceneObject* object = level.FindObjectByPath(hx::NameKey(path));
    EXPECT_NE(object, nullptr) << path;
    return object;
}

// Every look of every object of the level, one line each.
std::string Looks(CLevel& level)
{
    std::string text;
    const std::function<void(const CSceneObject&)> add = [&](const CSceneObject& object)
    {
        const ObjectLook look = CObjectLooks::Of(object);
        char line[200];
        std::snprintf(line, sizeof line, "%s: %g %g %g %g %g %g %d %d %d %d %d\n", object.GetId().c_str(),
                      double(look.position.x), double(look.position.y), double(look.size.x),
                      double(look.size.y), double(look.angle), double(look.fade), look.colour.r,
                      look.colour.g, look.colour.b, look.colour.a, look.pose);
        text += line;
        // Members are listed right after their group, so a changed member shows up although the
        // scene's own object list does not hold it.
        if (object.GetType() == CSceneObject::kTypeGroup)
            for (const auto& child : static_cast<const CGroupObject&>(object).GetChildren())
                add(*child);
    };
    for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
        for (const auto& object : level.GetScene(s)->GetObjects())
            add(*object);
    return text;
}

class ObjectLooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hx::platform::ForceDialogHeadless(true);
        test::WriteQuestFile(kXml);
        m_Scenes.LoadScenes();
        m_Level = Create();
        m_AsMade = Looks(*m_Level);
    }
    void TearDown() override { fs::remove_all("properties"); }
    std::unique_ptr<CLevel> Create()
    {
        std::unique_ptr<CLevel> level = m_Scenes.CreateLevel("castle", nullptr, &m_Owner);
        EXPECT_NE(level, nullptr);
        return level;
    }
    // What play does to the hall and the yard.
    void Play()
    {
        // Play changes eight of the nine objects; cup is left alone and must add no entry. Place,
        // size, angle, fade, colour and clip time occur in different mixes, so the entries differ
        // in length.
        Find(*m_Level, "hall/pear")->SetPosition(900.0f, 650.5f);
        Find(*m_Level, "hall/plum")->SetSize(30.0f, 20.0f);
        Find(*m_Level, "hall/plum")->SetAngle(0.75f);
        static_cast<CImageObject*>(Find(*m_Level, "hall/plum"))->SetColor({10, 20, 30, 128});
        Find(*m_Level, "hall/rocket")->SetPosition(520.0f, 100.0f);
        Find(*m_Level, "hall/rocket")->SetAngle(-1.5f);
        static_cast<CClipObject*>(Find(*m_Level, "hall/rocket"))->SetTime(250);
        // The two words carry two channels apiece, in their lower and upper 16 bits: red 0x40 and
        // green 0xFF in the first, blue 0 and alpha 0xC8 in the second.
        static_cast<CVideoObject*>(Find(*m_Level, "hall/film"))->SetColor(0x00FF0040, 0x00C80000);
        Find(*m_Level, "hall/door")->SetFade(0.25f);
        Find(*m_Level, "hall/shelf")->SetFade(0.5f);
        auto* shelf = static_cast<CGroupObject*>(Find(*m_Level, "hall/shelf"));
        // The lid is moved on its own, while the fade set above stays with the group: the lid's
        // entry holds a place and nothing else.
        shelf->GetChildren()[1]->SetPosition(760.0f, 90.0f);
        Find(*m_Level, "yard/pen")->SetPosition(-1000.0f, -1000.0f);
    }
    // The sections of a save take the image up to `end`; the record goes behind them.
    std::vector<std::uint8_t> Saved(std::uint32_t capacity, std::uint32_t end, std::uint8_t padding = 0)
    {
        CStateWriter writer;
        writer.Allocate(capacity);
        std::vector<std::uint8_t> sections(end, 0xA5);
        writer.WriteBytes(sections.data(), end);
        if (padding != 0)
        {
            // Imitates a buffer used before: the tail is filled, then the writer goes back and
            // skips to end without changing the bytes, so Save finds old contents behind the
            // sections.
            std::vector<std::uint8_t> stale(capacity - end, padding);
            writer.WriteBytes(stale.data(), capacity - end);
            writer.Rewind();
            writer.SkipTo(end);
        }
        CObjectLooks::Save(*m_Level, writer);
        EXPECT_FALSE(writer.HasOverflowed());
        // Returns the whole capacity and not just what the sections cover, because the footer sits
        // at the very end of the buffer.
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + capacity);
    }
    bool LoadInto(CLevel& level, const std::vector<std::uint8_t>& bytes)
    {
        return CObjectLooks::Load(level, bytes.data(), std::uint32_t(bytes.size()));
    }

    CQuestData m_Scenes;
    // Declared before m_Level and so destroyed after it, as members go in reverse order; the level
    // was given a pointer to this owner.
    NoCaptures m_Owner;
    std::unique_ptr<CLevel> m_Level;
    std::string m_AsMade;
};

TEST_F(ObjectLooksTest, WhatPlayChangedComesBackOnANewLevelAndTheRestLooksAsMade)
{
    Play();
    const std::string played = Looks(*m_Level);
    ASSERT_NE(played, m_AsMade);
    // The save has 2000 bytes, 300 of them sections, and ends with a 16-byte footer. Its words are
    // the length of the entries at 1984, their count at 1988, a hash at 1992 and the magic at
    // 1996.
    const std::vector<std::uint8_t> saved = Saved(2000, 300);
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.begin() + 300),
              std::vector<std::uint8_t>(300, 0xA5))
        << "the sections are left as they were";
    EXPECT_EQ(test::WordAt(saved, 2000 - 4), CObjectLooks::kMagic);
    EXPECT_EQ(test::WordAt(saved, 2000 - 12), 8u) << "one entry per changed object, the group's member too";
    // pear: place; plum: size, turn, colour; rocket: place, turn, pose; film: colour; door: fade;
    // shelf: fade; lid: place; pen: place.
    const std::uint32_t entries =
        (5 + 8) + (5 + 8 + 4 + 8) + (5 + 8 + 4 + 4) + (5 + 8) + (5 + 4) + (5 + 4) + (5 + 8) + (5 + 8);
    // An entry is 5 bytes, four to locate the object and one of field bits, plus 8 for a place,
    // size or colour and 4 for an angle, fade or pose. The sum is 13 + 25 + 21 + 13 + 9 + 9 + 13 +
    // 13 = 116.
    EXPECT_EQ(test::WordAt(saved, 2000 - 16), entries);

    std::unique_ptr<CLevel> continued = Create();
    ASSERT_EQ(Looks(*continued), m_AsMade);
    EXPECT_TRUE(LoadInto(*continued, saved));
    EXPECT_EQ(Looks(*continued), played);
    const CVideoObject* film = static_cast<const CVideoObject*>(Find(*continued, "hall/film"));
    EXPECT_EQ(film->GetColor().r, 0x40);
    EXPECT_EQ(film->GetColor().g, 0xFF);
    EXPECT_EQ(film->GetColor().b, 0);
    EXPECT_EQ(film->GetColor().a, 0xC8);
    EXPECT_EQ(static_cast<const CClipObject*>(Find(*continued, "hall/rocket"))->GetPose(), 250);
}

TEST_F(ObjectLooksTest, AClipThatPlaysAgainRunsOnInsteadOfTakingItsPose)
{
    auto* rocket = static_cast<CClipObject*>(Find(*m_Level, "hall/rocket"));
    rocket->SetTime(400);
    const std::vector<std::uint8_t> saved = Saved(2000, 300);
    std::unique_ptr<CLevel> continued = Create();
    auto* again = static_cast<CClipObject*>(Find(*continued, "hall/rocket"));
    // The clip has to run before the load: the saved pose of 400 is then skipped, while the load
    // as a whole still succeeds. A pose of -1 means that none is set.
    again->Play();
    EXPECT_TRUE(LoadInto(*continued, saved));
    EXPECT_EQ(again->GetPose(), -1);
    rocket->Play();
    EXPECT_EQ(rocket->GetPose(), -1) << "a play ends the pose";
}

// Saves written before the record existed hold zeros there, or what an earlier capture of the
// same level wrote past a later one's end.
TEST_F(ObjectLooksTest, ASaveWithoutTheRecordLeavesEveryObjectAsMade)
{
    std::unique_ptr<CLevel> continued = Create();
    Play();
    for (const std::uint8_t padding : {std::uint8_t(0), std::uint8_t(0x5A)})
    {
        SCOPED_TRACE(int(padding));
        std::vector<std::uint8_t> older(2000, 0xA5);
        std::fill(older.begin() + 300, older.end(), padding);
        EXPECT_FALSE(LoadInto(*continued, older));
        EXPECT_EQ(Looks(*continued), m_AsMade);
    }
    EXPECT_FALSE(CObjectLooks::Load(*continued, nullptr, 0));
    // One byte short of a 16-byte footer.
    const std::vector<std::uint8_t> tiny(15, 0);
    EXPECT_FALSE(LoadInto(*continued, tiny));
}

TEST_F(ObjectLooksTest, NothingChangedLeavesTheFootersPlaceClearOfAnEarlierRecord)
{
    // With nothing to record, the last 16 bytes are zeroed; left as they were, an earlier
    // capture's footer in the same buffer could be read as this save's record.
    const std::vector<std::uint8_t> unchanged = Saved(2000, 300, 0x5A);
    EXPECT_EQ(std::vector<std::uint8_t>(unchanged.end() - 16, unchanged.end()),
              std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(unchanged[2000 - 17], 0x5A) << "the rest of the padding stays as it stood";
    // Sections that leave less than a footer's room clear what is left.
    Play();
    // 10 bytes remain behind the sections, less than the 16 of a footer. Zeroing them keeps the
    // magic out of the last word, so Load finds no record.
    const std::vector<std::uint8_t> full = Saved(310, 300, 0x5A);
    EXPECT_EQ(std::vector<std::uint8_t>(full.begin() + 300, full.end()), std::vector<std::uint8_t>(10, 0));
    std::unique_ptr<CLevel> continued = Create();
    EXPECT_FALSE(LoadInto(*continued, full));
    EXPECT_EQ(Looks(*continued), m_AsMade);
}

TEST_F(ObjectLooksTest, ADamagedRecordIsLeftOutWhole)
{
    Play();
    const std::vector<std::uint8_t> good = Saved(2000, 300);
    const std::uint32_t used = test::WordAt(good, 2000 - 16);
    // The entries are found from the back: with 116 bytes used, the first one starts at 2000 - 16
    // - 116 = 1868.
    const std::size_t first = 2000 - 16 - used;
    // The first entry is the pear's, the second the plum's.
    const auto reseal = [&](std::vector<std::uint8_t>& bytes)
    {
        // The 32-bit FNV-1a hash of the entries. Cases that edit an entry refresh it, since
        // otherwise the hash would give them away and the check they aim at would not be tested.
        // It does not cover the footer's length and count.
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = first; i < first + used; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        std::memcpy(bytes.data() + 2000 - 8, &hash, 4);
    };
    const auto put = [](std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
    { std::memcpy(bytes.data() + at, &value, 4); };
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first four cases do not reseal: one is meant to break the hash, the others alter footer
    // words. 1985 is one more than the 1984 bytes before the footer, and a count of 7 leaves one
    // entry's bytes over.
    const Case cases[] = {
        {"a byte of an entry changed", [&](auto& b) { b[first + 6] ^= 1; }},
        {"longer than the save", [&](auto& b) { put(b, 2000 - 16, 1985); }},
        {"more entries than bytes", [&](auto& b) { put(b, 2000 - 12, used); }},
        {"fewer entries than bytes", [&](auto& b) { put(b, 2000 - 12, 7); }},
        {"a scene the level lacks",
         [&](auto& b)
         {
             // The upper half of the first word is the scene's index; castle has 0 and 1, so 2 is
             // out of range.
             put(b, first, 2u << 16);
             reseal(b);
         }},
        {"an object the scene lacks",
         [&](auto& b)
         {
             // The lower half is the object's index, here in scene 0, whose eight objects, members
             // included, do not reach 11.
             put(b, first, 11u);
             reseal(b);
         }},
        {"no fields",
         [&](auto& b)
         {
             // Byte 4 of an entry holds the field bits; an entry with none set carries nothing and
             // is refused.
             b[first + 4] = 0;
             reseal(b);
         }},
        {"a field of no meaning",
         [&](auto& b)
         {
             b[first + 4] |= 0x40;
             reseal(b);
         }},
        {"a place that is no number",
         [&](auto& b)
         {
             std::memcpy(b.data() + first + 5, &nan, 4);
             reseal(b);
         }},
        {"a pose of a picture",
         [&](auto& b)
         {
             // The pear is an image, and a pose belongs to clips.
             b[first + 4] |= CObjectLooks::kPose;
             reseal(b);
         }},
        {"a place without end",
         [&](auto& b)
         {
             std::memcpy(b.data() + first + 9, &inf, 4);
             reseal(b);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> damaged = good;
        c.damage(damaged);
        // A new level per case: its looks after the failed load show that the sound entries around
        // the damaged one were not applied either.
        std::unique_ptr<CLevel> continued = Create();
        EXPECT_FALSE(LoadInto(*continued, damaged));
        EXPECT_EQ(Looks(*continued), m_AsMade) << "nothing of it is given";
    }
}

TEST_F(ObjectLooksTest, ARoomTooSmallKeepsTheObjectsDrawnNowFirst)
{
    Play();
    // The pen lies in the yard, moved off and hidden; the pear and the lid are drawn. Room for
    // two entries of 13 bytes and the footer.
    Find(*m_Level, "yard/pen")->SetState(CSceneObject::kHidden);
    // These five go back to their built look and need no entry, which leaves the pear, the lid and
    // the pen: 39 bytes of entries for a room of 26.
    for (const char* path : {"hall/plum", "hall/rocket", "hall/film", "hall/door", "hall/shelf"})
        CObjectLooks::GiveBuiltLook(*Find(*m_Level, path));
    const std::vector<std::uint8_t> saved = Saved(300 + 16 + 26, 300);
    EXPECT_EQ(test::WordAt(saved, saved.size() - 12), 2u);
    std::unique_ptr<CLevel> continued = Create();
    EXPECT_TRUE(LoadInto(*continued, saved));
    EXPECT_EQ(Find(*continued, "hall/pear")->GetPosition().x, 900.0f);
    EXPECT_EQ(static_cast<CGroupObject*>(Find(*continued, "hall/shelf"))->GetChildren()[1]->GetPosition().x,
              760.0f);
    EXPECT_EQ(Find(*continued, "yard/pen")->GetPosition().x, 50.0f) << "the hidden pen did not fit";
}

TEST_F(ObjectLooksTest, TheBuiltLookIsTheScenesOwnAlsoForAGroupsMember)
{
    Play();
    // Fetched through the group, since a path does not reach members. With it the list below
    // covers the eight objects that Play changes, so the whole level must look as made again.
    auto* lid = static_cast<CGroupObject*>(Find(*m_Level, "hall/shelf"))->GetChildren()[1].get();
    for (CSceneObject* object :
         {Find(*m_Level, "hall/pear"), Find(*m_Level, "hall/plum"), Find(*m_Level, "hall/rocket"),
          Find(*m_Level, "hall/film"), Find(*m_Level, "hall/door"), Find(*m_Level, "hall/shelf"), lid,
          Find(*m_Level, "yard/pen")})
        CObjectLooks::GiveBuiltLook(*object);
    EXPECT_EQ(Looks(*m_Level), m_AsMade);
}
} // namespace
} // namespace qe
