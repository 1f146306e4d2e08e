/*
 * Builds whole scenes from made-up records and checks order, lookups, object creation, groups,
 * cloning, and saving and loading of state. The fixture lays out the bytes, keeps them, and hands
 * them to its scene; state tests then save that scene with Capture and read the bytes back into it
 * or into a second scene built from similar records. Saved bytes are matched by object count and
 * guid, so both scenes need the same objects for a load to succeed. Videos here name files that
 * cannot be opened, so no player is involved.
 */
#include "qe/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"
#include "tests/qe/SceneRecords.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace qe
{
namespace
{
using test::AreaRecord;
using test::GroupRecord;
using test::SceneBytes;

// Covers 0 to 10 both ways, so (5, 5) is its centre and a sure hit.
std::vector<std::uint8_t> Square(const char* id, std::uint64_t guid, std::uint32_t flags = 0)
{
    return AreaRecord(id, guid, flags, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// GetStateSize sets the buffer and SaveState has to fill it exactly, so each use also checks that
// the two agree. The scene is not const because saving sorts the objects first when depth sorting
// is on.
std::vector<std::uint8_t> Capture(CScene& scene)
{
    CStateWriter writer;
    writer.Allocate(scene.GetStateSize());
    scene.SaveState(writer);
    EXPECT_EQ(writer.GetPosition(), scene.GetStateSize());
    return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

class SceneTest : public ::testing::Test
{
protected:
    // A message box would hold up an unattended run until somebody closed it.
    void SetUp() override { hx::SetMessageBoxSilent(true); }
    void Build(const std::vector<std::vector<std::uint8_t>>& objects)
    {
        m_Bytes = SceneBytes("hall", 0x55, 3, objects);
        m_Scene.Build(*test::AsScene(m_Bytes), nullptr, nullptr);
    }
    // Declared ahead of the scene so that it is destroyed after it: objects keep the address of
    // their record in these bytes.
    std::vector<std::uint8_t> m_Bytes;
    CScene m_Scene;
};

TEST_F(SceneTest, TheFirstRecordIsFrontMostAndTheHeaderIsCopied)
{
    Build({Square("a", 1), Square("b", 2), Square("c", 3)});
    ASSERT_EQ(m_Scene.GetObjects().size(), 3u);
    EXPECT_EQ(std::string(m_Scene.GetObjects()[0]->GetId().c_str()), "a");
    // Depths come from the record order, -1 for the first and -3 for the third, so a greater depth
    // is nearer the front.
    EXPECT_EQ(m_Scene.GetObjects()[0]->GetDepth(), -1.0f);
    EXPECT_EQ(m_Scene.GetObjects()[2]->GetDepth(), -3.0f);
    EXPECT_EQ(m_Scene.GetGuid(), 0x55u);
    // The fixture's flags are 3, that is 1 and 2 together, so 2 is set and 4 is not.
    EXPECT_TRUE(m_Scene.HasFlag(2));
    EXPECT_FALSE(m_Scene.HasFlag(4));
    EXPECT_EQ(m_Scene.GetSize().width, 1280);
    EXPECT_EQ(m_Scene.GetWorkArea().y, 20);
    EXPECT_EQ(m_Scene.GetWorkArea().height, 700);
    EXPECT_EQ(std::string(m_Scene.GetObjects()[1]->GetPath().c_str()), "hall/b");
}

TEST_F(SceneTest, PathsTooLongForTheKeyAreCutToFit)
{
    const std::string sceneId(80, 's');
    const std::string objectId(80, 'o');
    m_Bytes = SceneBytes(sceneId.c_str(), 1, 0, {Square(objectId.c_str(), 2)});
    m_Scene.Build(*test::AsScene(m_Bytes), nullptr, nullptr);
    const hx::NameKey path = m_Scene.GetObjects()[0]->GetPath();
    // The full path has 80 + 1 + 80 = 161 characters. One place of the key's capacity is left for
    // the closing zero.
    EXPECT_EQ(std::string(path.c_str()), (sceneId + "/" + objectId).substr(0, hx::NameKey::kCapacity - 1));
    EXPECT_TRUE(path.Equals(hx::NameKey(std::string_view(path.c_str())))) << "the cached hash is the text's";
    // With neither a scene nor an id, the separator is all that is left of the path.
    CAreaObject loose(nullptr);
    EXPECT_EQ(std::string(loose.GetPath().c_str()), "/");

    // Two-byte letters across the cut: the letter that does not fit whole is left out whole.
    std::string wide;
    // Ends at 84 bytes, 42 letters. Behind the 4 bytes of "hal/" letters begin at even offsets, so
    // 41 of them fit whole: 4 + 41 * 2 = 86.
    while (wide.size() < 84)
        wide += "\xD0\x96";
    m_Bytes = SceneBytes("hal", 1, 0, {Square(wide.c_str(), 2)});
    CScene other;
    other.Build(*test::AsScene(m_Bytes), nullptr, nullptr);
    const std::string cut = other.GetObjects()[0]->GetPath().c_str();
    EXPECT_EQ(cut, ("hal/" + wide).substr(0, 86)) << "87 bytes would split a letter";
}

TEST_F(SceneTest, RecordsTheFactoryCannotMakeAreLeftOutOfListsAndState)
{
    // A kind with no payload the reader knows: the record is its header alone.
    const auto unknown = test::Header("u", 8, 0, 9);
    auto custom = Square("x", 9);
    const hx::NameKey ctype("nobody");
    // Overwrites the custom type name inside the finished header. The record's length stays the
    // same, so the records after it are still found.
    std::memcpy(custom.data() + 96, &ctype, sizeof(ctype));
    Build({Square("a", 1), unknown, GroupRecord("g", 4, 0, {custom, Square("in", 5)}), custom});
    ASSERT_EQ(m_Scene.GetObjects().size(), 2u);
    // The group is the third record but the second object made, so it gets -2: a record left out
    // uses up no depth.
    EXPECT_EQ(m_Scene.GetObjects()[1]->GetDepth(), -2.0f);
    auto* group = static_cast<CGroupObject*>(m_Scene.FindObject(hx::NameKey("g")));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCount(), 1u);
    // 8 bytes for the scene, 12 for the guid and depth of each of its two objects, then the object
    // states: 12 for "a", 16 for the group and 12 for its one child.
    EXPECT_EQ(m_Scene.GetStateSize(), 8u + 24u + 40u);
    // The set that clones are taken from leaves the record out as well.
    EXPECT_EQ(m_Scene.CloneObject(hx::NameKey("x")), nullptr);
}

std::unique_ptr<CSceneObject> MakeArea(CScene& scene)
{
    return std::make_unique<CAreaObject>(&scene);
}

// Both records ask for the "zone" creator, which makes an area. That suits the first record, but
// the second holds an image, so its object is dropped.
TEST_F(SceneTest, ARegisteredCustomCreatorMakesItsKindAndAWrongKindIsRefused)
{
    CScene::RegisterCustomObject("zone", &MakeArea);
    auto zone = Square("z", 1);
    auto wrong = test::ImageRecord("w", 2, 0, "none", {255, 255, 255, 255}, {});
    const hx::NameKey ctype("zone");
    std::memcpy(zone.data() + 96, &ctype, sizeof(ctype));
    std::memcpy(wrong.data() + 96, &ctype, sizeof(ctype));
    Build({zone, wrong});
    // Creators are registered for the whole class, not for one scene, so the name is taken out
    // again for later tests. This comes before the first ASSERT, which could end the test early.
    CScene::RegisterCustomObject("zone", nullptr);
    ASSERT_EQ(m_Scene.GetObjects().size(), 1u);
    EXPECT_TRUE(m_Scene.GetObjects()[0]->HitTest(5, 5));
}

struct DepthCase
{
    float depthA;
    std::uint64_t guidA;
    float depthB;
    std::uint64_t guidB;
    bool aInFront;
};

TEST_F(SceneTest, DepthOrderFallsBackToTheGuidWithinOneStep)
{
    // Depths tie when they differ by less than a small fixed step. -0.5 and -0.50000006 are about
    // 0.00000006 apart and tie; -1 and -1.0000001 are about 0.00000012 apart and do not. In the
    // last row the first guid is negative when read as signed, so it loses to 1.
    const DepthCase cases[] = {
        {-1.0f, 5, -1.0f, 9, false},
        {-1.0f, 9, -1.0f, 5, true},
        {-0.5f, 5, -0.50000006f, 9, false}, // equal: the larger guid wins
        {-1.0f, 5, -1.0000001f, 9, true},   // one full step apart: the depth wins
        {-2.0f, 9, -1.0f, 5, false},
        {0.0f, 0x8000000000000000ull, 0.0f, 1, false}, // guids compare signed
    };
    for (const DepthCase& c : cases)
    {
        auto a = Square("a", c.guidA);
        auto b = Square("b", c.guidB);
        CAreaObject objectA(nullptr), objectB(nullptr);
        objectA.LoadFromRecord(test::AsRecord(a));
        objectB.LoadFromRecord(test::AsRecord(b));
        objectA.SetDepth(c.depthA);
        objectB.SetDepth(c.depthB);
        EXPECT_EQ(CScene::IsInFront(objectA, objectB), c.aInFront) << c.depthA << " " << c.depthB;
    }
}

TEST_F(SceneTest, DepthSortingRunsOnUpdateOnlyWhenSwitchedOn)
{
    Build({Square("a", 5), Square("b", 9)});
    // Puts the first object behind the second, which has -2. The next update must still leave the
    // order alone, as sorting is off.
    m_Scene.GetObjects()[0]->SetDepth(-3.0f);
    m_Scene.Update();
    EXPECT_EQ(m_Scene.GetObjects()[0]->GetGuid(), 5u);
    m_Scene.SetDepthSorting(true);
    m_Scene.Update();
    EXPECT_EQ(m_Scene.GetObjects()[0]->GetGuid(), 9u);
    // Index 0 is now guid 9. Moving it to -3 makes it tie with guid 5, which the guid then
    // decides.
    m_Scene.GetObjects()[0]->SetDepth(-3.0f);
    m_Scene.Update();
    EXPECT_EQ(m_Scene.GetObjects()[0]->GetGuid(), 9u); // equal depths: guid 9 in front
}

// Flushes first, so that lines still held by the log reach the file before it is read. The name
// must match the one given to Open; a file that cannot be opened reads as an empty string.
std::string ReadLog()
{
    hx::CLog::Instance().Flush();
    std::ifstream in("scene.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(SceneTest, LookupsFindTheFrontMostOfAnIdAlsoAfterTheOrderChanged)
{
    Build({Square("a", 1), Square("twin", 2), Square("b", 3), Square("twin", 4)});
    // Plain pointers stay good across a sort, since sorting moves the owning pointers and not the
    // objects. The indices do not.
    CSceneObject* first = m_Scene.GetObjects()[1].get();
    CSceneObject* second = m_Scene.GetObjects()[3].get();
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("twin")), first);
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("b")), m_Scene.GetObjects()[2].get());
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("none")), nullptr);
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("")), nullptr) << "every object here has an id";
    // The second twin moves to the front.
    second->SetDepth(0.0f);
    m_Scene.SetDepthSorting(true);
    m_Scene.Update();
    ASSERT_EQ(m_Scene.GetObjects()[0].get(), second);
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("twin")), second);
    // Sends the second twin behind everything again, so a lookup that remembered its earlier
    // answer would fail.
    second->SetDepth(-9.0f);
    m_Scene.Update();
    EXPECT_EQ(m_Scene.FindObject(hx::NameKey("twin")), first);
}

