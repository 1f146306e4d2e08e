/*
 * Checks the clip library and the binary image it searches, from XML text through the loader to
 * the records found by name. Tests either hand a built image straight to the library or write
 * source files and let Load choose between the binary cache, the properties file and the loose
 * files. Many expectations are byte sizes and offsets, so a change of the record layout has to be
 * carried into them. Dialogs are recorded instead of shown, and the library, the dialog list and
 * the source files are shared state that is reset around each test.
 */
#include "engine/misc/anim/ClipLibrary.h"

#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/dialog/Dialog.h"
#include "tests/engine/misc/NameLookupCases.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hx::misc::anim
{
namespace
{
using test::ClipXml;
using test::WriteFile;

class ClipLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Headless mode must come before anything that can report an error. Taking the dialogs
        // once throws away what earlier tests left behind, so that the tests can expect an exact
        // number of them.
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        test::RemoveClipSources();
        CClipLibrary::Instance().Clear();
    }
    void TearDown() override
    {
        // The library is cleared before the files go, because a cache used in place still refers
        // to its file.
        CClipLibrary::Instance().Clear();
        test::RemoveClipSources();
    }

    // EXPECT is used because ASSERT cannot leave a function that returns a value. If the text
    // fails to load, the failure is recorded and an image is built all the same.
    static std::vector<std::uint8_t> Build(const std::string& xml)
    {
        ClipsLoader loader;
        EXPECT_TRUE(loader.LoadText(xml.data(), xml.size(), "test.xml"));
        return loader.BuildImage();
    }

    // The result points into the library's data, so treat it as usable only until the next Adopt
    // or Clear. It is null when the name is not found.
    static const ClipDeclaration* Adopt(const std::string& xml, const char* name)
    {
        EXPECT_TRUE(CClipLibrary::Instance().AdoptImage(Build(ClipXml(xml))));
        return CClipLibrary::Instance().FindClip(name);
    }

    // The records differ in size and cannot be indexed, so the clip itself has to step from one to
    // the next until it returns null.
    static std::vector<const ObjectDeclaration*> ObjectsOf(const ClipDeclaration& clip)
    {
        std::vector<const ObjectDeclaration*> list;
        for (const ObjectDeclaration* o = clip.FirstObject(); o; o = clip.NextObject(o))
            list.push_back(o);
        return list;
    }
};

TEST_F(ClipLibraryTest, DeclarationsHaveTheFormatSizes)
{
    const ClipDeclaration* empty = Adopt("<Clip id=\"empty\"/>", "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 124u);
    EXPECT_EQ(empty->FirstObject(), nullptr);

    const ClipDeclaration* clip =
        Adopt(R"(<Clip id="all" x="1" y="2" w="300" h="200" absolute_transform="true">
        <path id="road" closed="1"><p a="0 0"/><p a="1 0"/><p a="1 1"/></path>
        <image id="pic" i_id="dot" vis="true"><kp t="0"/><kp t="100"/><sd k="0" id="s"/><kpid k="100" id="n"/></image>
        <particle id="fx" p_id="smoke" adv_time="250" fix_emit="true"/>
        <clip id="inner" clip_id="other"/>
        <text id="label" ft="big" tx="Hello" bnd="0 0 100 20"/>
      </Clip>)",
              "all");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->flags, kClipAbsoluteTransform);
    EXPECT_FLOAT_EQ(clip->w, 300.0f);
    const std::vector<const ObjectDeclaration*> objects = ObjectsOf(*clip);
    ASSERT_EQ(objects.size(), 5u);
    // Three path points of 24 bytes, two keys of 72, then one sound and one key id of 100 each.
    // The path takes 352 bytes and the image 716, and with the 124 of the clip itself the total
    // comes to 2520.
    const std::uint32_t sizes[5] = {280 + 3 * 24, 372 + 2 * 72 + 100 + 100, 380, 372, 576};
    const std::uint32_t types[5] = {kObjectPath, kObjectImage, kObjectParticle, kObjectClip, kObjectText};
    std::uint32_t total = 124;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(objects[i]->size, sizes[i]) << i;
        EXPECT_EQ(objects[i]->type, types[i]) << i;
        total += sizes[i];
    }
    // The clip's size covers its objects too, so a record added to an object has to enlarge both
    // the object and the clip.
    EXPECT_EQ(clip->size, total);
    EXPECT_EQ(objects[0]->TypePart<PathPart>().closed, 1);
    EXPECT_EQ(objects[0]->PathPointCount(), 3u);
    EXPECT_EQ(objects[1]->Sounds()[0].id.View(), "s");
    EXPECT_EQ(objects[1]->KeyIds()[0].k, 100);
    EXPECT_EQ(objects[2]->TypePart<ParticlePart>().advTime, 250);
    EXPECT_EQ(objects[2]->TypePart<ParticlePart>().fixEmit, 1);
    EXPECT_EQ(objects[3]->TypePart<NestedClipPart>().clip.View(), "other");
    EXPECT_EQ(objects[4]->TypePart<TextPart>().text.View(), "Hello");
    EXPECT_FLOAT_EQ(objects[4]->TypePart<TextPart>().box[2], 100.0f);
}

