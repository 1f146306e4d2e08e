/*
 * Builds levels from a small quest file and checks how they are found by name, searched, saved,
 * loaded, ticked and timed. The fixture writes the XML, loads the scene and script holders and
 * installs a script builder, and a test then creates levels through the scene holder. The
 * builder's script object records the calls it gets in static and instance fields, which the tests
 * read back. The newest script is reached through one static pointer, so a test must use it before
 * creating another level. Reading the shown dialogs also empties their queue.
 */
#include "qe/Level.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "engine/platform/dialog/Dialog.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/LevelScript.h"
#include "qe/QuestData.h"
#include "qe/QuestGuid.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qe
{
namespace
{
namespace fs = std::filesystem;

// castle: a yard, then a start hall and a minigame attic listed through a group of scenes.
// cellar: two scenes, none of them the start. void: no scenes at all.
const std::string kXml = test::QuestXml(R"(<Structure>
  <level id="castle"><scene id="yard" guid="S1" size="800 600"/>
    <group id="wing"><scene id="hall" guid="S2" flags="1"/><scene id="attic" guid="S3" flags="2"/></group>
  </level>
  <level id="cellar"><scene id="vault" guid="V1"/><scene id="crypt" guid="V2"/></level>
  <level id="void"/>
</Structure>
<scene_content guid="S1"><objects><area id="key" guid="O1"><point offset="0 0"/><point offset="9 0"/>
  <point offset="9 9"/></area><group id="shelf" guid="O2"><area id="cup" guid="O3"/><area id="lid" guid="O4"/>
  </group></objects><scripts/></scene_content>
<scene_content guid="S2"><objects><area id="door" guid="O5"/><area guid="O6"/><area id="key" guid="O7"/>
  </objects><scripts/></scene_content>
<scene_content guid="S3"><objects/><scripts/></scene_content>
<scene_content guid="V1"><objects><area id="urn" guid="O8"/></objects><scripts/></scene_content>
<scene_content guid="V2"><objects/><scripts/></scene_content>
)");

// yard: 8 + (12 + 12) + (12 + 16 + 2 x 12); hall: 8 + 3 x 24; attic: 8.
constexpr std::uint32_t kCastleScenesSize = 4 + (8 + 84) + (8 + 80) + (8 + 8);

// Stands in for the quest script of the scripts library at the level's seam: it saves a fixed
// pattern of its own length and records what the level asks of it.
class StandInScript : public ILevelScript
{
public:
    static inline std::uint32_t s_StateSize = 50;
    static inline StandInScript* s_Last = nullptr;
    static inline std::string s_RecordId;
    static inline void* s_Context = nullptr;

    StandInScript() { s_Last = this; }
    ~StandInScript() override
    {
        // Levels overlap in several tests, so the destructor of an older script must leave the
        // pointer to a newer one alone; clearing it unconditionally would lose the script still in
        // use.
        if (s_Last == this)
            s_Last = nullptr;
    }
    static std::unique_ptr<ILevelScript> Build(const ScriptLevelRecord& record, CLevel&, void* context)
    {
        s_RecordId = record.id.c_str();
        s_Context = context;
        return std::make_unique<StandInScript>();
    }

    void Update() override { ++updates; }
    void Start() override { ++starts; }
    bool IsBusy() const override { return busy; }
    std::uint32_t GetStateSize() const override { return s_StateSize; }
    void SaveState(CStateWriter& writer) override
    {
        // The bytes count up from mark and wrap at 256: with mark 0x40 and 50 bytes they run from
        // 0x40 to 0x71. The number written must equal GetStateSize, which Capture checks for the
        // level as a whole.
        for (std::uint32_t i = 0; i < s_StateSize; ++i)
            writer.WriteByte(std::uint8_t(mark + i));
    }
    bool LoadState(CStateReader& reader) override
    {
        // The first saved byte is the writer's mark, so loaded shows whose state arrived. It does
        // not go into mark, so a loaded script still saves its own pattern until a test sets mark.
        loaded = reader.ReadByte();
        // The remaining values do not matter, but they have to be read: a section that was cut
        // short shows up as a failed reader.
        for (std::uint32_t i = 1; i < s_StateSize; ++i)
            reader.ReadByte();
        return !reader.HasFailed() && loadResult;
    }

    int updates = 0;
    int starts = 0;
    bool busy = false;
    bool loadResult = true;
    std::uint8_t mark = 0x40;
    std::uint8_t loaded = 0;
};

class RecordingOwner : public CSavableState
{
public:
    bool SaveState() override
    {
        ++requests;
        return answer;
    }
    int requests = 0;
    bool answer = true;
};

// Sizes the buffer from GetStateSize alone, then requires SaveState to end exactly there: an
// overflow means the reported size was too small, a position short of it that it was too large.
std::vector<std::uint8_t> Capture(CLevel& level)
{
    CStateWriter writer;
    writer.Allocate(level.GetStateSize());
    level.SaveState(writer);
    EXPECT_FALSE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetPosition(), level.GetStateSize());
    return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

// Quest files in the work folder's "properties/", read by the real holders.
class LevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hx::platform::ForceDialogHeadless(true);
        // The file has to exist before the holders read it, and both holders have to be loaded
        // before Create, since a level takes its scenes from one and its script record from the
        // other.
        test::WriteQuestFile(kXml);
        m_Scenes.LoadScenes();
        GetScriptData().LoadScripts();
        StandInScript::s_StateSize = 50;
        CQuestData::SetQuestScriptBuilder(&StandInScript::Build);
        hx::platform::TakeShownDialogs();
    }
    void TearDown() override
    {
        // The builder and the script data are shared by the whole process, so both are undone here
        // and do not reach the next test.
        CQuestData::SetQuestScriptBuilder(nullptr);
        GetScriptData().Free();
        fs::remove_all("properties");
    }
    std::unique_ptr<CLevel> Create(const char* name)
    {
        // The address of m_Context serves as a mark to recognise in the builder, and m_Owner is
        // passed by pointer; both are members, so they outlive the levels held in a test body.
        return m_Scenes.CreateLevel(name, &m_Context, &m_Owner);
    }
    static std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> texts;
        for (const auto& shown : hx::platform::TakeShownDialogs())
            texts.push_back(shown.caption + ": " + shown.text);
        return texts;
    }

    CQuestData m_Scenes;
    RecordingOwner m_Owner;
    int m_Context = 0;
};

