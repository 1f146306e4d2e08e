/*
 * Drives clip instances through loading, updating, copying and moving, using clips declared as XML
 * inside the tests. A test puts its declarations into the shared clip library, loads an instance
 * by name and compares the result with positions worked out by hand. Time comes from a fake clock
 * that moves only when a test advances it, so animated values can be predicted. The library is
 * emptied after each test, so a test declares again whatever clips it needs.
 */
#include "engine/misc/anim/ClipInstance.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipViewObject.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/misc/anim/ImageObject.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace hx::misc::anim
{
namespace
{
// Milliseconds shown by the fake clock. It is not set back between tests, so only the distance
// moved since an object started has a meaning, not the value itself.
double s_now = 0.0;

class ClipInstanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The reader has to be in place before the first Update, so that the time system takes its
        // reading from s_now.
        CTimeSource::SetReader([] { return s_now; });
        CTimeSystem::Instance().Update();
    }
    // The locals of the test body are already destroyed when this runs, so no instance outlives
    // the declarations it was loaded from.
    void TearDown() override { CClipLibrary::Instance().Clear(); }

    // ASSERT macros leave only this function, which has to return void for them. A test whose XML
    // fails to load therefore goes on and fails again at its own Load.
    static void Declare(const std::string& clips)
    {
        const std::string xml = test::ClipXml(clips);
        ClipsLoader loader;
        ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "instance.xml"));
        ASSERT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
    }

    static void Advance(int ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
    }

    // A missing id records a failure and falls back to the first object, because a reference has
    // to be returned. The clip therefore needs at least one object.
    static const CClipObject& Object(const CClipInstance& clip, const char* id)
    {
        for (const auto& o : clip.Objects())
            if (o->GetDeclaration()->id.View() == id)
                return *o;
        ADD_FAILURE() << "no object " << id;
        return *clip.Objects().front();
    }
};

// A path that moves right by 100 over a second, and an image riding it at its middle.
const char* kRiding = R"(<Clip id="ride" w="200" h="100">
  <path id="road" p="50 50" py="-50 -50 50 -50 50 50 -50 50">
    <p a="0 0.5" p1="0 0.5" p2="0 0.5"/><p a="1 0.5" p1="1 0.5" p2="1 0.5"/>
    <kp t="0" p="50 50" py="-50 -50 50 -50 50 50 -50 50" itpl="true"/>
    <kp t="1000" p="150 50" py="-50 -50 50 -50 50 50 -50 50"/>
  </path>
  <image id="rider" vis="true" path="road" snap="true"><kp t="0" k="0.5" itpl="true"/><kp t="1000" k="0.5"/></image>
  <image id="hidden"/>
</Clip>)";

TEST_F(ClipInstanceTest, LoadCreatesVisibleObjectsAndEveryPath)
{
    Declare(kRiding);
    CClipInstance clip;
    EXPECT_FALSE(clip.Load("nothing", true));
    EXPECT_TRUE(clip.Objects().empty());
    ASSERT_TRUE(clip.Load("ride", true));
    EXPECT_EQ(clip.Objects().size(), 1u) << "an object without vis is not created";
    ASSERT_EQ(clip.Paths().size(), 1u) << "a path is created whatever its vis";
    EXPECT_EQ(clip.GetWidth(), 200.0f);
    EXPECT_EQ(clip.GetHeight(), 100.0f);
    // Compared by address: the rider has to point at the path element held by this very instance,
    // not at an equal one elsewhere.
    EXPECT_EQ(Object(clip, "rider").GetPath(), &clip.Paths()[0]);
    EXPECT_EQ(std::string(clip.Objects()[0]->GetTypeName()), "image");
    // Unlike the first failed load above, this one has objects and paths of an earlier load to
    // drop.
    EXPECT_FALSE(clip.Load("nothing", true));
    EXPECT_TRUE(clip.Objects().empty() && clip.Paths().empty()) << "a failed load leaves the instance empty";
    EXPECT_EQ(clip.GetDeclaration(), nullptr);
    EXPECT_EQ(clip.GetName().Length(), 0);
}

