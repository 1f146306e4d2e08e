/*
 * Builds clip objects from byte records and checks their flags, pose, drawing, hit tests, saved
 * state and copies. The suite first writes a small XML library to disk and loads it into the
 * shared clip library, where the records' clip ids are looked up. Tests then read the pose from
 * the object's own clip instance, the drawing from a frame read back from the window, and the
 * state from raw bytes. The usual placement lays a 64 x 64 clip exactly over the 64 x 64 screen,
 * so clip coordinates are also screen pixels.
 */
#include "qe/ClipObject.h"

#include "engine/misc/anim/ClipLibrary.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/qe/ObjectRecords.h"
#include "tests/qe/SceneObjectWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qe
{
namespace
{

// "mover" plays once (a white square from x 10 to 50 over a second), "looper" loops the same;
// "pixels" holds the half-clear image at (20, 20) and a nested clip holding it at (44, 44).
const char* kClips = R"(<?xml version="1.0" encoding="utf-8"?>
<Clips>
<Clip id="mover" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="0">
    <kp t="0" p="10 10" py="-2 -2 2 -2 2 2 -2 2" c="-1" itpl="true"/>
    <kp t="1000" p="50 10" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>
  </image>
</Clip>
<Clip id="looper" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="1">
    <kp t="0" p="10 10" py="-2 -2 2 -2 2 2 -2 2" c="-1" itpl="true"/>
    <kp t="1000" p="50 10" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>
  </image>
</Clip>
<Clip id="inner" w="20" h="20">
  <image id="h" i_id="half" vis="true" p="10 10" py="-10 -10 10 -10 10 10 -10 10"/>
</Clip>
<Clip id="pixels" w="64" h="64">
  <image id="h" i_id="half" vis="true" p="20 20" py="-10 -10 10 -10 10 10 -10 10"/>
  <clip id="n" clip_id="inner" vis="true" p="44 44" py="-10 -10 10 -10 10 10 -10 10"/>
</Clip>
</Clips>
)";

// The clip library and the window last for the whole suite, but the test framework builds a new
// fixture for each test, so records and objects start empty every time.
class ClipObjectTest : public test::SceneObjectWorld
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base class's one of the same name, so the base setup runs
        // only because it is called here.
        SceneObjectWorld::SetUpTestSuite();
        std::filesystem::create_directories("properties");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load runs.
        std::ofstream("properties/clips.xml", std::ios::binary | std::ios::trunc) << kClips;
        hx::misc::anim::CClipLibrary::Instance().Load();
    }
    static void TearDownTestSuite()
    {
        hx::misc::anim::CClipLibrary::Instance().Clear();
        std::filesystem::remove_all("properties");
        SceneObjectWorld::TearDownTestSuite();
    }

    CClipObject& Make(const char* clip, bool playing, bool useAlpha = false,
                      test::Placement at = {32, 32, 64, 64, 0}, hx::Color16 colour = {255, 255, 255, 255},
                      std::uint64_t guid = 7)
    {
        // Growing the outer vector moves the inner ones without moving their bytes, so a record
        // handed to an earlier object stays where it was.
        m_Records.push_back(test::ClipRecord("clip", guid, 0x20001, clip, colour, at, useAlpha, playing));
        // Held by pointer so that references returned by earlier calls stay valid when the vector
        // grows.
        m_Objects.push_back(std::make_unique<CClipObject>(nullptr));
        m_Objects.back()->LoadFromRecord(test::AsRecord(m_Records.back()));
        return *m_Objects.back();
    }

    static float MoverX(const CClipObject& object)
    {
        // Between its two keys the mover's x is 10 + 40 * t / 1000, so 10 is the start pose, 30
        // the middle and 50 the end.
        return object.GetClip().Objects().at(0)->GetPosition().x;
    }

    std::vector<std::vector<std::uint8_t>> m_Records;
    std::vector<std::unique_ptr<CClipObject>> m_Objects;
};