// Castle's scenes come partly from inside a group element. The test fixes that they end up in one
// contiguous run, which the pointer arithmetic on yard relies on.
TEST_F(LevelTest, IsCreatedByNameWithItsScenesInRecordOrder)
{
    EXPECT_EQ(Create("Castle"), nullptr) << "names compare exactly";
    EXPECT_EQ(Create("nowhere"), nullptr);
    EXPECT_EQ(CQuestData().CreateLevel("castle", nullptr, nullptr), nullptr)
        << "an empty holder has no levels";

    std::unique_ptr<CLevel> level = Create("castle");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->GetName().c_str(), "castle");
    CScene* yard = level->FindScene(hx::NameKey("yard"));
    CScene* hall = level->FindScene(hx::NameKey("hall"));
    CScene* attic = level->FindScene(hx::NameKey("attic"));
    ASSERT_TRUE(yard && hall && attic);
    EXPECT_EQ(level->FindScene(hx::NameKey("vault")), nullptr) << "another level's scene";
    EXPECT_EQ(hall, yard + 1) << "scenes of a group of scenes follow in document order";
    EXPECT_EQ(attic, yard + 2);
    EXPECT_EQ(level->FindSceneByGuid(DecodeGuid("S3")), attic);
    EXPECT_EQ(level->FindSceneByGuid(DecodeGuid("V1")), nullptr);
    EXPECT_EQ(level->GetStartScene(), hall);
    EXPECT_EQ(yard->GetLevel(), level.get());
    EXPECT_EQ(yard->GetSize().width, 800);
    ASSERT_EQ(yard->GetObjects().size(), 2u);
    EXPECT_EQ(static_cast<CGroupObject&>(*yard->GetObjects()[1]).GetCount(), 2u);

    ASSERT_NE(StandInScript::s_Last, nullptr);
    EXPECT_EQ(level->GetQuestScript(), StandInScript::s_Last);
    EXPECT_EQ(StandInScript::s_RecordId, "castle") << "the script record is found by the level's name";
    EXPECT_EQ(StandInScript::s_Context, &m_Context);
}

