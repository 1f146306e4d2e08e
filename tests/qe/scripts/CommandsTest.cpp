/*
 * Runs script commands against a small scene and a hand-driven clock, checking what they do at
 * creation, how many frames they last and what state they leave. Each command starts as quest XML,
 * which is built into a script image, from which the registry creates the command. A test then
 * moves the clock with Frame and calls Update on the command itself, as nothing else drives it.
 * Some commands finish while they are being created, so many tests look at IsFinished before any
 * update. A second fixture loads a level with two scenes from a file to check object paths that
 * name a scene.
 */
#include "qe/scripts/CommandRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/VideoObject.h"
#include "tests/qe/QuestXmlFixture.h"
#include "tests/qe/SceneRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// The clock's reading in milliseconds. Frame moves it on, and it is not set back between tests, so
// tests may rely on differences but not on its value.
double g_Now = 0.0;

// Area record of 10 by 10 at the origin, for tests that care about an object's state and not its
// place.
std::vector<std::uint8_t> Square(const char* id, std::uint64_t guid, std::uint32_t flags = 0)
{
    return test::AreaRecord(id, guid, flags, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// The scene "hall" with a visible and a hidden area, a group with a child, a clip and two videos;
// command trees come from quest XML through the script builder, as the game loads them.
class CommandsTest : public ::testing::Test
{
protected:
    // "once" moves one point over a second and stops, "loops" does the same again and again.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories("properties");
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the library loads it.
        std::ofstream("properties/clips.xml", std::ios::binary | std::ios::trunc) << R"(<?xml version="1.0"?>
<Clips>
<Clip id="once" w="64" h="64"><image id="m" vis="true" at="0">
  <kp t="0" p="10 10" c="-1" itpl="true"/><kp t="1000" p="50 10" c="-1"/></image></Clip>
<Clip id="loops" w="64" h="64"><image id="m" vis="true" at="1">
  <kp t="0" p="10 10" c="-1" itpl="true"/><kp t="1000" p="50 10" c="-1"/></image></Clip>
</Clips>
)";
        hx::misc::anim::CClipLibrary::Instance().Load();
    }
    static void TearDownTestSuite()
    {
        hx::misc::anim::CClipLibrary::Instance().Clear();
        // The clip file sits under the working directory, so it is removed with its folder to keep
        // it from the suites that run later.
        std::filesystem::remove_all("properties");
    }

    // Also called again in the middle of a test to get a fresh scene, so it has to work on a
    // fixture that is already set up.
    void SetUp() override
    {
        hx::SetMessageBoxSilent(true);
        hx::CTimeSystem& clock = hx::CTimeSystem::Instance();
        // The time source is swapped while the clocks are paused, so the jump from real time to
        // g_Now falls into the pause. The Update after resuming takes g_Now as the starting point
        // for the first Frame.
        clock.PauseAll(true);
        hx::CTimeSource::SetReader([] { return g_Now; });
        clock.PauseAll(false);
        clock.Update();
        // The bytes are kept in a member declared before m_Scene, so they outlive the scene built
        // from them.
        m_SceneBytes = test::SceneBytes(
            "hall", 0x51, 0,
            {Square("lamp", 1), Square("ghost", 2, CSceneObject::kHidden),
             test::GroupRecord("shelf", 3, 0, {Square("cup", 4)}),
             test::ClipRecord("door", 5, 0, "none", {255, 255, 255, 255}, {}, false, false),
             test::VideoRecord("tv", 6, "none", "", {}, true, false),
             test::VideoRecord("loop", 7, "none", "", {}, false, true),
             test::ImageRecord("pic", 8, 0, "none", {255, 255, 255, 255}, {}),
             test::ClipRecord("reel", 9, 0, "once", {255, 255, 255, 255}, {}, false, false),
             test::ClipRecord("spin", 10, 0, "loops", {255, 255, 255, 255}, {}, false, false)});
        m_Scene.Build(*test::AsScene(m_SceneBytes), nullptr, nullptr);
    }
    void TearDown() override
    {
        // Pauses around the swap for the same reason as SetUp, this time for the jump back to the
        // default reader.
        hx::CTimeSystem::Instance().PauseAll(true);
        hx::CTimeSource::SetReader(nullptr);
        hx::CTimeSystem::Instance().PauseAll(false);
    }

    // The correct-command tree of an action block whose tree is the given XML.
    const CommandRecord& Tree(const std::string& commands)
    {
        m_Image = test::BuildScripts(test::QuestXml(
            "<Structure><level id=\"l\"><scene id=\"hall\" guid=\"S1\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts><action_block id=\"a\" guid=\"A1\" object=\"x\">"
            "<correct_commands>" +
            commands + "</correct_commands></action_block></scripts></scene_content>\n"));
        std::string reason;
        // An EXPECT, because an ASSERT cannot leave a function that returns a value. A bad image
        // is therefore reported and then read anyway.
        EXPECT_TRUE(ValidateScriptImage(m_Image.data(), m_Image.size(), &reason)) << reason;
        const SceneScriptRecord* script = FirstSceneScript(*FirstScriptLevel(m_Image.data(), m_Image.size()));
        const BlockRecord* block = script->FirstBlock(BlockKind::Action);
        // The command tree is stored directly behind the fixed part of the action block's record.
        return *reinterpret_cast<const CommandRecord*>(block->Bytes() + sizeof(ActionBlockRecord));
    }

    // Creates the root command through the registry. The result is null if the root's keyword is
    // not registered. The address of m_Context serves as an opaque value that a test can recognise
    // later.
    std::unique_ptr<CCommandBase> Create(const std::string& commands)
    {
        return CCommandRegistry::Instance().Create(Tree(commands), &m_Scene, &m_Context);
    }

    // Advances the clock only; commands have to be updated by the test.
    static void Frame(double ms)
    {
        g_Now += ms;
        hx::CTimeSystem::Instance().Update();
    }

    // Frames of ms until the command finishes; how many it took, or -1 past the limit.
    static int RunToEnd(CCommandBase& command, double ms, int limit = 100)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            Frame(ms);
            command.Update();
            if (command.IsFinished())
                return frames;
        }
        return -1;
    }

    // The id must name an object at the top level of the scene; a missing one would be
    // dereferenced as null.
    CSceneObject& Object(const char* id) { return *m_Scene.FindObject(hx::NameKey(id)); }
    bool Hidden(const char* id) { return (Object(id).GetState() & CSceneObject::kHidden) != 0; }

    std::vector<std::uint8_t> m_SceneBytes;
    std::vector<unsigned char> m_Image;
    CScene m_Scene;
    int m_Context = 0;
};