TEST_F(ClipLibraryTest, AttributesReadAsTheFormatSays)
{
    // The attributes are chosen for their odd spellings: a capital True, a number with a space
    // before and a letter after it, a list with too few values, and colours written as signed and
    // as unsigned decimals.
    const ClipDeclaration* clip = Adopt(R"(<Clip id="c" absolute_transform="True"><note id="renamed" w="9"/>
        <path id="open" closed="true"/>
        <image id="i" p="3.5 -2" py="1 2 3" c="-16777216" flip="2" at="7" add_b="true">
          <kp t=" -40x" p="1e1 2.5" c="4278190335" itpl="true"/><kp/>
        </image></Clip>)",
                                        "c");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->flags, 0u) << "only the exact text true sets the flag";
    EXPECT_EQ(clip->w, 0.0f) << "an unknown element's attributes are not the clip's";
    const std::vector<const ObjectDeclaration*> objects = ObjectsOf(*clip);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->TypePart<PathPart>().closed, 0) << "closed is an integer";
    const ObjectDeclaration& image = *objects[1];
    EXPECT_FLOAT_EQ(image.p.x, 3.5f);
    EXPECT_FLOAT_EQ(image.p.y, -2.0f);
    // The list "1 2 3" fills the first three of the corner values; the fourth finds no text and
    // stays 0.
    EXPECT_FLOAT_EQ(image.py[2], 3.0f);
    EXPECT_FLOAT_EQ(image.py[3], 0.0f) << "fields that cannot be read keep their value";
    // -16777216 has the bits FF000000: alpha 255 and no colour. The key's 4278190335 is FF0000FF,
    // which adds a blue of 255.
    EXPECT_EQ(image.c, (Color16{0, 0, 0, 255}));
    EXPECT_EQ(image.visible, 0) << "vis defaults to 0";
    EXPECT_EQ(image.additive, 1);
    // The value is stored as written, although the mode tests of the clip objects use only 0 to 2.
    EXPECT_EQ(image.at, 7);
    const KeyPoint* keys = image.Keys();
    // Number reading skips the leading space and stops at the x, so " -40x" gives -40.
    EXPECT_EQ(keys[0].t, -40);
    EXPECT_FLOAT_EQ(keys[0].p.x, 10.0f);
    EXPECT_EQ(keys[0].c, (Color16{0, 0, 255, 255}));
    EXPECT_EQ(keys[0].itpl, 1);
    EXPECT_EQ(keys[1].c, (Color16{0, 0, 0, 0})) << "a key without c is transparent";
}

