/*
 * Checks how a sprite takes size, timer and source region from the image it shows. The fixture
 * builds two image records by hand in byte buffers, one animated and one still, and attaches them
 * to images over the same texture. Animated images give the sprite a timer registered with the
 * global time system, and the elapsed time selects the current frame. The tests follow that timer
 * through resets, image changes, copies and destruction, then check rectangles and sprites without
 * an image.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

// An animated strip of four 8 x 4 frames over a 32 x 4 texture, and a still image over it.
class SpriteTest : public testing::Test
{
protected:
    SpriteTest()
    {
        m_Texture = m_Manager.GetTextureList().Add(32, 4, 0);
        m_Animated = MakeRecord(4);
        m_Still = MakeRecord(1);
        m_AnimatedImage.SetTexture(m_Texture);
        m_AnimatedImage.SetSharedInfo(reinterpret_cast<const ImageInfo*>(m_Animated.data()));
        m_StillImage.SetTexture(m_Texture);
        m_StillImage.SetSharedInfo(reinterpret_cast<const ImageInfo*>(m_Still.data()));
    }

    // The frame rectangles lie behind the fixed part of the record, so the buffer is sized by
    // frame count and filled in place. The id is constructed with placement new because the buffer
    // holds nothing but zero bytes.
    static std::vector<uint8_t> MakeRecord(int frames)
    {
        std::vector<uint8_t> bytes(ImageInfo::ByteSize(uint32_t(frames)), 0);
        auto* info = reinterpret_cast<ImageInfo*>(bytes.data());
        new (&info->m_Id) NameKey("strip");
        info->m_AnimType = frames > 1 ? kAnimLoop : kAnimNone;
        info->m_Flags = kImageFlagShared;
        info->m_Width = uint16_t(32 / frames);
        info->m_Height = 4;
        // The end markers go in first, so whatever the loop below does not overwrite already ends
        // the list.
        std::fill(std::begin(info->m_Delays), std::end(info->m_Delays), int16_t(-1));
        std::fill(std::begin(info->m_Sequence), std::end(info->m_Sequence), kSequenceEnd);
        for (int k = 0; k < frames; ++k)
        {
            info->m_Delays[k] = frames > 1 ? 100 : 0;
            info->m_Sequence[k] = uint8_t(k);
            // Frame 1 of 4 spans 0.25 to 0.5, which is texels 8 to 16 of the 32 wide texture.
            info->Frames()[k] = UVRect{float(k) / float(frames), 0, float(k + 1) / float(frames), 1};
        }
        info->m_DelayCount = uint8_t(frames);
        info->m_SequenceLength = uint8_t(frames);
        info->m_TotalDuration = int16_t(frames > 1 ? 100 * frames : 0);
        info->m_FrameCount = uint16_t(frames);
        return bytes;
    }

    CTextureManager m_Manager;
    CTexture* m_Texture = nullptr;
    // Declared before the images that receive pointers into these buffers, so the buffers are
    // destroyed after them.
    std::vector<uint8_t> m_Animated;
    std::vector<uint8_t> m_Still;
    CImage m_AnimatedImage;
    CImage m_StillImage;
};

TEST_F(SpriteTest, ResetTakesTheImageSizeAndAnimatedImagesGetATimer)
{
    CSprite still(&m_StillImage);
    EXPECT_EQ(still.GetTimer(), nullptr);
    EXPECT_EQ(still.GetRect().width, 32.f);
    EXPECT_EQ(still.GetRect().height, 4.f);
    EXPECT_EQ(still.GetScale(), 1.f);
    EXPECT_EQ(still.GetColor(), Color16{});

    CSprite animated(&m_AnimatedImage);
    ASSERT_NE(animated.GetTimer(), nullptr);
    EXPECT_TRUE(CTimeSystem::Instance().HoldsTimer(animated.GetTimer()));
    EXPECT_EQ(animated.GetRect().width, 8.f);
    // Frames last 100 each, so 250 falls into the third one, index 2.
    animated.GetTimer()->m_Elapsed = 250;
    EXPECT_EQ(animated.GetCurrentFrame(), 2);
    CTimer* timer = animated.GetTimer();
    animated.Reset();
    EXPECT_EQ(animated.GetTimer(), timer); // rewound, not replaced
    EXPECT_EQ(timer->m_Elapsed, 0);

    animated.SetImage(&m_StillImage, true);
    EXPECT_EQ(animated.GetTimer(), nullptr);
    // The old pointer serves just as a key here; the test does not read through it once the sprite
    // has given the timer up.
    EXPECT_FALSE(CTimeSystem::Instance().HoldsTimer(timer));
    animated.SetImage(&m_AnimatedImage, false); // no reset: a timer starts all the same
    EXPECT_NE(animated.GetTimer(), nullptr);

    CSprite none(nullptr);
    // Start at -1 so that the zeros below prove GetImageSize wrote them.
    int w = -1;
    int h = -1;
    none.GetImageSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(none.GetTimer(), nullptr);
}

TEST_F(SpriteTest, CopiesGetTimersOfTheirOwn)
{
    CSprite first(&m_AnimatedImage);
    first.GetTimer()->m_Elapsed = 170;
    first.SetSourceRect(1, 2, 3, 4); // ignored: animated
    EXPECT_FALSE(first.HasSourceRect());
    {
        CSprite copy(first);
        ASSERT_NE(copy.GetTimer(), nullptr);
        EXPECT_NE(copy.GetTimer(), first.GetTimer());
        EXPECT_EQ(copy.GetTimer()->m_Elapsed, 170);
        CSprite assigned(&m_StillImage);
        assigned.SetSourceRect(0, 0, 4, 4);
        assigned = copy;
        // Assignment takes over the missing source region too, clearing the one set before.
        EXPECT_FALSE(assigned.HasSourceRect());
        EXPECT_EQ(assigned.GetTimer()->m_Elapsed, 170);
        const CSprite& same = assigned;
        // Self-assignment must not release the timer it is about to copy from.
        assigned = same;
        EXPECT_TRUE(CTimeSystem::Instance().HoldsTimer(assigned.GetTimer()));
    }
    EXPECT_TRUE(CTimeSystem::Instance().HoldsTimer(first.GetTimer()));
    EXPECT_EQ(first.GetCurrentFrame(), 1);
}

TEST_F(SpriteTest, RectanglesAndSourceRegions)
{
    CSprite sprite(&m_StillImage);
    // A width of 0 means the image's own width, 32, while the given height of 10 is kept.
    sprite.SetRect(5, 6, 0, 10);
    EXPECT_EQ(sprite.GetRect().x, 5.f);
    EXPECT_EQ(sprite.GetRect().width, 32.f);
    EXPECT_EQ(sprite.GetRect().height, 10.f);

    EXPECT_EQ(sprite.GetSourceRect(), (PixelRect{0, 0, 32, 4})); // frame 0 in texels
    sprite.SetSourceRect(4, 1, 8, 2);
    EXPECT_EQ(sprite.GetSourceRect(), (PixelRect{4, 1, 8, 2}));
    CSprite copy = sprite;
    // A negative width removes the region instead of storing it. The copy made before keeps its
    // own.
    sprite.SetSourceRect(0, 0, -1, 5);
    EXPECT_FALSE(sprite.HasSourceRect());
    EXPECT_EQ(copy.GetSourceRect(), (PixelRect{4, 1, 8, 2}));

    CSprite animated(&m_AnimatedImage);
    // Without a region the first frame is reported in texels, a quarter of the strip here, and
    // without an image the rectangle is empty.
    EXPECT_EQ(animated.GetSourceRect(), (PixelRect{0, 0, 8, 4}));
    CSprite none(nullptr);
    EXPECT_EQ(none.GetSourceRect(), (PixelRect{0, 0, 0, 0}));
}

} // namespace
} // namespace hx