// Paths are animated with the instance, and their followers ride them.
TEST_F(ClipInstanceTest, PathsAnimateAndFollowersRideThem)
{
    // At 500 ms the road is halfway between x 50 and x 150, so at 100. The rider sits at k 0.5 of
    // a line from (0, 0.5) to (1, 0.5) of the road's rectangle, which is its centre, so it shares
    // the road's position (100, 50).
    Declare(kRiding);
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("ride", true));
    clip.Update();
    EXPECT_NEAR(Object(clip, "rider").GetPosition().x, 50.0f, 0.1f);
    Advance(500);
    clip.Update();
    EXPECT_NEAR(clip.Paths()[0].GetPosition().x, 100.0f, 0.1f);
    EXPECT_NEAR(Object(clip, "rider").GetPosition().x, 100.0f, 0.1f);
    EXPECT_NEAR(Object(clip, "rider").GetPosition().y, 50.0f, 0.1f);
}

TEST_F(ClipInstanceTest, ACopyFollowsItsOwnPaths)
{
    // Path b runs along the bottom edge of its rectangle, from x 0 to 100 at y 100. With its
    // position moved to (50, 0) that edge lies at y 50, and k 0.25 gives x 25.
    Declare(R"(<Clip id="two" w="100" h="100">
      <path id="a" p="50 50" py="-50 -50 50 -50 50 50 -50 50"><p a="0 0" p1="0 0" p2="0 0"/><p a="1 0" p1="1 0" p2="1 0"/></path>
      <path id="b" path="a" p="50 50" py="-50 -50 50 -50 50 50 -50 50"><p a="0 1" p1="0 1" p2="0 1"/><p a="1 1" p1="1 1" p2="1 1"/></path>
      <image id="r" vis="true" path="b" snap="true"><kp t="0" k="0.25"/></image></Clip>)");
    auto source = std::make_unique<CClipInstance>();
    ASSERT_TRUE(source->Load("two", true));
    CClipInstance copy(*source);
    ASSERT_EQ(copy.Paths().size(), 2u);
    EXPECT_EQ(copy.Paths()[1].GetPath(), &copy.Paths()[0]) << "a path following a path follows the copy";
    EXPECT_EQ(copy.Objects()[0]->GetPath(), &copy.Paths()[1]);
    EXPECT_NE(copy.Objects()[0].get(), source->Objects()[0].get());
    // With the source gone, a pointer still leading into its paths would dangle, so the checks
    // below depend on the copy having been linked to its own.
    source.reset();
    copy.Paths()[1].SetPosition(50, 0); // the copy's own path moves: its rider goes with it
    // Stop and Play restart the walk over the keys, so that the next Update applies the key at 0
    // to the moved path.
    copy.Stop();
    copy.Play();
    copy.Update();
    EXPECT_NEAR(copy.Objects()[0]->GetPosition().x, 25.0f, 0.1f);
    EXPECT_NEAR(copy.Objects()[0]->GetPosition().y, 50.0f, 0.1f);
}

TEST_F(ClipInstanceTest, AClipThatContainsItselfIsRefused)
{
    // One clip contains itself directly, the other two contain each other. For "ping" the chain is
    // ping, pong, ping, so one nested level holds an object and the second stays empty.
    Declare(R"(<Clip id="self" w="10" h="10"><clip id="me" clip_id="self" vis="true"/></Clip>
      <Clip id="ping" w="10" h="10"><clip id="to" clip_id="pong" vis="true"/></Clip>
      <Clip id="pong" w="10" h="10"><clip id="back" clip_id="ping" vis="true"/></Clip>)");
    for (const char* name : {"self", "ping"})
    {
        CClipInstance clip;
        ASSERT_TRUE(clip.Load(name, true)) << name;
        ASSERT_EQ(clip.Objects().size(), 1u);
        const auto& view = static_cast<const CClipViewObject&>(*clip.Objects()[0]);
        const CClipInstance& nested = view.Instance();
        if (std::string(name) == "self")
            EXPECT_TRUE(nested.Objects().empty()) << "the loop closes at the first repeat";
        else
        {
            ASSERT_EQ(nested.Objects().size(), 1u);
            EXPECT_TRUE(
                static_cast<const CClipViewObject&>(*nested.Objects()[0]).Instance().Objects().empty());
        }
        // Copying and updating have to come to an end on such clips as well, not only loading.
        CClipInstance copy(clip);
        copy.Update();
    }
}