TEST_F(LevelTest, ObjectsAreFoundByPath)
{
    std::unique_ptr<CLevel> level = Create("castle");
    ASSERT_NE(level, nullptr);
    CScene* yard = level->FindScene(hx::NameKey("yard"));
    CScene* hall = level->FindScene(hx::NameKey("hall"));
    const struct
    {
        // An empty object part is still a name: it matches the object that has no id, so "hall/"
        // finds one while "yard/", where both objects have ids, finds none. A missing slash, an
        // empty or foreign scene part or a second slash gives null.
        const char* path;
        CSceneObject* expected;
    } cases[] = {
        {"yard/key", yard->FindObject(hx::NameKey("key"))},
        {"hall/key", hall->FindObject(hx::NameKey("key"))},
        {"hall/door", hall->FindObject(hx::NameKey("door"))},
        {"hall/", hall->GetObjects()[1].get()}, // the object without an id
        {"yard/", nullptr},
        {"yard", nullptr},
        {"", nullptr},
        {"/key", nullptr},
        {"cellar/urn", nullptr},
        {"yard/cup", nullptr}, // children of groups are not scene objects
        {"yard/key/", nullptr},
        {"hall/door/x", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level->FindObjectByPath(hx::NameKey(c.path)), c.expected) << c.path;
    // Guards the table: if both key lookups gave null, their rows would pass without proving
    // anything.
    EXPECT_NE(cases[0].expected, cases[1].expected);
    EXPECT_EQ(yard->FindObject(hx::NameKey("key"))->GetPath().c_str(), std::string("yard/key"));
}

// A typed lookup that fails gives a shared object of the wanted type instead of null, so a caller
// can go on using the result. The checks compare pointers, because the same object must come back
// from scenes and groups alike.
TEST_F(LevelTest, FailedTypedLookupsHandOutTheStartScenesPlaceholders)
{
    std::unique_ptr<CLevel> level = Create("castle");
    ASSERT_NE(level, nullptr);
    const CPlaceholderObjects& placeholders = level->GetPlaceholders();
    CScene* hall = level->GetStartScene();
    CSceneObject* const all[] = {placeholders.GetImage(), placeholders.GetClip(), placeholders.GetVideo(),
                                 placeholders.GetArea(), placeholders.GetGroup()};
    for (CSceneObject* object : all)
    {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetScene(), hall);
        EXPECT_TRUE(object->GetId().Empty());
        EXPECT_EQ(object->GetGuid(), 0u);
        for (const auto& inScene : hall->GetObjects())
            EXPECT_NE(inScene.get(), object) << "placeholders are in no draw list";
    }
    EXPECT_EQ(placeholders.GetVideo()->GetType(), CSceneObject::kTypeVideo);

    CScene* yard = level->FindScene(hx::NameKey("yard"));
    EXPECT_EQ(yard->GetImage(hx::NameKey("key")), placeholders.GetImage()) << "key is an area";
    EXPECT_EQ(yard->GetClip(hx::NameKey("none")), placeholders.GetClip());
    EXPECT_EQ(yard->GetGroup(hx::NameKey("key")), placeholders.GetGroup());
    EXPECT_EQ(yard->GetArea(hx::NameKey("shelf")), placeholders.GetArea());
    EXPECT_EQ(yard->GetArea(hx::NameKey("key")), yard->GetObjects()[0].get());
    // Four texts for five lookups: the first four miss by type or by id, and the last finds the
    // key as an area and shows nothing.
    const std::vector<std::string> shown = ShownTexts();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Error: Can't find object or object has different type.\nId: 'key'  Type: 'Image'  "
                        "Scene: 'yard'.");

    CAreaObject* area = nullptr;
    EXPECT_FALSE(yard->TryGetArea(hx::NameKey("shelf"), area));
    EXPECT_EQ(area, placeholders.GetArea());
    EXPECT_TRUE(ShownTexts().empty()) << "trying is silent";

    // Groups search their own children: cup is there but is an area, x is absent, and lid is a
    // hit. That makes three texts for the four calls.
    CGroupObject* shelf = yard->GetGroup(hx::NameKey("shelf"));
    ASSERT_NE(shelf, placeholders.GetGroup());
    EXPECT_EQ(shelf->GetImage(hx::NameKey("cup")), placeholders.GetImage());
    EXPECT_EQ(shelf->GetClip(hx::NameKey("cup")), placeholders.GetClip());
    EXPECT_EQ(shelf->GetArea(hx::NameKey("x")), placeholders.GetArea());
    EXPECT_EQ(shelf->GetArea(hx::NameKey("lid")), shelf->GetChildren()[1].get());
    EXPECT_EQ(ShownTexts().size(), 3u);
    // A placeholder group answers its own typed lookups with placeholders too.
    EXPECT_EQ(placeholders.GetGroup()->GetImage(hx::NameKey("cup")), placeholders.GetImage());
    ShownTexts();
}