TEST_F(SceneTest, TypedLookupsNameTheKindAndTheSceneWhenTheyMiss)
{
    // Has to come before the lookups, whose misses are read back from this file.
    ASSERT_TRUE(hx::CLog::Instance().Open(u"scene.log"));
    Build({test::ClipRecord("door", 1, 0, "none", {255, 255, 255, 255}, {}, false, false), Square("floor", 2),
           GroupRecord("set", 3, 0, {Square("mat", 4)})});
    // A clip is not accepted as an image: the id exists, yet the lookup gives null and logs the
    // kind that was asked for.
    EXPECT_EQ(m_Scene.GetImage(hx::NameKey("door")), nullptr);
    EXPECT_NE(ReadLog().find("Id: 'door'  Type: 'Image'  Scene: 'hall'."), std::string::npos);
    EXPECT_NE(m_Scene.GetArea(hx::NameKey("floor")), nullptr);
    EXPECT_NE(m_Scene.GetGroup(hx::NameKey("set")), nullptr);
    CAreaObject* area = nullptr;
    EXPECT_TRUE(m_Scene.TryGetArea(hx::NameKey("floor"), area));
    EXPECT_NE(area, nullptr);
    EXPECT_FALSE(m_Scene.TryGetArea(hx::NameKey("door"), area));
    auto* group = m_Scene.GetGroup(hx::NameKey("set"));
    EXPECT_NE(group->GetArea(hx::NameKey("mat")), nullptr);
    EXPECT_EQ(group->GetClip(hx::NameKey("mat")), nullptr);
    // When a group is searched, the log's scene field carries the id of the group, here "set".
    EXPECT_NE(ReadLog().find("Id: 'mat'  Type: 'Clip'  Scene: 'set'."), std::string::npos);
    hx::CLog::Instance().Close();
}