TEST_F(ClipLibraryTest, TheLaterClipOfANameIsFoundAndTheDirectoryIsSorted)
{
    // Five declarations in two files share three names. The second b replaces the first inside one
    // file, and the a of the second file replaces that of the first, so the order of LoadText
    // calls decides which one is found.
    const std::string xml =
        ClipXml(R"(<Clip id="b" w="1"/><Clip id="a"/><Clip id="b" w="2"/><Clip id="ab"/>)");
    ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "one.xml"));
    const std::string second = ClipXml(R"(<Clip id="a" w="5"/>)");
    ASSERT_TRUE(loader.LoadText(second.data(), second.size(), "two.xml"));
    ASSERT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
    CClipLibrary& library = CClipLibrary::Instance();
    EXPECT_EQ(library.GetClipCount(), 3u);
    for (const auto& [name, width] :
         std::vector<std::pair<const char*, float>>{{"a", 5}, {"ab", 0}, {"b", 2}})
    {
        const ClipDeclaration* clip = library.FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FLOAT_EQ(clip->w, width) << name;
    }
    EXPECT_EQ(library.FindClip("c"), nullptr);
    EXPECT_EQ(library.FindClip(""), nullptr);
    // The directory begins 8 bytes into the image. Its order by name is what a search by halving
    // relies on, and "a" sorts before "ab" because a prefix comes first.
    const auto* entries = reinterpret_cast<const ClipDirectoryEntry*>(library.GetImage() + 8);
    EXPECT_EQ(entries[0].name.View(), "a");
    EXPECT_EQ(entries[1].name.View(), "ab");
    EXPECT_EQ(entries[2].name.View(), "b");
    // The hash is already stored in the image, so it has to agree with the one computed for a name
    // at run time.
    EXPECT_NE(entries[0].name.CachedHash(), 0);
}

TEST_F(ClipLibraryTest, MisplacedElementsAreSkippedNotWrittenOverOtherRecords)
{
    // The image accepts keys, then sounds, then key ids, because these lists lie one behind the
    // other in its record. Once a sound is stored, the key at 20 comes too late, and after the key
    // id so does the sound "late"; adding either would shift or overwrite what follows.
    const ClipDeclaration* clip = Adopt(R"(<kp t="5"/><image id="stray"/>
      <Clip id="c"><kp t="1"/><sd k="1" id="x"/><p a="0 0"/>
        <image id="i" i_id="pic"><p a="0.5 0.5"/><kp t="10"/><sd k="10" id="s"/><kp t="20"/>
          <image id="nested"/><kpid k="10" id="n"/><sd k="20" id="late"/></image>
        <clip id="v" clip_id="inner"><kp t="3"><kp t="4"/></kp></clip>
        <path id="deep"><image id="inside"/></path>
      </Clip>)",
                                        "c");
    ASSERT_NE(clip, nullptr);
    const std::vector<const ObjectDeclaration*> objects = ObjectsOf(*clip);
    ASSERT_EQ(objects.size(), 3u);
    const ObjectDeclaration& image = *objects[0];
    EXPECT_EQ(image.TypePart<ImagePart>().image.View(), "pic") << "a point inside an image is refused";
    EXPECT_EQ(image.keyCount, 1);
    EXPECT_EQ(image.soundCount, 1);
    EXPECT_EQ(image.keyIdCount, 1);
    EXPECT_EQ(image.Sounds()[0].id.View(), "s");
    EXPECT_EQ(image.size, image.ExpectedSize());
    // A key nested in another key is still inside the clip object, so both are added to it in
    // turn.
    EXPECT_EQ(objects[1]->keyCount, 2);
    // The image written inside the path adds no object of its own, which leaves three in the clip.
    EXPECT_EQ(objects[2]->type, kObjectPath);
    // The finished image has to pass the same validation that guards a cache file, even after so
    // many refused elements.
    EXPECT_TRUE(CClipLibrary::ValidateImage(CClipLibrary::Instance().GetImage(),
                                            CClipLibrary::Instance().GetImageSize()));
}

TEST_F(ClipLibraryTest, AnObjectPastTheRecordLimitDropsItsClipOnly)
{
    // One key more than the 255 an object may have. Loading still succeeds and the neighbouring
    // clip is kept, so one oversized clip does not cost the whole file.
    std::string keys;
    for (int i = 0; i < 256; ++i)
        keys += "<kp t=\"" + std::to_string(i) + "\"/>";
    const std::string xml =
        ClipXml("<Clip id=\"big\"><image id=\"i\">" + keys + "</image></Clip><Clip id=\"ok\"/>");
    ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "big.xml"));
    EXPECT_EQ(loader.ClipCount(), 1u);
    EXPECT_EQ(loader.ErrorCount(), 1);
    const std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    // The limit is reported once for the clip.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Message");
    EXPECT_EQ(shown[0].text, "ClipsLoader - clip can't have more than 255 keypoints, aborting");
}