// Flushes first, as the file is read through a stream of its own while the log may still be open.
std::string ReadLog(const char* file)
{
    hx::CLog::Instance().Flush();
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The hide without a target and the sleep of 0 are passed over during creation, so the 500 ms
// sleep is already running when the first frame comes and ends after 5 frames of 100.
TEST_F(CommandsTest, SequencePassesOverChildrenThatFinishAtCreation)
{
    auto sequence =
        Create("<sequence><hide object=\"nobody\"/><sleep ms=\"0\"/><sleep ms=\"500\"/></sequence>");
    ASSERT_NE(sequence, nullptr);
    EXPECT_FALSE(sequence->IsFinished());
    EXPECT_EQ(RunToEnd(*sequence, 100), 5);

    auto instant = Create("<sequence><hide object=\"nobody\"/><sleep ms=\"0\"/><nope/></sequence>");
    ASSERT_NE(instant, nullptr);
    EXPECT_TRUE(instant->IsFinished()) << "an unregistered child counts as finished at creation";
    auto empty = Create("<sequence/>");
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(CommandsTest, SequenceStartsTheNextChildWithoutCarryingFrameTimeOver)
{
    // The 150 ms frame ends the first sleep and starts the second at zero. The five paused frames
    // move g_Now by 500 but add nothing, so the second sleep still needs its full 100 ms: 99
    // leaves it running and 1 more ends it.
    auto sequence = Create("<sequence><sleep ms=\"100\"/><sleep ms=\"100\"/></sequence>");
    Frame(150);
    sequence->Update();
    EXPECT_FALSE(sequence->IsFinished()) << "the 50 ms past the first sleep are not carried over";
    hx::CTimeSystem::Instance().PauseAll(true);
    for (int i = 0; i < 5; ++i)
    {
        Frame(100);
        sequence->Update();
    }
    EXPECT_FALSE(sequence->IsFinished()) << "a paused clock gives no frame time";
    hx::CTimeSystem::Instance().PauseAll(false);
    Frame(99);
    sequence->Update();
    EXPECT_FALSE(sequence->IsFinished());
    Frame(1);
    sequence->Update();
    EXPECT_TRUE(sequence->IsFinished());
}

TEST_F(CommandsTest, ParallelRunsChildrenSideBySideAndEndsWithTheLast)
{
    // The unregistered child does not hold up the others. The sleep ends in the first frame and
    // the hide in the third, which sets the length of the whole.
    auto parallel = Create("<parallel><sleep ms=\"100\"/><nope/><hide object=\"lamp\" time=\"300\"/>"
                           "<show object=\"ghost\"/></parallel>");
    ASSERT_NE(parallel, nullptr);
    EXPECT_FALSE(Hidden("ghost")) << "the instant child acted at creation";
    EXPECT_EQ(RunToEnd(*parallel, 100), 3);
    EXPECT_TRUE(Hidden("lamp"));

    auto instant = Create("<parallel><sleep ms=\"0.05\"/><stop_video id=\"tv\"/></parallel>");
    EXPECT_TRUE(instant->IsFinished());
}

// The fade falls in proportion to time, 1 - 100/400 = 0.75, and the hidden flag is set only at the
// end. The fade value then returns to kNoFade, so a later show does not start from a leftover.
TEST_F(CommandsTest, HideFadesOutThenHides)
{
    auto hide = Create("<hide object=\"lamp\" time=\"400\"/>");
    EXPECT_FLOAT_EQ(Object("lamp").GetFade(), 1.0f);
    Frame(100);
    hide->Update();
    EXPECT_FLOAT_EQ(Object("lamp").GetFade(), 0.75f);
    EXPECT_FALSE(Hidden("lamp"));
    EXPECT_EQ(RunToEnd(*hide, 300), 1);
    EXPECT_TRUE(Hidden("lamp"));
    EXPECT_EQ(Object("lamp").GetFade(), CSceneObject::kNoFade);

    // Makes the lamp visible again, as hiding an object that is already hidden finishes at
    // creation.
    Object("lamp").SetState(0);
    auto half = Create("<hide object=\"lamp\" time=\"0.5\"/>");
    EXPECT_FLOAT_EQ(Object("lamp").GetFade(), 1.0f) << "a fade under a millisecond still starts";
    EXPECT_EQ(RunToEnd(*half, 0), 1);
    EXPECT_TRUE(Hidden("lamp"));
}

// The hidden flag is cleared at creation together with a fade of 0, so the object is present but
// not yet seen. After 50 of 200 ms the fade is 0.25.
TEST_F(CommandsTest, ShowFadesInAnHiddenObject)
{
    auto show = Create("<show object=\"ghost\" time=\"200\"/>");
    EXPECT_FALSE(Hidden("ghost"));
    EXPECT_FLOAT_EQ(Object("ghost").GetFade(), 0.0f);
    Frame(50);
    show->Update();
    EXPECT_FLOAT_EQ(Object("ghost").GetFade(), 0.25f);
    EXPECT_EQ(RunToEnd(*show, 150), 1);
    EXPECT_EQ(Object("ghost").GetFade(), CSceneObject::kNoFade);
}

// Destroying a command does not complete it: both fades stay where 100 of 400 ms brought them, and
// neither jumps to its end state or back to kNoFade.
TEST_F(CommandsTest, DeletingARunningTreeLeavesItsObjectsAsTheyAre)
{
    auto tree = Create("<sequence><parallel><hide object=\"lamp\" time=\"400\"/><show object=\"ghost\" "
                       "time=\"400\"/></parallel><hide object=\"ghost\"/></sequence>");
    Frame(100);
    tree->Update();
    tree.reset();
    EXPECT_FLOAT_EQ(Object("lamp").GetFade(), 0.75f);
    EXPECT_FALSE(Hidden("lamp"));
    EXPECT_FLOAT_EQ(Object("ghost").GetFade(), 0.25f);
    EXPECT_FALSE(Hidden("ghost")) << "the rest of the sequence never ran";
}

// One command that must be finished once created, and whether the named object is hidden
// afterwards. Where the command has no valid target, the object is simply one that must stay
// untouched.
struct InstantCase
{
    const char* xml;
    const char* object;
    bool hiddenAfter;
};

TEST_F(CommandsTest, CommandsThatFinishAtCreation)
{
    // A time that is negative or not a number acts like none, so the hide happens at once. Asking
    // for a state the object already has also finishes at once, whatever the time. A wrong number
    // of attributes makes the command do nothing.
    const InstantCase cases[] = {
        {"<hide object=\"lamp\"/>", "lamp", true},
        {"<hide object=\"lamp\" time=\"-5\"/>", "lamp", true},
        {"<hide object=\"lamp\" time=\"abc\"/>", "lamp", true},
        {"<hide object=\"ghost\" time=\"300\"/>", "ghost", true},
        {"<show object=\"lamp\" time=\"300\"/>", "lamp", false},
        {"<show object=\"ghost\"/>", "ghost", false},
        {"<hide/>", "lamp", false},
        {"<hide a=\"lamp\" b=\"1\" c=\"2\"/>", "lamp", false},
        {"<hide object=\"nobody\"/>", "lamp", false},
        // Pairs go by position, attributes in byte order of their names: here "300" is the path.
        {"<hide zz=\"lamp\" aa=\"300\"/>", "lamp", false},
        {"<sleep/>", "lamp", false},
        {"<sleep ms=\"0.09\"/>", "lamp", false},
        {"<sleep ms=\"-100\"/>", "lamp", false},
        {"<sleep a=\"100\" b=\"100\"/>", "lamp", false},
        {"<play_animation object=\"lamp\"/>", "lamp", false},
        {"<play_animation object=\"shelf\" time=\"100\"/>", "lamp", false},
        {"<play_animation object=\"loop\" time=\"100\"/>", "lamp", false},
        {"<play_animation object=\"nobody\"/>", "lamp", false},
        {"<stop_video id=\"tv\"/>", "lamp", false},
        {"<stop_video/>", "lamp", false},
    };
    for (const InstantCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // Builds the scene anew for each row, so an object hidden by one row does not reach the
        // next.
        SetUp();
        auto command = Create(c.xml);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->IsFinished());
        EXPECT_EQ(Hidden(c.object), c.hiddenAfter);
        EXPECT_EQ(Object(c.object).GetFade(), CSceneObject::kNoFade);
    }
}

TEST_F(CommandsTest, SleepAndPlayAnimationLastTheirLength)
{
    auto sleep = Create("<sleep ms=\"250.9\"/>");
    EXPECT_EQ(RunToEnd(*sleep, 50), 5) << "the length is truncated to 250";
    // Half a millisecond is enough to make the command wait for an update, though a frame of 0 ms
    // then ends it. Lengths such as 0.09 finish at creation instead.
    auto half = Create("<sleep ms=\"0.5\"/>");
    EXPECT_FALSE(half->IsFinished());
    EXPECT_EQ(RunToEnd(*half, 0), 1);

    auto clip = Create("<play_animation object=\"door\" time=\"300\"/>");
    // Playing starts while the command is created, before any update. The cast holds because SetUp
    // makes the door from a clip record.
    EXPECT_TRUE(static_cast<CClipObject&>(Object("door")).GetFlags() & CClipObject::kPlaying);
    EXPECT_EQ(RunToEnd(*clip, 100), 3);
    auto own = Create("<play_animation object=\"door\"/>");
    EXPECT_EQ(RunToEnd(*own, 0), 1) << "a clip with nothing to play has no length of its own";
    auto reel = Create("<play_animation object=\"reel\"/>");
    // The reel's last key point is at 1000 ms, hence 10 frames of 100.
    EXPECT_EQ(RunToEnd(*reel, 100), 10) << "a clip lasts its own length";
    auto spin = Create("<play_animation object=\"spin\"/>");
    EXPECT_EQ(RunToEnd(*spin, 100), 1) << "a clip that only loops has no length of its own";
    auto child = Create("<play_animation object=\"shelf.cup\"/>");
    EXPECT_TRUE(child->IsFinished()) << "an area has no animation";
    auto video = Create("<play_animation object=\"tv\" time=\"200\"/>");
    EXPECT_EQ(RunToEnd(*video, 100), 2);
    auto stillVideo = Create("<play_animation object=\"tv\"/>");
    EXPECT_EQ(RunToEnd(*stillVideo, 0), 1) << "a video without a player has no length";
    auto image = Create("<play_animation object=\"pic\" time=\"250\"/>");
    // 250 ms is passed only in the third frame of 100, so a length that does not divide evenly is
    // rounded up to whole frames.
    EXPECT_EQ(RunToEnd(*image, 100), 3);
    auto stillImage = Create("<play_animation object=\"pic\"/>");
    EXPECT_EQ(RunToEnd(*stillImage, 0), 1) << "an image without frames has no length";
}

TEST_F(CommandsTest, StopVideoStopsOnlyAVideoOfItsOwnScene)
{
    auto& tv = static_cast<CVideoObject&>(Object("tv"));
    ASSERT_TRUE(tv.GetFlags() & CVideoObject::kPlayOnOpen);
    // The command is destroyed at the end of this statement, so its effect has to come from
    // creation alone.
    Create("<stop_video id=\"tv\"/>");
    EXPECT_FALSE(tv.GetFlags() & CVideoObject::kPlayOnOpen);
}

TEST_F(CommandsTest, PlaySoundWithALengthRunsThatLong)
{
    auto once = Create("<play_sound name=\"nothing\"/>");
    EXPECT_TRUE(once->IsFinished());
    // Attributes are taken in byte order of their names, so ms comes before name and the length is
    // the first of the two values.
    auto timed = Create("<play_sound ms=\"1000\" name=\"nothing\"/>");
    ASSERT_FALSE(timed->IsFinished());
    EXPECT_EQ(RunToEnd(*timed, 250), 4);
    for (const char* xml : {"<play_sound ms=\"-1\" name=\"nothing\"/>", "<play_sound/>",
                            "<play_sound a=\"1\" b=\"2\" c=\"3\"/>"})
        EXPECT_TRUE(Create(xml)->IsFinished()) << xml;
    // Unlike a length of -1, which finishes at creation, this one ends with the first update.
    auto lowest = Create("<play_sound ms=\"-99999999999\" name=\"nothing\"/>");
    EXPECT_EQ(RunToEnd(*lowest, 10), 1) << "a length past the range does not wrap to a long wait";
}

// A path as a script writes it, with a dot between a group and its child.
struct PathCase
{
    const char* path;
    const char* found; // id of the object found, or null
};

// A child is found only through its group: shelf.cup works, while cup alone does not. A dot after
// something that is not a group, as in lamp.cup, finds nothing.
TEST_F(CommandsTest, ObjectPathsResolveObjectsAndGroupChildren)
{
    const PathCase cases[] = {
        {"lamp", "lamp"},        {"shelf.cup", "cup"}, {"shelf", "shelf"}, {"lamp.cup", nullptr},
        {"shelf.none", nullptr}, {"nobody", nullptr},  {"cup", nullptr},   {"other/lamp", nullptr},
    };
    // Any command would do here, as it is only needed to call FindObject on the scene it was
    // created with.
    auto probe = Create("<sleep ms=\"10\"/>");
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        const CSceneObject* object = probe->FindObject(c.path);
        const std::string found = object == nullptr ? "(none)" : object->GetId().c_str();
        EXPECT_EQ(found, c.found == nullptr ? "(none)" : c.found);
    }
}