TEST_F(ClipInstanceTest, AbsoluteClipsMoveTheirObjectsAtOnce)
{
    Declare(R"(<Clip id="abs" w="100" h="100" absolute_transform="true">
        <image id="i" vis="true" p="10 0" py="-1 -1 1 -1 1 1 -1 1"/></Clip>
      <Clip id="rel" w="100" h="100"><image id="i" vis="true" p="10 0" py="-1 -1 1 -1 1 1 -1 1"/></Clip>)");
    CClipInstance absolute;
    ASSERT_TRUE(absolute.Load("abs", true));
    // The declared offset (10, 0) is added to the clip position: (30 + 10, 40 + 0) gives (40, 40).
    // A quarter turn carries the offset to (0, 10), hence (30, 50).
    absolute.SetPosition(30, 40);
    EXPECT_NEAR(absolute.Objects()[0]->GetPosition().x, 40.0f, 1e-4f);
    EXPECT_NEAR(absolute.Objects()[0]->GetPosition().y, 40.0f, 1e-4f);
    absolute.SetRotation(3.14159265f / 2);
    EXPECT_NEAR(absolute.Objects()[0]->GetPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(absolute.Objects()[0]->GetPosition().y, 50.0f, 1e-3f);
    absolute.SetRotation(0);
    // The width doubles from 100 to 200, so the offset 10 becomes 20 and x is 30 + 20. The quad
    // was 2 wide, from -1 to 1, and becomes 4; the height does not change.
    absolute.SetSize(200, 100);
    EXPECT_NEAR(absolute.Objects()[0]->GetPosition().x, 50.0f, 1e-3f);
    float quad[8];
    absolute.Objects()[0]->GetQuad(quad);
    EXPECT_NEAR(quad[2] - quad[0], 4.0f, 1e-3f) << "the quad widens with the clip";

    CClipInstance relative;
    ASSERT_TRUE(relative.Load("rel", true));
    relative.SetPosition(30, 40);
    EXPECT_FLOAT_EQ(relative.Objects()[0]->GetPosition().x, 10.0f) << "only the drawing moves";

    CClipInstance unsized;
    ASSERT_TRUE(unsized.Load("abs", false));
    unsized.SetSize(50, 50); // from a size of 0: nothing to scale by, nothing divided by zero
    unsized.Objects()[0]->GetQuad(quad);
    EXPECT_FALSE(std::isnan(quad[0]));
}

// A snapped object of an absolute clip moves with the clip, to where its key puts it on the moved clip.
TEST_F(ClipInstanceTest, SnappedObjectsOfAnAbsoluteClipMoveWithIt)
{
    Declare(R"(<Clip id="abs" w="100" h="100" absolute_transform="true">
      <path id="road" p="50 50" py="-50 -50 50 -50 50 50 -50 50">
        <p a="0 0.5" p1="0 0.5" p2="0 0.5"/><p a="1 0.5" p1="1 0.5" p2="1 0.5"/></path>
      <image id="rider" vis="true" path="road" snap="true"><kp t="0" k="0.25"/></image></Clip>)");
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("abs", true));
    const FloatPoint start = clip.Objects()[0]->GetPosition();
    EXPECT_NEAR(start.x, 25.0f - 50.0f, 0.1f) << "the anchor offset of the declared rectangle";
    // Each setter moves the already placed object step by step. SetTime below computes the place
    // afresh from the key, and both ways have to agree, or the object would jump at the next key.
    clip.SetPosition(30, 40);
    clip.SetRotation(0.5f);
    clip.SetSize(150, 100);
    const FloatPoint moved = clip.Objects()[0]->GetPosition();
    clip.SetTime(0); // the key applied again through the instance transform
    EXPECT_NEAR(clip.Objects()[0]->GetPosition().x, moved.x, 0.05f);
    EXPECT_NEAR(clip.Objects()[0]->GetPosition().y, moved.y, 0.05f);
}

TEST_F(ClipInstanceTest, ImageObjectsKeepTheirCornersWithinTheTolerance)
{
    CImageObject image;
    const float quad[8] = {-5, -5, 5, -5, 5, 5, -5, 5};
    image.SetQuad(quad);
    CRenderer* none = nullptr;
    (void)none;
    // Each altered corner differs by 0.05. The stored value is then compared exactly, since a
    // tolerant comparison could not tell an ignored change from an accepted one.
    const float near[8] = {-5.05f, -5, 5, -5.05f, 5, 5, -5, 5.05f};
    image.SetQuad(near);
    float stored[8];
    image.GetQuad(stored);
    EXPECT_EQ(stored[0], -5.0f) << "a change within 0.1 is ignored";
    image.SetPosition(0.05f, 0.05f);
    EXPECT_EQ(image.GetPosition().x, 0.0f);
    // A move of 0.5 is taken over while the 0.05 above was not.
    image.SetPosition(0.5f, 0.0f);
    EXPECT_EQ(image.GetPosition().x, 0.5f);
    EXPECT_TRUE(image.IsDirty());
}
} // namespace
} // namespace hx::misc::anim