// Neither cellar scene carries the start flag. The placeholders then belong to the first scene,
// vault, and a lookup in the second scene, crypt, still gets them.
TEST_F(LevelTest, ALevelWithoutAStartSceneStillHasPlaceholdersOnItsFirstScene)
{
    std::unique_ptr<CLevel> cellar = Create("cellar");
    ASSERT_NE(cellar, nullptr);
    EXPECT_EQ(cellar->GetStartScene(), nullptr);
    CScene* vault = cellar->FindScene(hx::NameKey("vault"));
    ASSERT_NE(cellar->GetPlaceholders().GetImage(), nullptr);
    EXPECT_EQ(cellar->GetPlaceholders().GetGroup()->GetScene(), vault);
    EXPECT_EQ(cellar->FindScene(hx::NameKey("crypt"))->GetClip(hx::NameKey("urn")),
              cellar->GetPlaceholders().GetClip());
    ShownTexts();

    std::unique_ptr<CLevel> empty = Create("void");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPlaceholders().GetImage(), nullptr) << "no scene to bind them to";
    EXPECT_EQ(empty->GetStateSize(), 4u + 50u);
    EXPECT_EQ(empty->FindObjectByPath(hx::NameKey("a/b")), nullptr);
}

// The layout is a 4-byte scene count, then for a scene its 8-byte guid and its state, then the
// script's section. Castle's scenes take 4 + 92 + 88 + 16 = 200 bytes, so with the script's 50 the
// level needs 250.
TEST_F(LevelTest, TheStateSizeSumsTheScenesAndTheScript)
{
    std::unique_ptr<CLevel> level = Create("castle");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetStateSize(), kCastleScenesSize + 50);
    const std::vector<std::uint8_t> bytes = Capture(*level);
    EXPECT_EQ(bytes[0], 3) << "the scene count comes first";
    const std::uint64_t yardGuid = DecodeGuid("S1");
    EXPECT_EQ(std::memcmp(&bytes[4], &yardGuid, 8), 0);
    EXPECT_EQ(bytes[kCastleScenesSize], 0x40) << "the script's section follows the scenes";

    // Without a script record the level still saves a script section: an empty count.
    CQuestData::SetQuestScriptBuilder(nullptr);
    std::unique_ptr<CLevel> bare = Create("castle");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetQuestScript(), nullptr);
    EXPECT_EQ(bare->GetStateSize(), kCastleScenesSize + 4);
    const std::vector<std::uint8_t> bareBytes = Capture(*bare);
    EXPECT_EQ(std::vector<std::uint8_t>(bareBytes.end() - 4, bareBytes.end()),
              std::vector<std::uint8_t>(4, 0));
    EXPECT_TRUE(bare->LoadState(bareBytes.data(), std::uint32_t(bareBytes.size())));
    std::vector<std::uint8_t> counted = bareBytes;
    // A count above zero is refused here, since there is no script to take what it announces.
    // Setting the last byte is enough to make the four zero bytes a non-zero number.
    counted.back() = 1;
    EXPECT_FALSE(bare->LoadState(counted.data(), std::uint32_t(counted.size())));
    // Nor does it break without one: nothing to tick, never busy.
    bare->Update();
    bare->StartScript();
    EXPECT_FALSE(bare->IsScriptBusy());
}