std::unique_ptr<CCommandBase> MakeFirst(const NamedCommandRecord&, CScene* scene, void* context);
std::unique_ptr<CCommandBase> MakeSecond(const NamedCommandRecord&, CScene* scene, void* context);

// A command whose tag tells which factory made it. It finishes on its first update and not at
// creation, and it also serves as a plain probe for path lookups.
class CTagCommand : public CCommandBase
{
public:
    CTagCommand(CScene* scene, void* context, int tag) : CCommandBase(scene, context), tag(tag) {}
    void Update() override { Finish(); }
    int tag;
};

std::unique_ptr<CCommandBase> MakeFirst(const NamedCommandRecord&, CScene* scene, void* context)
{
    return std::make_unique<CTagCommand>(scene, context, 1);
}
std::unique_ptr<CCommandBase> MakeSecond(const NamedCommandRecord&, CScene* scene, void* context)
{
    return std::make_unique<CTagCommand>(scene, context, 2);
}

TEST_F(CommandsTest, RegistryMatchesKeywordsExactlyAndTheLastRegistrationWins)
{
    ASSERT_TRUE(hx::CLog::Instance().Open(u"commands.log"));
    CCommandRegistry& registry = CCommandRegistry::Instance();
    // The registry is a singleton and nothing takes this keyword out again, so it stays
    // registered, with MakeSecond, for tests that run later in the process.
    registry.Register("tag_test", &MakeFirst);
    registry.Register("tag_test", &MakeSecond);
    auto tag = Create("<tag_test/>");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(static_cast<CTagCommand&>(*tag).tag, 2);
    EXPECT_EQ(tag->GetScene(), &m_Scene);
    EXPECT_EQ(tag->GetContext(), &m_Context);

    // A root command with an unknown keyword gives null and a log line, whereas inside a sequence
    // or parallel such a child just counts as finished.
    EXPECT_EQ(Create("<Tag_Test/>"), nullptr);
    EXPECT_NE(ReadLog("commands.log").find("Command is not registered: 'Tag_Test'"), std::string::npos);
    EXPECT_EQ(Create("<Hide object=\"lamp\"/>"), nullptr);
    EXPECT_FALSE(Hidden("lamp"));
    hx::CLog::Instance().Close();
}

