/*
 * Exercises the key walk of a single clip object through a probe that exposes the values applied
 * to it. The tests declare an object in XML, load and start the probe on it, then advance a fake
 * clock frame by frame and compare the interpolated values and the notifications with results
 * worked out by hand. Loop modes, late first keys, repeated key times, stopped objects and snapped
 * movement along a path each have their own case. Objects read the time through the shared time
 * system, so the clock must move before an object is updated.
 */
#include "engine/misc/anim/ClipObject.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/misc/anim/KeyPointListener.h"
#include "engine/misc/anim/PathObject.h"
#include "tests/engine/misc/anim/ClipProbe.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hx::misc::anim
{
namespace
{
using test::CProbe;
// It keeps growing through the tests. Times in the tests count from the start of an object and do
// not refer to this value.
double s_now = 0.0;

// Keeps the names in the order of arrival, repeats included, so that a test can check the sequence
// as well as the number of notifications.
class CHeard : public IKeyPointListener
{
public:
    void OnKeyPoint(const FixedString& name) override
    {
        // The length is passed along with the bytes, so the copy does not depend on a terminating
        // zero.
        names.emplace_back(reinterpret_cast<const char*>(name.TextBytes()), name.Length());
    }
    std::vector<std::string> names;
};

// Stands in for the path lookup of a clip instance and knows at most one path. Until a test sets
// it, each lookup answers null.
class CPaths : public CClipObject::LoadPathHelper
{
public:
    CPathObject* FindPath(const FixedString& name) override
    {
        return path && path->GetDeclaration()->id.Equals(name) ? path : nullptr;
    }
    // Not owned; the test keeps the path alive for as long as an object may follow it.
    CPathObject* path = nullptr;
};

class ClipObjectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CTimeSource::SetReader([] { return s_now; });
        CTimeSystem::Instance().Update();
    }

    static void Advance(int ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
    }

    // The objects of clip "c" built from body.
    static std::vector<const ObjectDeclaration*> Declare(const std::string& body)
    {
        const std::string xml = test::ClipXml("<Clip id=\"c\">" + body + "</Clip>");
        ClipsLoader loader;
        EXPECT_TRUE(loader.LoadText(xml.data(), xml.size(), "walk.xml"));
        EXPECT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
        const ClipDeclaration* clip = CClipLibrary::Instance().FindClip("c");
        std::vector<const ObjectDeclaration*> list;
        // If the clip was not found the list stays empty. The pointers lead into the library's
        // data, so they should not be used after the next Declare.
        for (const ObjectDeclaration* o = clip ? clip->FirstObject() : nullptr; o; o = clip->NextObject(o))
            list.push_back(o);
        return list;
    }

    // Loaded and started as a clip instance starts its objects.
    void Start(CClipObject& object, const ObjectDeclaration& declaration)
    {
        object.Load(declaration, m_Paths);
        // Applying time 0 before Play puts the first key's values on the object at once, so it
        // does not show its defaults until the first frame.
        object.ApplyTime(0, true, ClipTransform::Identity());
        object.Play();
    }

    // Runs frames of step ms up to time t (since Start), updating every frame.
    void RunTo(CClipObject& object, int t, int step = 40)
    {
        // The last frame is shortened so that the time ends exactly on t: for 250 in steps of 40
        // that is six full frames and one of 10. The object has to be playing, since the loop ends
        // only when its own time gets there. That time does not wrap with the cycles, so t may lie
        // several cycles ahead.
        while (object.GetCurrentTime() < t)
        {
            Advance(std::min(step, t - object.GetCurrentTime()));
            object.Update(ClipTransform::Identity());
        }
    }

    CPaths m_Paths;
};

// Keys at 0, 500 and 1000 ms move x through 0, 50 and 100, each interpolating to the next.
const char* kThreeKeys = R"(<kp t="0" p="0 0" itpl="true"/><kp t="500" p="50 0" itpl="true"/>
                             <kp t="1000" p="100 0" itpl="true"/>)";