TEST_F(LevelTest, ASavedStateRestoresObjectsOpenCountsAndTheScript)
{
    std::unique_ptr<CLevel> played = Create("castle");
    ASSERT_NE(played, nullptr);
    CScene* yard = played->FindScene(hx::NameKey("yard"));
    yard->FindObject(hx::NameKey("key"))->SetState(CSceneObject::kHidden);
    static_cast<CGroupObject&>(*yard->GetObjects()[1]).GetChildren()[1]->SetState(CSceneObject::kDisabled);
    played->FindScene(hx::NameKey("attic"))->Open();
    // Must come before fresh is created, since s_Last then moves to the new level's script. 0x70
    // differs from the default mark, so the loaded byte can be told from an untouched script's.
    StandInScript::s_Last->mark = 0x70;
    const std::vector<std::uint8_t> saved = Capture(*played);

    std::unique_ptr<CLevel> fresh = Create("castle");
    ASSERT_NE(fresh, nullptr);
    // Shows that the states differ before the load; without this a load that does nothing could
    // pass.
    EXPECT_NE(Capture(*fresh), saved);
    ASSERT_TRUE(fresh->LoadState(saved.data(), std::uint32_t(saved.size())));
    CScene* freshYard = fresh->FindScene(hx::NameKey("yard"));
    EXPECT_EQ(freshYard->FindObject(hx::NameKey("key"))->GetState(), CSceneObject::kHidden);
    EXPECT_EQ(fresh->FindScene(hx::NameKey("attic"))->GetOpenCount(), 1);
    EXPECT_EQ(StandInScript::s_Last->loaded, 0x70);
    // The script keeps the loaded byte apart from its mark, so the mark is set by hand; otherwise
    // the captures would differ from byte 200 on.
    StandInScript::s_Last->mark = 0x70;
    EXPECT_EQ(Capture(*fresh), saved);
}