TEST_F(ClipObjectTest, TheRecordGivesTheClipItsPlaceSizeTurnColourMirrorsAndFlags)
{
    // State 0x30004 keeps only its low half, 4, which is kDisabled. The trailing booleans are
    // use-alpha, playing and the two mirrors; both mirrors together give flip 3.
    m_Records.push_back(test::ClipRecord("c", 1, 0x30004, "mover", {9, 8, 7, 6}, {1, 2, 3, 4, 0.5f}, true,
                                         false, true, true));
    CClipObject object(nullptr);
    object.LoadFromRecord(test::AsRecord(m_Records.back()));
    EXPECT_EQ(object.GetState(), CSceneObject::kDisabled);
    EXPECT_EQ(object.GetFlags(), CClipObject::kPixelHitTest);
    EXPECT_EQ(object.GetPosition().x, 1.0f);
    EXPECT_EQ(object.GetPosition().y, 2.0f);
    EXPECT_EQ(object.GetSize().x, 3.0f);
    EXPECT_EQ(object.GetSize().y, 4.0f);
    EXPECT_EQ(object.GetAngle(), 0.5f);
    EXPECT_EQ(object.GetClip().GetColor(), (hx::Color16{9, 8, 7, 6}));
    EXPECT_EQ(object.GetClip().GetFlip(), 3u);
    EXPECT_EQ(object.GetType(), CSceneObject::kTypeClip);
    EXPECT_EQ(object.GetDuration(), 1000);

    CClipObject& playing = Make("mover", true);
    EXPECT_EQ(playing.GetFlags(), CClipObject::kPlaying);
}

TEST_F(ClipObjectTest, APlayingClipShowsItsEndPoseFromItsFirstFrameAndAnIdleOneWaitsForPlay)
{
    CClipObject& playing = Make("mover", true);
    CClipObject& idle = Make("mover", false);
    playing.Update();
    idle.Update();
    EXPECT_EQ(MoverX(playing), 50.0f);
    EXPECT_EQ(MoverX(idle), 10.0f);
    EXPECT_TRUE(playing.GetFlags() & CClipObject::kPrepared);

    // Both clips go into one frame: the playing one shows its square at x 50 and the idle one at x
    // 10. Black at x 30 shows that neither was caught halfway.
    const auto frame = FrameOf(
        [&](hx::CRenderer& r)
        {
            playing.Render(r);
            idle.Render(r);
        });
    EXPECT_EQ(At(frame, 50, 10), test::kWhite);
    EXPECT_EQ(At(frame, 10, 10), test::kWhite);
    EXPECT_EQ(At(frame, 30, 10), test::kBlack);

    idle.Play();
    EXPECT_TRUE(idle.GetFlags() & CClipObject::kPlaying);
    idle.SetTime(500);
    EXPECT_EQ(MoverX(idle), 30.0f);
}

TEST_F(ClipObjectTest, ALoopingClipHasNoDurationAndPreparesAtTimeZero)
{
    CClipObject& looper = Make("looper", true);
    EXPECT_EQ(looper.GetDuration(), -1);
    // Rendered with no Update before it, so drawing alone must leave the looper at its first key,
    // x 10, and not at the end pose a one-shot clip takes.
    const auto frame = FrameOf([&](hx::CRenderer& r) { looper.Render(r); });
    EXPECT_EQ(At(frame, 10, 10), test::kWhite);
    EXPECT_EQ(MoverX(looper), 10.0f);
}

TEST_F(ClipObjectTest, TheRecordColourTintsTheClip)
{
    CClipObject& red = Make("mover", false, false, {32, 32, 64, 64, 0}, {255, 0, 0, 255});
    const auto frame = FrameOf([&](hx::CRenderer& r) { red.Render(r); });
    EXPECT_EQ(At(frame, 10, 10), test::kRed);
}