TEST_F(ClipObjectTest, TheWalkFollowsTheLoopModes)
{
    struct Case
    {
        // Mode 0 stays at the last key, 1 starts over and 2 turns round at each end; direction 1
        // begins at the last key and runs backwards.
        int mode;
        int direction;
        int time;
        float x;
    };
    // In mode 1, 2750 is 750 into the third cycle and gives 75. In mode 2, 1200 is 200 into the
    // way back and gives 80. Backwards in mode 2, 1250 has reached 0 at 1000 and is rising again,
    // which gives 25.
    const Case cases[] = {
        {0, 0, 250, 25},  {0, 0, 1200, 100}, {1, 0, 1200, 20}, {1, 0, 2750, 75}, {2, 0, 1200, 80},
        {2, 0, 2100, 10}, {1, 1, 200, 80},   {0, 1, 1500, 0},  {2, 1, 1250, 25},
    };
    for (const Case& c : cases)
    {
        const auto objects = Declare("<image id=\"i\" at=\"" + std::to_string(c.mode) + "\" ad=\"" +
                                     std::to_string(c.direction) + "\">" + kThreeKeys + "</image>");
        // With 2000 the whole way is a single frame that may cross keys and a cycle's end. The
        // place must depend on the time alone and not on how many frames led to it.
        for (int step : {16, 40, 2000})
        {
            CProbe probe;
            Start(probe, *objects[0]);
            RunTo(probe, c.time, step);
            EXPECT_NEAR(probe.position.x, c.x, 0.01f)
                << "mode " << c.mode << " direction " << c.direction << " at " << c.time << " step " << step;
        }
    }
}

TEST_F(ClipObjectTest, DurationIsTheFirstCycle)
{
    // Several times are packed into one literal, separated by zeros and closed by an empty string.
    // The separator is written \000 because an octal escape takes up to three digits and would
    // otherwise swallow the first digits of 1000.
    const auto keys = [](const char* times, int mode)
    {
        std::string body = "<image id=\"i\" at=\"" + std::to_string(mode) + "\">";
        for (const char* t = times; *t; t += std::strlen(t) + 1)
            body += std::string("<kp t=\"") + t + "\"/>";
        return Declare(body + "</image>");
    };
    CProbe none;
    EXPECT_EQ(none.GetDuration(), 0);
    const struct
    {
        // Starting at 300 and ending at 1000, a single pass ends at 1000. Going back takes another
        // 700, hence 1700 in mode 2. A single key has no length at all.
        const char* times;
        int mode;
        int duration;
    } cases[] = {{"0\0001000\0", 0, 1000},
                 {"0\0001000\0", 2, 2000},
                 {"300\0001000\0", 1, 1000},
                 {"300\0001000\0", 2, 1700},
                 {"0\0", 1, 0}};
    for (const auto& c : cases)
    {
        CProbe probe;
        probe.Load(*keys(c.times, c.mode)[0], m_Paths);
        EXPECT_EQ(probe.GetDuration(), c.duration) << c.mode;
    }
}

// Keys stand at their own times when the first one is not at 0, and each cycle runs from the
// first key to the last: no drop at the cycle's end, and the first key's notification every cycle.
TEST_F(ClipObjectTest, AFirstKeyAfterZeroKeepsItsTimeInEveryCycle)
{
    const auto objects = Declare(R"(<image id="i" at="1"><kp t="300" p="0 0" itpl="true"/>
        <kp t="1000" p="70 0"/><kpid k="300" id="first"/><kpid k="1000" id="last"/></image>)");
    CProbe probe;
    CHeard heard;
    probe.SetListener(&heard);
    Start(probe, *objects[0]);
    RunTo(probe, 200, 20);
    EXPECT_TRUE(heard.names.empty()) << "nothing before the first key";
    // 650 is halfway between 300 and 1000, so x is half of 70.
    RunTo(probe, 650, 10);
    EXPECT_NEAR(probe.position.x, 35.0f, 0.01f);
    float previous = probe.position.x;
    // A strict rise in each frame up to the end shows that the wrap does not come early.
    for (int t = 660; t < 1000; t += 10)
    {
        RunTo(probe, t, 10);
        EXPECT_GT(probe.position.x, previous) << t;
        previous = probe.position.x;
    }
    RunTo(probe, 1050, 10);
    EXPECT_NEAR(probe.position.x, 5.0f, 0.01f) << "the wrap starts the next cycle at the first key";
    // Later cycles last 700 and not 1000, so they begin at 1000 and 1700. 350 into the third is
    // again the middle.
    RunTo(probe, 1700 + 350, 16);
    EXPECT_NEAR(probe.position.x, 35.0f, 0.01f);
    // The wrap at 1000 reports the last key and then the first key of the next cycle; the same
    // happens at 1700.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"first", "last", "first", "last", "first"}));
}