TEST_F(SceneTest, ClonesComeFromTheAsLoadedObjects)
{
    Build({Square("a", 1, 0)});
    // Changes the live object alone. The copy must show the state 0 of the record, not kHidden.
    m_Scene.GetObjects()[0]->SetState(CSceneObject::kHidden);
    std::unique_ptr<CSceneObject> copy = m_Scene.CloneObject(hx::NameKey("a"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetState(), 0);
    EXPECT_NE(copy.get(), m_Scene.GetObjects()[0].get());
}

TEST_F(SceneTest, GroupsPassOperationsOnAndHideSuppressedChildrenFromHits)
{
    // The two children do not overlap: the inactive one covers 0 to 10, the other 20 to 30, so
    // each point tested belongs to one child.
    Build({GroupRecord("g", 1, 0,
                       {Square("inactive", 2, CSceneObject::kInactive),
                        AreaRecord("far", 3, 0, {{20, 20}, {30, 20}, {30, 30}, {20, 30}})}),
           GroupRecord("empty", 4, 0, {})});
    auto* group = static_cast<CGroupObject*>(m_Scene.FindObject(hx::NameKey("g")));
    EXPECT_FALSE(group->HitTest(5, 5)); // only the inactive child covers it
    EXPECT_TRUE(group->HitTest(25, 25));
    // 5 is the centre of the first child, inactive or not; the middle of both children would be
    // 15.
    EXPECT_FLOAT_EQ(group->GetPosition().x, 5.0f);
    // A group without children has no first child to ask, so position, size and angle must come
    // out as zero.
    auto* empty = m_Scene.FindObject(hx::NameKey("empty"));
    EXPECT_EQ(empty->GetPosition().x, 0.0f);
    EXPECT_EQ(empty->GetSize().y, 0.0f);
    EXPECT_EQ(empty->GetAngle(), 0.0f);
    EXPECT_FALSE(empty->HitTest(0, 0));
    // Taken before the child is hidden, so that the hit on the copy proves the children were
    // copied and not shared.
    std::unique_ptr<CSceneObject> copy = group->Clone();
    group->GetChildren()[1]->SetState(CSceneObject::kHidden);
    EXPECT_FALSE(group->HitTest(25, 25));
    EXPECT_TRUE(copy->HitTest(25, 25)); // the clone owns its own children
}

TEST_F(SceneTest, StateSizeCountsGroupsWithTheirChildren)
{
    Build({GroupRecord("g", 1, 0, {Square("a", 2), Square("b", 3), Square("c", 4)})});
    // 8 for the scene, 12 for the group's guid and depth, 16 for the group's own state, and 12 for
    // each of its three children. The children have no depth entry of their own.
    EXPECT_EQ(m_Scene.GetStateSize(), 8u + 12u + 16u + 36u);
}

TEST_F(SceneTest, SavedStateRestoresOpenCountDepthsAndObjects)
{
    Build({Square("a", 1), GroupRecord("g", 2, 0, {Square("c", 3)})});
    for (int i = 0; i < 3; ++i)
        m_Scene.Open();
    // The count is one less than the number of openings: three calls give 2.
    EXPECT_EQ(m_Scene.GetOpenCount(), 2);
    m_Scene.GetObjects()[0]->SetDepth(-5.0f); // behind the group now
    m_Scene.SetDepthSorting(true);
    static_cast<CGroupObject&>(*m_Scene.GetObjects()[1]).GetChildren()[0]->SetState(CSceneObject::kDisabled);
    const std::vector<std::uint8_t> saved = Capture(m_Scene);
    EXPECT_EQ(m_Scene.GetObjects()[0]->GetGuid(), 2u); // sorted before it saved

    std::vector<std::uint8_t> bytes =
        SceneBytes("hall", 0x55, 0, {Square("a", 1), GroupRecord("g", 2, 0, {Square("c", 3)})});
    // Starts in record order with "a" in front. Loading must bring back the depths and also the
    // order they imply, without an update in between.
    CScene fresh;
    fresh.Build(*test::AsScene(bytes), nullptr, nullptr);
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    ASSERT_TRUE(fresh.LoadState(reader));
    EXPECT_EQ(fresh.GetOpenCount(), 2);
    EXPECT_EQ(fresh.GetObjects()[0]->GetGuid(), 2u);
    EXPECT_EQ(fresh.GetObjects()[1]->GetDepth(), -5.0f);
    const auto& group = static_cast<CGroupObject&>(*fresh.GetObjects()[0]);
    EXPECT_EQ(group.GetChildren()[0]->GetState(), CSceneObject::kDisabled);
}

TEST_F(SceneTest, ASavedDepthThatIsNoNumberOrFarOffLoadsAsZero)
{
    // Games cut depths to whole numbers, so a damaged one must fit the integer.
    const float damaged[] = {2.5e26f, -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (const float value : damaged)
    {
        Build({Square("a", 1), Square("b", 2)});
        std::vector<std::uint8_t> saved = Capture(m_Scene);
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        // The first 8 skips the scene's own bytes and the second the guid of the first entry; the
        // float's four bytes follow, low byte first.
        for (int k = 0; k < 4; ++k)
            saved[8 + 8 + std::size_t(k)] = std::uint8_t(bits >> (8 * k)); // the first depth
        CStateReader reader(saved.data(), std::uint32_t(saved.size()));
        // One damaged depth does not fail the load: that object gets 0, and the other keeps its
        // saved -2.
        ASSERT_TRUE(m_Scene.LoadState(reader)) << value;
        // Objects are told apart by guid, because loading may reorder the list.
        for (const auto& object : m_Scene.GetObjects())
            if (object->GetGuid() == 1u)
                EXPECT_EQ(object->GetDepth(), 0.0f) << value;
            else
                EXPECT_EQ(object->GetDepth(), -2.0f) << value;
    }
}

TEST_F(SceneTest, ForeignOrShortStatesFailTheLoad)
{
    Build({Square("a", 1), Square("b", 2)});
    std::vector<std::uint8_t> saved = Capture(m_Scene);
    // Same scene id and guid but one object fewer, so the saved count does not match.
    std::vector<std::uint8_t> other = SceneBytes("hall", 0x55, 0, {Square("a", 1)});
    CScene smaller;
    smaller.Build(*test::AsScene(other), nullptr, nullptr);
    CStateReader countReader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_FALSE(smaller.LoadState(countReader));

    // The same count and ids this time; just the second guid differs, 7 where 2 was saved.
    std::vector<std::uint8_t> renamed = SceneBytes("hall", 0x55, 0, {Square("a", 1), Square("b", 7)});
    CScene changed;
    changed.Build(*test::AsScene(renamed), nullptr, nullptr);
    CStateReader guidReader(saved.data(), std::uint32_t(saved.size()));
    EXPECT_FALSE(changed.LoadState(guidReader));

    // Cuts into the last object's state word, so the load runs out of bytes after the earlier
    // parts have matched.
    CStateReader shortReader(saved.data(), std::uint32_t(saved.size() - 3));
    EXPECT_FALSE(m_Scene.LoadState(shortReader));
}

TEST_F(SceneTest, VideosThatCannotOpenHaveNoPlayerAndKeepTheirOpenBit)
{
    Build({test::VideoRecord("v", 1, "missing.webm", "", {50, 50, 20, 10, 0}, true, false),
           GroupRecord("g", 2, 0,
                       {test::VideoRecord("w", 3, "missing.ogv", "alpha.ogv", {}, false, true, true)})});
    auto& video = static_cast<CVideoObject&>(*m_Scene.GetObjects()[0]);
    auto& inner =
        static_cast<CVideoObject&>(*static_cast<CGroupObject&>(*m_Scene.GetObjects()[1]).GetChildren()[0]);
    EXPECT_EQ(video.GetFlags(), CVideoObject::kPlayOnOpen);
    // The second video is also built as looping, but that does not show in these flags: the alpha
    // name gives kTranslucent and the flip gives kMirrorH.
    EXPECT_EQ(inner.GetFlags(), CVideoObject::kTranslucent | CVideoObject::kMirrorH);
    m_Scene.Open();
    EXPECT_FALSE(video.HasPlayer());
    EXPECT_FALSE(video.HitTest(50, 50));
    EXPECT_EQ(video.GetLength(), 0u);
    inner.Play(); // a looping video marks itself to play on open
    EXPECT_TRUE(inner.GetFlags() & CVideoObject::kPlayOnOpen);
    m_Scene.Close(true); // the looping one keeps its bit, the other loses it
    EXPECT_FALSE(video.GetFlags() & CVideoObject::kPlayOnOpen);
    EXPECT_TRUE(inner.GetFlags() & CVideoObject::kPlayOnOpen);
    // Stop clears the bit for a looping video too, unlike Close.
    inner.Stop();
    EXPECT_FALSE(inner.GetFlags() & CVideoObject::kPlayOnOpen);

    video.Play(); // not looping: the bit is left as it was
    EXPECT_FALSE(video.GetFlags() & CVideoObject::kPlayOnOpen);
}

TEST_F(SceneTest, AVideoSavesItsOpenBitInItsStateWord)
{
    Build({test::VideoRecord("v", 1, "missing.webm", "", {}, true, false)});
    auto& video = static_cast<CVideoObject&>(*m_Scene.GetObjects()[0]);
    video.SetState(CSceneObject::kHidden);
    const std::vector<std::uint8_t> saved = Capture(m_Scene);
    std::uint32_t word = 0;
    // Skips 8 bytes for the scene, 12 for the guid and depth entry, and the 8 of the guid that
    // opens the object's own state.
    std::memcpy(&word, saved.data() + 8 + 12 + 8, 4);
    EXPECT_EQ(word, CVideoObject::kSavedPlayOnOpen | CSceneObject::kHidden);
    // Clears both the bit and the state, so whatever is found after the load came from the saved
    // bytes.
    video.Stop();
    video.SetState(0);
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    ASSERT_TRUE(m_Scene.LoadState(reader));
    // On loading, the saved bit goes back into the video's flags and does not stay behind in its
    // state.
    EXPECT_EQ(video.GetState(), CSceneObject::kHidden);
    EXPECT_TRUE(video.GetFlags() & CVideoObject::kPlayOnOpen);
}
} // namespace
} // namespace qe