TEST_F(ClipObjectTest, HitTestsTakeTheBoxOrWithUseAlphaTheOpaquePixels)
{
    // The half image is opaque on its left side only. Centred at (20, 20) and 20 wide it spans x
    // 10 to 30, so 15 hits and 25 misses; in the nested clip it spans 34 to 54, so 39 hits and 49
    // misses. At double size the point is halved first: (30, 40) becomes (15, 20), a hit. The box
    // ends before its right edge, so x 64 is outside.
    const struct
    {
        const char* what;
        const char* clip;
        bool useAlpha;
        test::Placement at;
        int x, y;
        bool hit;
    } cases[] = {
        {"inside the box", "pixels", false, {32, 32, 64, 64, 0}, 25, 20, true},
        {"right of the box", "pixels", false, {32, 32, 64, 64, 0}, 64, 10, false},
        {"left of the box", "pixels", false, {32, 32, 64, 64, 0}, -1, 10, false},
        {"opaque half of an image", "pixels", true, {32, 32, 64, 64, 0}, 15, 20, true},
        {"clear half of an image", "pixels", true, {32, 32, 64, 64, 0}, 25, 20, false},
        {"on no object", "pixels", true, {32, 32, 64, 64, 0}, 5, 5, false},
        {"opaque half in a nested clip", "pixels", true, {32, 32, 64, 64, 0}, 39, 44, true},
        {"clear half in a nested clip", "pixels", true, {32, 32, 64, 64, 0}, 49, 44, false},
        {"a clip shown at double size", "pixels", true, {64, 64, 128, 128, 0}, 30, 40, true},
        {"the clear half at double size", "pixels", true, {64, 64, 128, 128, 0}, 50, 40, false},
        {"a clip of no size", "pixels", false, {32, 32, 0, 0, 0}, 32, 32, false},
        {"an undeclared clip", "nothing", false, {32, 32, 64, 64, 0}, 32, 32, false},
    };
    for (const auto& c : cases)
    {
        CClipObject& object = Make(c.clip, false, c.useAlpha, c.at);
        EXPECT_EQ(object.HitTest(c.x, c.y), c.hit) << c.what;
    }
}

TEST_F(ClipObjectTest, TheSavedStateCarriesThePlayingBit)
{
    CClipObject& playing = Make("mover", true);
    playing.SetState(CSceneObject::kHidden);
    CStateWriter writer;
    writer.Allocate(CSceneObject::kBaseStateSize);
    playing.SaveState(writer);
    // Eight bytes of guid, low byte first, then the 32-bit word 0x40000002: state 2 (hidden) in
    // the low half and the playing flag in bit 30.
    const std::vector<std::uint8_t> expected = {7, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0x40};
    EXPECT_EQ(std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition()), expected);

    // A saved playing clip restores the bit and shows its end pose at once.
    CClipObject& idle = Make("mover", false);
    CStateReader reader(writer.GetData(), writer.GetPosition());
    ASSERT_TRUE(idle.LoadState(reader));
    EXPECT_TRUE(idle.GetFlags() & CClipObject::kPlaying);
    EXPECT_TRUE(idle.GetFlags() & CClipObject::kPrepared);
    EXPECT_EQ(idle.GetState(), CSceneObject::kHidden);
    EXPECT_EQ(MoverX(idle), 50.0f);

    // The word here is 0x01230005: bit 30 is clear, so playing stops, and the 0x0123 in the high
    // half must not leak into the state.
    const std::uint8_t stopped[12] = {7, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0x23, 0x01};
    CStateReader second(stopped, sizeof(stopped));
    ASSERT_TRUE(idle.LoadState(second));
    EXPECT_FALSE(idle.GetFlags() & CClipObject::kPlaying) << "a saved state clears the bit";
    EXPECT_EQ(idle.GetState(), 5) << "only the low 16 bits are the state";

    // Guid 8 does not match the 7 in the saved bytes, so LoadState must refuse before it touches
    // the flags.
    CClipObject& other = Make("mover", false, false, {32, 32, 64, 64, 0}, {255, 255, 255, 255}, 8);
    CStateReader third(writer.GetData(), writer.GetPosition());
    EXPECT_FALSE(other.LoadState(third));
    EXPECT_EQ(other.GetFlags(), 0) << "another object's state changes nothing, not even the pose";
}

TEST_F(ClipObjectTest, ACloneRunsItsOwnInstance)
{
    CClipObject& object = Make("mover", false);
    const auto clone = object.Clone();
    auto* clip = dynamic_cast<CClipObject*>(clone.get());
    ASSERT_NE(clip, nullptr);
    // Moves only the copy to its end pose; the original must still stand at x 10 after its own
    // Update.
    clip->SetTime(1000);
    EXPECT_EQ(MoverX(*clip), 50.0f);
    object.Update();
    EXPECT_EQ(MoverX(object), 10.0f);
    EXPECT_EQ(clip->GetGuid(), 7u);
}

} // namespace
} // namespace qe