// All keys at 0 make a cycle of length 0. A loop that subtracts the cycle length would never
// finish, and a fraction between two such keys would be 0 divided by 0. The last key wins.
TEST_F(ClipObjectTest, KeysAllAtOneTimeNeitherLoopForeverNorDivideByZero)
{
    for (int mode : {0, 1, 2})
    {
        const auto objects =
            Declare("<image id=\"i\" at=\"" + std::to_string(mode) +
                    "\"><kp t=\"0\" p=\"1 0\" itpl=\"true\"/><kp t=\"0\" p=\"2 0\" itpl=\"true\"/>"
                    "<kp t=\"0\" p=\"3 0\" itpl=\"true\"/></image>");
        CProbe probe;
        Start(probe, *objects[0]);
        RunTo(probe, 500, 50);
        EXPECT_FLOAT_EQ(probe.position.x, 3.0f) << mode;
        EXPECT_FALSE(std::isnan(probe.position.x));
        EXPECT_EQ(probe.GetDuration(), 0);
    }
}

TEST_F(ClipObjectTest, InterpolationTruncatesColoursAndSwitchesFlagsAtTheEnd)
{
    // The colour -1 has all bits set, so each channel runs from 0 to 255. 255 x 0.499 is 127.245,
    // which is cut to 127.
    const auto objects = Declare(R"(<image id="i"><kp t="0" c="0" fl="1" cf="4" itpl="true" a="0"/>
        <kp t="1000" c="-1" fl="2" cf="8" a="1"/></image>)");
    CProbe probe;
    Start(probe, *objects[0]);
    EXPECT_EQ(probe.control, 4u) << "the first key is applied exactly";
    RunTo(probe, 499, 499);
    EXPECT_EQ(probe.color, (Color16{127, 127, 127, 127})) << "255 x 0.499 truncates";
    EXPECT_EQ(probe.flags, 1u);
    EXPECT_EQ(probe.control, 0u) << "control flags only at the keys themselves";
    EXPECT_NEAR(probe.angle, 0.499f, 1e-4f);
    RunTo(probe, 1000, 501);
    EXPECT_EQ(probe.flags, 2u);
    EXPECT_EQ(probe.control, 8u);
}

TEST_F(ClipObjectTest, SetTimeSkipsEarlierKeysWhileApplyTimeAfterStopReachesThemAll)
{
    const auto objects = Declare(R"(<image id="i"><kp t="0"/><kp t="100"/><kp t="200"/><kp t="300"/>
        <kpid k="0" id="k0"/><kpid k="100" id="k100"/><kpid k="100" id="twice"/><kpid k="200" id="k200"/>
        <kpid k="300" id="k300"/></image>)");
    CProbe probe;
    CHeard heard;
    probe.SetListener(&heard);
    Start(probe, *objects[0]);
    // Start has already evaluated time 0 and this Update does so again without time having passed,
    // yet k0 is heard only once.
    probe.Update(ClipTransform::Identity());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"k0"}));
    heard.names.clear();
    probe.SetTime(200, true, ClipTransform::Identity());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"k200"})) << "only a key exactly at the time";
    heard.names.clear();
    // Stop is what rewinds the walk. ApplyTime then passes every key up to 250 and reports each,
    // while SetTime above jumped over the key at 100 in silence.
    probe.Stop();
    EXPECT_EQ(probe.GetState(), CClipObject::kStopped);
    probe.Play();
    probe.ApplyTime(250, true, ClipTransform::Identity());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"k0", "k100", "k200"}))
        << "the first match of a time only";
}

// Time -1 fires after every interpolation; time 0 on a single key fires at its first evaluation.
TEST_F(ClipObjectTest, NotificationsOfTheSpecialTimes)
{
    const auto objects =
        Declare(R"(<image id="i"><kp t="0" itpl="true"/><kp t="1000"/><kpid k="-1" id="every"/></image>
        <image id="j"><kp t="0"/><kpid k="0" id="once"/><kpid k="-1" id="never"/></image>)");
    CProbe moving;
    CHeard heard;
    moving.SetListener(&heard);
    Start(moving, *objects[0]);
    // Drops whatever Start itself has set off, so that the three frames of 100 ms account for the
    // three entries.
    heard.names.clear();
    RunTo(moving, 300, 100);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"every", "every", "every"}));

    CProbe single;
    CHeard once;
    single.SetListener(&once);
    // Loaded without the ApplyTime of Start, so that the first evaluation takes place in Update.
    // With a single key there is nothing to interpolate, which is why the -1 entry stays silent.
    single.Load(*objects[1], m_Paths);
    single.Play();
    single.Update(ClipTransform::Identity());
    RunTo(single, 200, 50);
    EXPECT_EQ(once.names, (std::vector<std::string>{"once"}));
}