// Two scenes of one level, read from quest files in the work folder by the real holder.
class CommandPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hx::SetMessageBoxSilent(true);
        const std::string xml = test::QuestXml(R"(<Structure>
  <level id="castle"><scene id="yard" guid="S1"/><scene id="hall" guid="S2"/></level>
</Structure>
<scene_content guid="S1"><objects><area id="key" guid="O1"/><group id="shelf" guid="O2"><area id="cup" guid="O3"/>
  </group></objects><scripts/></scene_content>
<scene_content guid="S2"><objects><area id="door" guid="O5"/><area id="key" guid="O7"/><group id="rack" guid="O8">
  <area id="cup" guid="O9"/></group></objects><scripts/></scene_content>
)");
        std::filesystem::create_directories("properties");
        // The stream is a temporary that closes with this statement, so LoadScenes on the next
        // line reads a complete file.
        std::ofstream("properties/quest.xml", std::ios::binary)
            .write(xml.data(), std::streamsize(xml.size()));
        m_Data.LoadScenes();
        m_Level = m_Data.CreateLevel("castle", nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
    }
    void TearDown() override
    {
        // The level is released before the quest data it was created from; the member order gives
        // the same result if this line is not reached.
        m_Level.reset();
        std::filesystem::remove_all("properties");
    }

    CQuestData m_Data;
    std::unique_ptr<CLevel> m_Level;
};