TEST_F(ClipLibraryTest, LooseFilesAreListedAndTheGroupAndStateFilesSkipped)
{
    // The names groups.xml and Groups.XML must be able to exist side by side here, as they do on a
    // case-sensitive file system.
    WriteFile("clips/a.xml", ClipXml("<Clip id=\"from_a\"/>"));
    WriteFile("clips/groups.xml", ClipXml("<Clip id=\"from_groups\"/>"));
    WriteFile("clips/state.xml", ClipXml("<Clip id=\"from_state\"/>"));
    WriteFile("clips/State2.xml", ClipXml("<Clip id=\"from_state2\"/>"));
    WriteFile("clips/Groups.XML", ClipXml("<Clip id=\"from_capital\"/>"));
    // Written without the wrapping that ClipXml adds to the others. Its clip is not found, yet
    // Load succeeds and the remaining files are read.
    WriteFile("clips/broken.xml", "<Clip id=\"no_declaration\"/>");
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipLibrary& library = CClipLibrary::Instance();
    EXPECT_TRUE(library.IsOwned());
    EXPECT_NE(library.FindClip("from_a"), nullptr);
    EXPECT_NE(library.FindClip("from_state2"), nullptr);
    EXPECT_NE(library.FindClip("from_capital"), nullptr) << "the skip names are case-sensitive";
    EXPECT_EQ(library.FindClip("from_groups"), nullptr);
    EXPECT_EQ(library.FindClip("from_state"), nullptr);
    EXPECT_EQ(library.FindClip("no_declaration"), nullptr);

    // The properties file, once there, is the only source.
    WriteFile("properties/clips.xml", ClipXml("<Clip id=\"main\"/>"));
    // A second Load replaces the result of the first: from_a disappears although its file is still
    // there.
    ASSERT_TRUE(library.Load());
    EXPECT_NE(library.FindClip("main"), nullptr);
    EXPECT_EQ(library.FindClip("from_a"), nullptr);
}

TEST_F(ClipLibraryTest, NoSourcesGiveAnEmptyLibrary)
{
    // Having nothing to load is not an error: Load succeeds and later lookups answer null.
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    EXPECT_EQ(CClipLibrary::Instance().GetClipCount(), 0u);
    EXPECT_EQ(CClipLibrary::Instance().FindClip("any"), nullptr);
}

