/*
 * Draws scenes built from hand-made records and reads single pixels back to see which object ended
 * up on top. Build turns records into a live scene, FrameOf captures what Draw paints, and each
 * object has its own tint, so a pixel's colour names its source. The tests also cover hit testing
 * and position of groups, and the timer group handed down to images.
 */
#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "tests/qe/SceneObjectWorld.h"
#include "tests/qe/SceneRecords.h"

namespace qe
{
namespace
{
using test::GroupRecord;
using test::ImageRecord;

constexpr hx::Color16 kRedTint{255, 0, 0, 255};
constexpr hx::Color16 kGreenTint{0, 255, 0, 255};
constexpr hx::Color16 kBlueTint{0, 0, 255, 255};

class SceneDrawTest : public test::SceneObjectWorld
{
protected:
    void Build(const std::vector<std::vector<std::uint8_t>>& objects, const hx::CTimerGroup* timers = nullptr)
    {
        // The records stay in a member declared before the scene, so they are destroyed after it.
        m_Bytes = test::SceneBytes("room", 1, 0, objects);
        m_Scene.Build(*test::AsScene(m_Bytes), nullptr, timers);
    }
    std::vector<std::uint8_t> m_Bytes;
    CScene m_Scene;
};

TEST_F(SceneDrawTest, TheFrontMostObjectIsDrawnLastAndHiddenOnesNotAtAll)
{
    // Positions are centres: "front" spans x 8 to 24 and "back" 16 to 32. At x 20 they overlap and
    // the first record must win; at x 28 only "back" is left.
    Build({ImageRecord("front", 1, 0, "white", kRedTint, {16, 16, 16, 16}),
           ImageRecord("back", 2, 0, "white", kGreenTint, {24, 16, 16, 16}),
           ImageRecord("hidden", 3, CSceneObject::kHidden, "white", kBlueTint, {48, 48, 8, 8}),
           ImageRecord("disabled", 4, CSceneObject::kDisabled, "white", kBlueTint, {16, 48, 8, 8}),
           ImageRecord("inactive", 5, CSceneObject::kInactive, "white", kBlueTint, {48, 16, 4, 4})});
    const auto frame = FrameOf([&](hx::CRenderer& r) { m_Scene.Draw(r); });
    EXPECT_EQ(At(frame, 20, 16), test::kRed) << "the front covers the back";
    EXPECT_EQ(At(frame, 28, 16), test::kGreen);
    EXPECT_EQ(At(frame, 48, 48), test::kBlack);
    EXPECT_EQ(At(frame, 16, 48), test::kBlack);
    EXPECT_EQ(At(frame, 48, 16), test::kBlue) << "an inactive object is still drawn";
}

TEST_F(SceneDrawTest, GroupsDrawTheirFirstChildOnTopAndLeaveHiddenChildrenOut)
{
    Build(
        {GroupRecord("g", 1, 0,
                     {ImageRecord("top", 2, 0, "white", kRedTint, {16, 16, 16, 16}),
                      ImageRecord("under", 3, 0, "white", kGreenTint, {24, 16, 16, 16}),
                      ImageRecord("gone", 4, CSceneObject::kHidden, "white", kBlueTint, {48, 48, 8, 8}),
                      ImageRecord("idle", 5, CSceneObject::kInactive, "white", kBlueTint, {48, 16, 8, 8})})});
    // The cast is right because the only record in this scene is a group.
    auto& group = static_cast<CGroupObject&>(*m_Scene.GetObjects()[0]);
    const auto frame = FrameOf([&](hx::CRenderer& r) { m_Scene.Draw(r); });
    EXPECT_EQ(At(frame, 20, 16), test::kRed);
    EXPECT_EQ(At(frame, 28, 16), test::kGreen);
    EXPECT_EQ(At(frame, 48, 48), test::kBlack);
    EXPECT_EQ(At(frame, 48, 16), test::kBlue);
    EXPECT_FALSE(group.HitTest(48, 48)) << "hidden children are not hit";
    EXPECT_FALSE(group.HitTest(48, 16)) << "inactive children are drawn but not hit";
    EXPECT_TRUE(group.HitTest(28, 16));

    // Moving the group must take its children along: the second one starts at x 24 and has to end
    // up at 40. The old spot at 20, 16 is then no longer hit.
    group.SetPosition(40, 40);
    EXPECT_FLOAT_EQ(group.GetChildren()[1]->GetPosition().x, 40.0f);
    EXPECT_TRUE(group.HitTest(40, 40));
    EXPECT_FALSE(group.HitTest(20, 16));
}

TEST_F(SceneDrawTest, ImagesTheSceneBuildsRunOnTheLevelClock)
{
    hx::CTimerGroup* level = hx::CTimeSystem::Instance().CreateGroup("scene level");
    // The timer group is advanced before the scene exists, so after a single scene update both
    // images must show 40.
    level->Update(40);
    Build(
        {ImageRecord("strip", 1, 0, "strip", {255, 255, 255, 255}, {16, 16, 8, 8}),
         GroupRecord("g", 2, 0, {ImageRecord("inner", 3, 0, "strip", {255, 255, 255, 255}, {16, 16, 8, 8})})},
        level);
    m_Scene.Update();
    const auto& strip = static_cast<CImageObject&>(*m_Scene.GetObjects()[0]);
    // The nested image is reached through its group, which has to pass the timer group on to the
    // children it builds.
    const auto& inner =
        static_cast<CImageObject&>(*static_cast<CGroupObject&>(*m_Scene.GetObjects()[1]).GetChildren()[0]);
    EXPECT_EQ(strip.GetAnimationTime(), 40);
    EXPECT_EQ(inner.GetAnimationTime(), 40);
}
} // namespace
} // namespace qe
