/*
 * Builds image objects from byte records and checks what they draw, which points hit them and how
 * their animation time runs. Drawing is judged by pixels of a frame read back from the window,
 * with sizes chosen so that edges and quarters fall on known pixels. Hit tests map a screen point
 * back through placement, mirror and turn to an image pixel, then ask that pixel, or the shared
 * opacity table while one is loaded. Since the table is shared by the whole process, the test that
 * loads it also releases it.
 */
#include "qe/ImageObject.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/TextureAlphaMap.h"
#include "tests/qe/ObjectRecords.h"
#include "tests/qe/SceneObjectWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace qe
{
namespace
{

// Records and objects belong to one test's fixture, while the window, the files and the images
// serve the whole suite.
class ImageObjectTest : public test::SceneObjectWorld
{
protected:
    // An image object loaded from a record it keeps alive.
    CImageObject& Make(const char* image, test::Placement at, bool flipH = false, bool flipV = false,
                       hx::Color16 colour = {255, 255, 255, 255})
    {
        m_Records.push_back(test::ImageRecord("pic", 42, 0, image, colour, at, flipH, flipV));
        // A separate allocation for each object keeps references from earlier Make calls valid
        // when the vector grows.
        m_Objects.push_back(std::make_unique<CImageObject>(nullptr));
        m_Objects.back()->LoadFromRecord(test::AsRecord(m_Records.back()));
        return *m_Objects.back();
    }

    std::vector<std::vector<std::uint8_t>> m_Records;
    std::vector<std::unique_ptr<CImageObject>> m_Objects;
};

TEST_F(ImageObjectTest, TheRecordGivesPlaceSizeTurnColourMirrorsAndImage)
{
    // State 0x10006 keeps its low half, 6, which is hidden (2) plus disabled (4). The hint is a
    // text of variable length, and the image must still be found with one present.
    m_Records.push_back(test::ImageRecord("pic", 9, 0x10006, "quads", {1, 2, 3, 4}, {10, 20, 30, 40, 0.5f},
                                          false, true, "a hint"));
    CImageObject object(nullptr);
    object.LoadFromRecord(test::AsRecord(m_Records.back()));
    EXPECT_EQ(object.GetState(), CSceneObject::kHidden | CSceneObject::kDisabled);
    EXPECT_EQ(object.GetPosition().x, 10.0f);
    EXPECT_EQ(object.GetPosition().y, 20.0f);
    EXPECT_EQ(object.GetSize().x, 30.0f);
    EXPECT_EQ(object.GetSize().y, 40.0f);
    EXPECT_EQ(object.GetAngle(), 0.5f);
    EXPECT_EQ(object.GetColor(), (hx::Color16{1, 2, 3, 4}));
    EXPECT_EQ(object.GetFlip(), 2) << "flip_v is bit 1";
    ASSERT_NE(object.GetImageHandle(), nullptr) << "found past the padded hint";
    EXPECT_EQ(object.GetImageHandle()->GetWidth(), 8);
    EXPECT_EQ(object.GetType(), CSceneObject::kTypeImage);
}

TEST_F(ImageObjectTest, AnUndeclaredImageDrawsNothingAndIsNeverHit)
{
    CImageObject& object = Make("nowhere", {32, 32, 64, 64, 0});
    EXPECT_EQ(object.GetImageHandle(), nullptr);
    // The point is the centre of a 64 x 64 placement, so only the missing image can make it a
    // miss.
    EXPECT_FALSE(object.HitTest(32, 32));
    const auto frame = FrameOf([&](hx::CRenderer& r) { object.Render(r); });
    EXPECT_EQ(At(frame, 32, 32), test::kBlack);
    EXPECT_EQ(object.GetAnimationDuration(), 0);
}

TEST_F(ImageObjectTest, ImagesDrawCentredStretchedTintedMirroredAndTurned)
{
    // An 8 x 8 rectangle centred on 16 covers pixels 12 to 19, which is why 12 and 19 must be red
    // while 11 and 20 stay black.
    CImageObject& tinted = Make("white", {16, 16, 8, 8, 0}, false, false, {255, 0, 0, 255});
    CImageObject& mirrored = Make("quads", {40, 16, 16, 16, 0}, true);
    // Unturned, the quads image is red and green on top, blue and white below. Half a turn swaps
    // opposite corners, so white comes to the top left and red to the bottom right; a mirror swaps
    // only the sides and a vertical flip only the rows.
    CImageObject& upsideDown = Make("quads", {16, 44, 16, 16, std::numbers::pi_v<float>});
    CImageObject& flippedV = Make("quads", {44, 44, 16, 16, 0}, false, true);
    const auto frame = FrameOf(
        [&](hx::CRenderer& r)
        {
            for (CImageObject* o : {&tinted, &mirrored, &upsideDown, &flippedV})
                o->Render(r);
        });
    EXPECT_EQ(At(frame, 12, 12), test::kRed);
    EXPECT_EQ(At(frame, 19, 19), test::kRed);
    EXPECT_EQ(At(frame, 11, 16), test::kBlack) << "the rectangle is centred on the position";
    EXPECT_EQ(At(frame, 20, 16), test::kBlack);
    // Top-left and bottom-right quarter of each 16 x 16 copy.
    const struct
    {
        const char* what;
        int left, top;
        std::uint32_t topLeft, bottomRight;
    } copies[] = {{"mirrored", 32, 8, test::kGreen, test::kBlue},
                  {"turned by pi", 8, 36, test::kWhite, test::kRed},
                  {"flipped vertically", 36, 36, test::kBlue, test::kGreen}};
    for (const auto& c : copies)
    {
        // Offsets 3 and 12 lie well inside the first and second 8-pixel halves of a copy, clear of
        // the seams where colours could blend.
        EXPECT_EQ(At(frame, c.left + 3, c.top + 3), c.topLeft) << c.what;
        EXPECT_EQ(At(frame, c.left + 12, c.top + 12), c.bottomRight) << c.what;
    }
}

// Half a kilometre of white strip: 492 units left of its centre a turn of 0.0088 lifts it by 4 units,
// so the drawing shows whether the turn was applied.
TEST_F(ImageObjectTest, TurnsUnderHalfADegreeDrawUnturned)
{
    // Half a degree is about 0.00873 radians, so the angles sit just on either side of it.
    // Unturned, the strip covers rows 30 to 33 and row 32 is white. Turned by 0.0088, its middle
    // at column 40 rises by 492 * 0.0088, about 4.3, to row 27.7, so row 27 turns white and row 32
    // black.
    const struct
    {
        float angle;
        bool turned;
    } cases[] = {{0.0087f, false}, {-0.0087f, false}, {0.0088f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        CImageObject& strip = Make("white", {532, 32, 1000, 4, c.angle});
        const auto frame = FrameOf([&](hx::CRenderer& r) { strip.Render(r); });
        EXPECT_EQ(At(frame, 40, 32), c.turned ? test::kBlack : test::kWhite) << c.angle;
        EXPECT_EQ(At(frame, 40, 27), c.turned ? test::kWhite : test::kBlack) << c.angle;
    }
}

TEST_F(ImageObjectTest, TheFadeDimsTheDrawing)
{
    CImageObject& object = Make("white", {32, 32, 16, 16, 0});
    object.SetFade(0.5f);
    const auto frame = FrameOf([&](hx::CRenderer& r) { object.Render(r); });
    // Red sits in bits 16 to 23 of a pixel. White at half opacity over black gives 127.5, and the
    // tolerance of 1 takes either rounding.
    const int red = int((At(frame, 32, 32) >> 16) & 0xFF);
    EXPECT_NEAR(red, 127, 1) << "half-transparent white over black";
}

// The column image is 100 x 2 with only column 75 opaque.
TEST_F(ImageObjectTest, HitTestsReadThePixelUnderThePoint)
{
    const float kTurnBelow = 0.0087f;
    const float kTurnAbove = 0.0088f;
    const float kPi = std::numbers::pi_v<float>;
    // At 200 wide and centred on 300, the image starts at x 200, so x 350 is (350 - 200) * 100 /
    // 200 = column 75. A height of 4 around 100 covers rows 98 to 101. Half a turn sends x 250 to
    // the place of x 350. With a turn of 0.0088 the top edge 50 units right of the centre sinks by
    // about 0.44, so row 98 there is already above the image; a smaller turn is ignored and still
    // hits.
    const struct
    {
        const char* what;
        test::Placement at;
        bool flipH;
        int x, y;
        bool hit;
    } cases[] = {
        {"150 right of the left edge of a double-width image is column 75",
         {300, 100, 200, 4, 0},
         false,
         350,
         100,
         true},
        {"column 74", {300, 100, 200, 4, 0}, false, 348, 100, false},
        {"column 76", {300, 100, 200, 4, 0}, false, 352, 100, false},
        {"top row", {300, 100, 200, 4, 0}, false, 350, 98, true},
        {"above the top", {300, 100, 200, 4, 0}, false, 350, 97, false},
        {"bottom row", {300, 100, 200, 4, 0}, false, 350, 101, true},
        {"below the bottom", {300, 100, 200, 4, 0}, false, 350, 102, false},
        {"left of the image", {300, 100, 200, 4, 0}, false, 199, 100, false},
        {"natural size: column 75", {300, 100, 100, 2, 0}, false, 325, 100, true},
        {"natural size: column 74", {300, 100, 100, 2, 0}, false, 324, 100, false},
        {"mirrored: column 100 - 25", {300, 100, 200, 4, 0}, true, 250, 100, true},
        {"mirrored: column 100 - 75", {300, 100, 200, 4, 0}, true, 350, 100, false},
        {"turned by pi", {300, 100, 200, 4, kPi}, false, 250, 100, true},
        {"a turn under half a degree counts as none", {300, 100, 200, 4, kTurnBelow}, false, 350, 98, true},
        {"a turn above it is applied", {300, 100, 200, 4, kTurnAbove}, false, 350, 98, false},
        {"negative turns alike", {300, 100, 200, 4, -kTurnBelow}, false, 350, 98, true},
        {"a zero-size image", {300, 100, 0, 0, 0}, false, 300, 100, false},
    };
    for (const auto& c : cases)
    {
        CImageObject& object = Make("column", c.at, c.flipH);
        EXPECT_EQ(object.HitTest(c.x, c.y), c.hit) << c.what;
    }
}

// A mask table with one uniform mask: every pixel of "column" opaque.
std::vector<std::uint8_t> WholeColumnMask()
{
    // Eight bytes of header and one record, with nothing after them: a uniform mask carries no run
    // data.
    std::vector<std::uint8_t> out(8 + sizeof(hx::TextureAlphaRecord), 0);
    const std::uint32_t header[2] = {hx::kTextureAlphaMagic, 1};
    std::memcpy(out.data(), header, 8);
    hx::TextureAlphaRecord record;
    // Clears padding and unset fields too, since the record is later copied out byte for byte. The
    // name is therefore constructed afterwards, in place, and hashed once it is set.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    new (&record.m_Name) hx::NameKey("column");
    record.m_Name.UpdateHash();
    record.m_Width = 100;
    record.m_Height = 2;
    // The offset is the table's total size, so it points just past the end, where no runs follow.
    record.m_RunOffset = std::uint32_t(out.size());
    record.m_Uniform = 1;
    record.m_UniformValue = 1;
    record.m_RowOrder = 1;
    std::memcpy(out.data() + 8, &record, sizeof(record));
    return out;
}

TEST_F(ImageObjectTest, LoadedOpacityMasksAnswerInPlaceOfThePixels)
{
    CImageObject& column = Make("column", {300, 100, 200, 4, 0});
    CImageObject& quads = Make("quads", {32, 32, 8, 8, 0});
    // Column 74 is clear and quads is opaque at its centre. Both answers must flip once the table
    // is loaded, which proves that the table is being asked and not the pixels.
    ASSERT_FALSE(column.HitTest(348, 100));
    ASSERT_TRUE(quads.HitTest(32, 32));
    hx::CTextureAlphaMap& masks = hx::CTextureAlphaMap::Instance();
    s_Files->Add("masks.bindump", WholeColumnMask());
    ASSERT_TRUE(masks.Load(*s_Files, "masks.bindump"));
    // These checks do not stop the test when they fail, so Release is still reached and later
    // tests go back to reading pixels.
    EXPECT_TRUE(column.HitTest(348, 100)) << "the mask says opaque where the pixel is clear";
    EXPECT_FALSE(column.HitTest(199, 100)) << "points outside the image stay outside";
    EXPECT_FALSE(quads.HitTest(32, 32)) << "an image without a mask is transparent to the table";
    masks.Release();
    EXPECT_TRUE(quads.HitTest(32, 32));
}

TEST_F(ImageObjectTest, AnimatedImagesRunOnTheirTimerGroupAtTheirSpeed)
{
    CImageObject& strip = Make("strip", {16, 16, 8, 8, 0});
    // Four frames of 100 ms make 400; at double speed the same frames take 200.
    EXPECT_EQ(strip.GetAnimationDuration(), 400);
    strip.SetAnimationSpeed(2.0f);
    EXPECT_EQ(strip.GetAnimationDuration(), 200);
    strip.SetAnimationSpeed(1.0f);

    strip.Advance(250);
    EXPECT_EQ(strip.GetAnimationTime(), 250);
    auto frame = FrameOf([&](hx::CRenderer& r) { strip.Render(r); });
    EXPECT_EQ(At(frame, 16, 16), test::kBlue) << "frame 2 of 100 ms each";
    EXPECT_TRUE(strip.HitTest(16, 16));
    // 250 + 100 = 350, which falls in the fourth frame, number 3.
    strip.Advance(100);
    EXPECT_FALSE(strip.HitTest(16, 16)) << "the clear frame 3 is not hit";

    strip.SetAnimationStopped(true);
    strip.Advance(100);
    EXPECT_EQ(strip.GetAnimationTime(), 350) << "a stopped animation keeps its time";
    strip.SetAnimationStopped(false);
    strip.ResetAnimation();
    EXPECT_EQ(strip.GetAnimationTime(), 0);
    frame = FrameOf([&](hx::CRenderer& r) { strip.Render(r); });
    EXPECT_EQ(At(frame, 16, 16), test::kRed);

    hx::CTimerGroup* level = hx::CTimeSystem::Instance().CreateGroup("level");
    // The group must be stepped before the strip's Update, which reads the group's latest frame
    // time: 40 * 1.5 = 60, counted from the reset to 0 above.
    level->Update(40);
    strip.SetTimerGroup(level);
    strip.SetAnimationSpeed(1.5f);
    strip.Update();
    EXPECT_EQ(strip.GetAnimationTime(), 60) << "the group's frame time times the speed";

    CImageObject& still = Make("white", {16, 16, 8, 8, 0});
    still.Advance(500);
    EXPECT_EQ(still.GetAnimationTime(), 0) << "a single-frame image does not animate";
}

TEST_F(ImageObjectTest, ACloneIsAnIndependentCopy)
{
    CImageObject& object = Make("quads", {5, 6, 7, 8, 0.25f}, true);
    object.Advance(10);
    const auto clone = object.Clone();
    auto* image = dynamic_cast<CImageObject*>(clone.get());
    ASSERT_NE(image, nullptr);
    // The image itself is shared between copies, while place, mirror and turn belong to each one,
    // so moving the clone must leave the original at x 5.
    EXPECT_EQ(image->GetImageHandle(), object.GetImageHandle());
    EXPECT_EQ(image->GetFlip(), 1);
    EXPECT_EQ(image->GetAngle(), 0.25f);
    EXPECT_EQ(image->GetGuid(), 42u);
    image->SetPosition(100, 100);
    EXPECT_EQ(object.GetPosition().x, 5.0f);
}

} // namespace
} // namespace qe