TEST_F(ClipLibraryTest, TheCacheIsUsedInPlaceAndFindsWhatTheXmlBuilds)
{
    const std::string xml =
        ClipXml(R"(<Clip id="one" w="10"><image id="i" vis="true"><kp t="0"/></image></Clip>
                                       <Clip id="two" w="20"/>)");
    const std::vector<std::uint8_t> image = Build(xml);
    test::WriteBytes("properties/clips.bindump", image);
    // A different clip goes into the XML, so that finding it would show that the wrong source was
    // read.
    WriteFile("properties/clips.xml", ClipXml("<Clip id=\"xml_only\"/>"));
    CClipLibrary& library = CClipLibrary::Instance();
    ASSERT_TRUE(library.Load());
    // Not owned means that the library works on the file's data without building an image of its
    // own. The comparison of all bytes below shows that nothing was altered on the way.
    EXPECT_FALSE(library.IsOwned());
    ASSERT_EQ(library.GetImageSize(), image.size());
    EXPECT_EQ(std::memcmp(library.GetImage(), image.data(), image.size()), 0);
    EXPECT_EQ(library.FindClip("xml_only"), nullptr);
    ASSERT_NE(library.FindClip("two"), nullptr);
    EXPECT_FLOAT_EQ(library.FindClip("two")->w, 20.0f);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(ClipLibraryTest, FindClipAnswersAsTheDirectorySearchInTheCache)
{
    const std::vector<std::string> names = hx::test::HardLookupNames(250, 8);
    std::string clips;
    // Each clip gets its position in the list plus one as its width, so that a hit can be told
    // apart from a hit on the wrong clip.
    for (std::size_t i = 0; i < names.size(); ++i)
        clips += "<Clip id=\"" + names[i] + "\" w=\"" + std::to_string(i + 1) + "\"/>";
    test::WriteBytes("properties/clips.bindump", Build(ClipXml(clips)));
    CClipLibrary& library = CClipLibrary::Instance();
    ASSERT_TRUE(library.Load());
    EXPECT_FALSE(library.IsOwned());
    // Equal counts also show that the names are distinct, since repeated names would collapse into
    // one entry.
    ASSERT_EQ(library.GetClipCount(), names.size());
    std::vector<std::string> probes = names;
    for (const std::string& miss : hx::test::MissingLookupNames(names))
        probes.push_back(miss);
    for (const std::string& name : probes)
    {
        // Each name is tried twice, as constructed and again after UpdateHash, because both
        // lookups have to give the same answer whether or not the caller has refreshed the hash.
        // For the missing names that answer is compared in the same way.
        NameKey probe(name.c_str());
        EXPECT_EQ(library.FindClip(probe), library.SearchClip(probe)) << name;
        probe.UpdateHash();
        EXPECT_EQ(library.FindClip(probe), library.SearchClip(probe)) << name;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const ClipDeclaration* clip = library.FindClip(names[i].c_str());
        ASSERT_NE(clip, nullptr) << names[i];
        EXPECT_FLOAT_EQ(clip->w, float(i + 1));
    }
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

// Damaged caches: each is reported like a wrong version and the XML is read instead.
TEST_F(ClipLibraryTest, ADamagedCacheIsReportedAndTheXmlUsed)
{
    const std::vector<std::uint8_t> good =
        Build(ClipXml(R"(<Clip id="c"><image id="i"><kp/><sd id="s"/></image></Clip>)"));
    // An 8-byte header and a single directory entry of 100 bytes precede the clip, which puts it
    // at 108. Its first object starts 120 bytes further on, at 228, and the offsets used below
    // count from there.
    const std::uint32_t firstClip = 8 + 100;
    struct Case
    {
        // The damage is applied to a copy of the good image, and version is the format number that
        // the dialog must then name.
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        int version;
    };
    // Only the first case alters the version byte, so the others are reported with the supported
    // format 2. A count of 200 would need 20000 bytes of directory, and 0x40 in the second byte of
    // the clip size makes it more than 16000, both far past the end of this small image. The sound
    // follows the 372 bytes of the image object and its one key of 72, and its name begins after 4
    // more bytes.
    const std::vector<Case> cases = {
        {"wrong version", [](auto& b) { b[3] = 3; }, 3},
        {"cut short", [](auto& b) { b.resize(b.size() - 5); }, 2},
        {"count too large", [](auto& b) { b[4] = 200; }, 2},
        {"offset past the end", [](auto& b) { b[8 + 96 + 2] = 0x7F; }, 2},
        {"name length past its capacity", [](auto& b) { b[8] = 120; }, 2},
        {"wrong hash", [](auto& b) { b[8 + 4] ^= 0x55; }, 2},
        {"clip size too large", [&](auto& b) { b[firstClip + 1] = 0x40; }, 2},
        {"object size too small", [&](auto& b) { b[firstClip + 120] = 8; }, 2},
        {"key count larger than the object", [&](auto& b) { b[firstClip + 120 + 271] = 9; }, 2},
        {"unknown object type", [&](auto& b) { b[firstClip + 124] = 9; }, 2},
        {"sound name past its capacity", [&](auto& b) { b[firstClip + 120 + 372 + 72 + 4] = 100; }, 2},
        {"empty file", [](auto& b) { b.clear(); }, 0},
    };
    WriteFile("properties/clips.xml", ClipXml("<Clip id=\"fallback\"/>"));
    for (const Case& c : cases)
    {
        // A fresh copy for every case, so that the damages do not add up and each one has to be
        // detected by itself.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        test::WriteBytes("properties/clips.bindump", bytes);
        ASSERT_TRUE(CClipLibrary::Instance().Load()) << c.what;
        EXPECT_NE(CClipLibrary::Instance().FindClip("fallback"), nullptr) << c.what;
        // The clip c exists only in the cache, so finding it would mean that a damaged image was
        // accepted.
        EXPECT_EQ(CClipLibrary::Instance().FindClip("c"), nullptr) << c.what;
        if (bytes.empty())
            continue; // an empty file does not map: it is no cache at all
        // Taking the dialogs also empties the list, so that the next case again counts from zero.
        const std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].caption, "Error");
        EXPECT_EQ(shown[0].text, "'properties/clips.bindump' has wrong format version or is corrupted.\n"
                                 "Supported format: 2, format in bindump: " +
                                     std::to_string(c.version))
            << c.what;
    }
}
} // namespace
} // namespace hx::misc::anim