// Loading works through the bytes in order and does not undo what it has applied: damage behind
// the yard's section leaves the key hidden although LoadState returns false. A level whose load
// failed may thus be half changed.
TEST_F(LevelTest, LoadingFailsOnTheFirstStateThatIsNotTheLevels)
{
    std::unique_ptr<CLevel> source = Create("castle");
    ASSERT_NE(source, nullptr);
    source->FindScene(hx::NameKey("yard"))->FindObject(hx::NameKey("key"))->SetState(CSceneObject::kHidden);
    const std::vector<std::uint8_t> good = Capture(*source);
    // Byte 96: the count (4), the yard's guid (8) and the yard's state (84) come before it. The
    // object count case then hits byte 104, just behind the hall's guid.
    const std::uint32_t hallGuidAt = 4 + 8 + 84;

    const struct
    {
        const char* what;
        std::size_t at; // byte to change, or the length to cut to when cut is set
        bool cut;
        bool yardRestored;
    } cases[] = {
        {"scene count", 0, false, false},
        {"first scene guid", 4, false, false},
        {"second scene guid", hallGuidAt, false, true},
        {"an object count of the second scene", hallGuidAt + 8, false, true},
        {"cut inside the first scene", 40, true, false},
        {"cut before the script", kCastleScenesSize, true, true},
        {"cut inside the script", kCastleScenesSize + 10, true, true},
        {"nothing", 0, true, false},
    };
    for (const auto& c : cases)
    {
        std::vector<std::uint8_t> bytes = good;
        // Cutting keeps the first bytes, such as 210 of 250, which leaves the script 10 of its 50.
        // The other cases flip bits of a single byte: a scene count of 3 becomes 0x59, which is
        // 89.
        if (c.cut)
            bytes.resize(c.at);
        else
            bytes[c.at] ^= 0x5A;
        std::unique_ptr<CLevel> level = Create("castle");
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->LoadState(bytes.data(), std::uint32_t(bytes.size()))) << c.what;
        const std::uint16_t keyState =
            level->FindScene(hx::NameKey("yard"))->FindObject(hx::NameKey("key"))->GetState();
        EXPECT_EQ(keyState == CSceneObject::kHidden, c.yardRestored) << c.what;
    }

    std::unique_ptr<CLevel> refused = Create("castle");
    // Create has just moved s_Last to the script of refused. The bytes in good are intact, so the
    // script's answer is the one reason to fail.
    StandInScript::s_Last->loadResult = false;
    EXPECT_FALSE(refused->LoadState(good.data(), std::uint32_t(good.size()))) << "the script's answer counts";
    EXPECT_FALSE(Create("cellar")->LoadState(good.data(), std::uint32_t(good.size())));
    EXPECT_FALSE(source->LoadState(nullptr, 0));
}

TEST_F(LevelTest, TheScriptIsTickedAndSavesAreAskedOfTheOwner)
{
    std::unique_ptr<CLevel> level = Create("castle");
    ASSERT_NE(level, nullptr);
    StandInScript& script = *StandInScript::s_Last;
    level->Update();
    level->Update();
    level->StartScript();
    EXPECT_EQ(script.updates, 2);
    EXPECT_EQ(script.starts, 1);
    EXPECT_FALSE(level->IsScriptBusy());
    script.busy = true;
    EXPECT_TRUE(level->IsScriptBusy());

    EXPECT_TRUE(level->RequestSave());
    m_Owner.answer = false;
    EXPECT_FALSE(level->RequestSave()) << "the owner may refuse";
    EXPECT_EQ(m_Owner.requests, 2);
    EXPECT_FALSE(m_Scenes.CreateLevel("castle", nullptr, nullptr)->RequestSave()) << "no owner, no save";
}

TEST_F(LevelTest, EachLevelRunsOnAClockGroupOfItsOwn)
{
    std::unique_ptr<CLevel> first = Create("castle");
    std::unique_ptr<CLevel> second = Create("castle");
    ASSERT_TRUE(first && second);
    const hx::CTimerGroup* clock = first->GetTimerGroup();
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(clock, second->GetTimerGroup());
    EXPECT_EQ(clock->Parent(), hx::CTimeSystem::Instance().GetRootGroup());
    EXPECT_STREQ(clock->Name().c_str(), "");
    const std::int32_t before = clock->Elapsed();
    // The root alone is updated, by 25; the level's group is its child and advances with it.
    hx::CTimeSystem::Instance().GetRootGroup()->Update(25);
    EXPECT_EQ(clock->Elapsed(), before + 25) << "it goes with the engine clock";

    // A player who starts levels again and again leaves no group behind.
    const std::size_t groups = hx::CTimeSystem::Instance().GetRootGroup()->Children().size();
    first.reset();
    // After the reset the pointer may lead to a destroyed group. It serves here as an address to
    // look for and must not be dereferenced.
    EXPECT_FALSE(hx::CTimeSystem::Instance().HoldsGroup(clock));
    EXPECT_EQ(hx::CTimeSystem::Instance().GetRootGroup()->Children().size(), groups - 1);
    second.reset();
    EXPECT_EQ(hx::CTimeSystem::Instance().GetRootGroup()->Children().size(), groups - 2);
}
} // namespace
} // namespace qe