// The probe belongs to the yard, so a path without a scene part is looked up there and door, which
// only the hall has, is not found. Both scenes have a key, and comparing pointers shows which of
// the two was returned. An empty scene part, as in /key, does not fall back to the probe's own
// scene, and hall/shelf.cup fails because the shelf stands in the yard.
TEST_F(CommandPathsTest, AScenePartLooksInThatSceneOfTheLevel)
{
    CScene* yard = m_Level->FindScene(hx::NameKey("yard"));
    CScene* hall = m_Level->FindScene(hx::NameKey("hall"));
    ASSERT_NE(yard, nullptr);
    ASSERT_NE(hall, nullptr);
    const struct
    {
        const char* path;
        const CSceneObject* found;
    } cases[] = {
        {"key", yard->FindObject(hx::NameKey("key"))},
        {"hall/key", hall->FindObject(hx::NameKey("key"))},
        {"hall/door", hall->FindObject(hx::NameKey("door"))},
        {"hall/rack.cup",
         static_cast<CGroupObject*>(hall->FindObject(hx::NameKey("rack")))->FindChild(hx::NameKey("cup"))},
        {"door", nullptr},
        {"cellar/door", nullptr},
        {"hall/door.cup", nullptr},
        {"hall/shelf.cup", nullptr},
        {"/key", nullptr},
    };
    CTagCommand probe(yard, nullptr, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(probe.FindObject(c.path), c.found);
    }
}
} // namespace
} // namespace qe::scripts