TEST_F(ClipObjectTest, AStoppedObjectShowsTheSegmentOfItsTime)
{
    const auto objects =
        Declare(R"(<image id="i"><kp t="100" p="10 0" itpl="true"/><kp t="300" p="30 0"/></image>)");
    CProbe probe;
    probe.Load(*objects[0], m_Paths);
    // A value that no key contains, to show whether anything was applied. Time 200 is the middle
    // between the keys at 100 and 300, so x is then 20; past the last key its value stays.
    probe.position = {-5, -5};
    probe.SetTime(50, true, ClipTransform::Identity());
    EXPECT_FLOAT_EQ(probe.position.x, -5.0f) << "before the first key nothing is applied";
    probe.SetTime(200, true, ClipTransform::Identity());
    EXPECT_FLOAT_EQ(probe.position.x, 20.0f);
    probe.SetTime(900, true, ClipTransform::Identity());
    EXPECT_FLOAT_EQ(probe.position.x, 30.0f);
}

TEST_F(ClipObjectTest, AClosedPathIsInterpolatedTheShortWayRound)
{
    const auto objects = Declare(
        R"(<path id="road" closed="1" p="50 50" py="-50 -50 50 -50 50 50 -50 50"><p a="0 0" p1="0 0" p2="0 0"/>
        <p a="1 0" p1="1 0" p2="1 0"/><p a="1 1" p1="1 1" p2="1 1"/><p a="0 1" p1="0 1" p2="0 1"/></path>
        <image id="rider" path="road" snap="true"><kp t="0" k="0.875" itpl="true"/><kp t="1000" k="0.125"/></image>)");
    CPathObject road;
    road.Load(*objects[0], m_Paths);
    // Four sides of 100 each; the closing side from the last point back to the first is included.
    EXPECT_NEAR(road.Curve().GetTotalLength(), 400.0f, 0.01f);
    // Must be set before the rider is loaded, because Load is where the path is looked up by name.
    m_Paths.path = &road;
    CProbe rider;
    Start(rider, *objects[1]);
    EXPECT_EQ(rider.GetPath(), &road);
    // From 0.875 forward to 0.125 is 0.25 of the path across its start, so halfway the rider is at
    // the corner (0, 0). A plain average would give 0.5 and the opposite corner (100, 100).
    RunTo(rider, 500, 500);
    EXPECT_NEAR(rider.position.x, 0.0f, 0.5f) << "through the start, not the far side";
    EXPECT_NEAR(rider.position.y, 0.0f, 0.5f);
    // The nearest point of the path to (60, -30) lies on the top side, at (60, 0).
    rider.MoveTo(60, -30);
    EXPECT_NEAR(rider.position.x, 60.0f, 0.5f) << "a snapped object moves onto the path";
    EXPECT_NEAR(rider.position.y, 0.0f, 0.5f);
}

TEST_F(ClipObjectTest, CopiesShareDeclaredKeysAndCopyPrivateOnes)
{
    const auto objects = Declare(R"(<image id="i"><kp t="0" p="1 0"/><kp t="10" p="2 0"/></image>)");
    CProbe probe;
    probe.Load(*objects[0], m_Paths);
    CProbe shared(probe);
    EXPECT_EQ(shared.GetKeys(), probe.GetKeys());
    // From here the probe has its own keys, which may be changed without touching the declaration
    // that other objects read. A copy made afterwards receives its own array holding the changed
    // value 7.
    probe.MakeKeysOwned();
    EXPECT_NE(probe.GetKeys(), objects[0]->Keys());
    probe.GetOwnedKeys()[0].p.x = 7;
    CProbe owned(probe);
    EXPECT_NE(owned.GetKeys(), probe.GetKeys());
    EXPECT_FLOAT_EQ(owned.GetKeys()[0].p.x, 7.0f);
    EXPECT_FLOAT_EQ(objects[0]->Keys()[0].p.x, 1.0f) << "the declaration is never written";
}

TEST_F(ClipObjectTest, PlacementContainsOnlyInnerPoints)
{
    ObjectPlacement p;
    // The corners are offsets from the position, and the angle turns them around it.
    p.position = {10, 10};
    const FloatPoint corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    std::copy(corners, corners + 4, p.corners);
    p.angle = 0.5f;
    EXPECT_TRUE(p.Contains({10, 10}));
    EXPECT_TRUE(p.Contains({12, 11}));
    // Turned by 0.5, the square reaches about 5.7 to the right of its centre, since 5 / cos 0.5 is
    // 5.70, so a point 7 away is outside.
    EXPECT_FALSE(p.Contains({17, 10}));
    p.angle = 0.0f;
    EXPECT_FALSE(p.Contains({15, 10})) << "a point on an edge is outside";
}
} // namespace
} // namespace hx::misc::anim
