/*
 * Checks the conversion of planar 4:2:0 pictures into 4-byte pixels stored as blue, green, red and
 * alpha. One picture helper lends the same planes to the Theora and the libvpx entry points, so
 * their results can be compared byte for byte. Output buffers start with a known filler, which
 * reveals writes to alpha or outside the picture. Beyond colour and alpha values, the tests cover
 * chroma sharing, bottom-up planes, and pictures larger or smaller than the target.
 */
#include "engine/video/ColorConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// A planar 4:2:0 picture held in vectors, with strides wider than the rows so that a wrong
// pointer step shows.
struct Picture
{
    // These must stay declared before the vectors: members are initialised in declaration order,
    // and the vector sizes are computed from the strides.
    int width, height, yStride, cStride;
    std::vector<uint8_t> y, u, v;

    // Chroma dimensions round up, so an odd last column or row still has a sample. A width of 5
    // gives 3 chroma columns, a luma stride of 12 and a chroma stride of 8.
    Picture(int w, int h, uint8_t luma, uint8_t cb, uint8_t cr)
        : width(w), height(h), yStride(w + 7), cStride((w + 1) / 2 + 5),
          y(static_cast<size_t>(yStride) * h, luma), u(static_cast<size_t>(cStride) * ((h + 1) / 2), cb),
          v(static_cast<size_t>(cStride) * ((h + 1) / 2), cr)
    {
    }

    // The result only points into this picture's vectors, so the picture must outlive it and the
    // vectors must not be resized meanwhile.
    yuv_buffer Theora()
    {
        yuv_buffer b{};
        b.y_width = width;
        b.y_height = height;
        b.y_stride = yStride;
        b.uv_width = (width + 1) / 2;
        b.uv_height = (height + 1) / 2;
        b.uv_stride = cStride;
        b.y = y.data();
        b.u = u.data();
        b.v = v.data();
        return b;
    }

    // Borrows the same planes as Theora() does, with the same lifetime rule. Fields not set here
    // stay zero, so a converter under test can rely only on the format, display size, planes and
    // strides.
    vpx_image_t Vpx()
    {
        vpx_image_t img{};
        img.fmt = VPX_IMG_FMT_I420;
        img.d_w = width;
        img.d_h = height;
        img.planes[VPX_PLANE_Y] = y.data();
        img.planes[VPX_PLANE_U] = u.data();
        img.planes[VPX_PLANE_V] = v.data();
        img.stride[VPX_PLANE_Y] = yStride;
        img.stride[VPX_PLANE_U] = cStride;
        img.stride[VPX_PLANE_V] = cStride;
        return img;
    }
};

struct ColourCase
{
    // Inputs come first, then the expected output in the byte order of a pixel in memory.
    uint8_t y, cb, cr;
    uint8_t blue, green, red;
};

class ColourTable : public testing::TestWithParam<ColourCase>
{
};

TEST_P(ColourTable, BothInputKindsGiveTheSamePixel)
{
    const ColourCase c = GetParam();
    Picture pic(2, 2, c.y, c.cb, c.cr);
    // A 2x2 target needs 16 bytes; the filler 77 makes a write to an alpha byte visible.
    std::vector<uint8_t> theoraOut(16, 77), vpxOut(16, 77);
    yuv_buffer tb = pic.Theora();
    vpx_image_t vb = pic.Vpx();
    hx::ConvertTheoraPicture(tb, {theoraOut.data(), 2, 2});
    hx::ConvertVpxImage(vb, {vpxOut.data(), 2, 2});
    for (int px = 0; px < 4; ++px)
    {
        EXPECT_EQ(theoraOut[px * 4 + 0], c.blue);
        EXPECT_EQ(theoraOut[px * 4 + 1], c.green);
        EXPECT_EQ(theoraOut[px * 4 + 2], c.red);
        EXPECT_EQ(theoraOut[px * 4 + 3], 77) << "alpha must be left alone";
    }
    EXPECT_EQ(theoraOut, vpxOut);
}

// Luma 16 and below gives black, and 235 gives 254 rather than 255, so a change in rounding shows.
// The all-255 and all-0 inputs drive blue and red to the ends of the range, where they must clamp
// instead of wrapping, while green stays inside it.
INSTANTIATE_TEST_SUITE_P(StudioRange, ColourTable,
                         testing::Values(ColourCase{16, 128, 128, 0, 0, 0},
                                         ColourCase{235, 128, 128, 254, 254, 254},
                                         ColourCase{255, 128, 128, 255, 255, 255},
                                         ColourCase{0, 128, 128, 0, 0, 0}, ColourCase{81, 90, 240, 0, 0, 254},
                                         ColourCase{255, 255, 255, 255, 125, 255},
                                         ColourCase{0, 0, 0, 0, 135, 0}));

TEST(ColorConversion, AlphaComesFromTheAlphaLuma)
{
    // Luma 16 to 235 is stretched over 0 to 255 and clamped outside: 126 gives (126 - 16) * 255 /
    // 219, about 128. Unlike the colour channels, 235 must reach the full 255 here, or opaque
    // areas would turn slightly transparent.
    const std::array<std::pair<uint8_t, uint8_t>, 6> cases{
        {{0, 0}, {16, 0}, {17, 1}, {126, 128}, {235, 255}, {255, 255}}};
    for (auto [luma, expected] : cases)
    {
        Picture colour(2, 2, 128, 128, 128);
        Picture alpha(2, 2, luma, 10, 250); // alpha chroma must not matter
        std::vector<uint8_t> out(16, 9);
        vpx_image_t cv = colour.Vpx(), av = alpha.Vpx();
        hx::ConvertVpxImageWithAlpha(cv, av, {out.data(), 2, 2});
        EXPECT_EQ(out[3], expected) << int(luma);
        std::vector<uint8_t> out2(16, 9);
        yuv_buffer ct = colour.Theora(), at = alpha.Theora();
        hx::ConvertTheoraPictureWithAlpha(ct, at, {out2.data(), 2, 2});
        EXPECT_EQ(out2, out) << int(luma);
    }
}

// Fills each chroma sample with a value from its column and row, so the output shows which
// sample every pixel used.
void MarkChroma(Picture& pic)
{
    // For the 5x4 picture the values run from 128 to 128 + 40 + 60 = 228, distinct per sample and
    // within a byte. A much larger picture would wrap in the cast.
    for (int r = 0; r < (pic.height + 1) / 2; ++r)
        for (int c = 0; c < (pic.width + 1) / 2; ++c)
            pic.u[r * pic.cStride + c] = static_cast<uint8_t>(128 + 20 * c + 60 * r);
}

TEST(ColorConversion, ChromaIsSharedByPixelPairsAndRowPairs)
{
    // The odd width makes the last pixel of a row use a chroma column alone: x 4 reads column 2,
    // which no neighbour shares.
    for (int width : {4, 5})
    {
        Picture pic(width, 4, 128, 128, 128);
        MarkChroma(pic);
        std::vector<uint8_t> out(width * 4 * 4, 0);
        yuv_buffer b = pic.Theora();
        hx::ConvertTheoraPicture(b, {out.data(), width, 4});
        // A reference per pixel straight from the chroma sample at (r/2, x/2).
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < width; ++x)
            {
                // The reference is a uniform picture sent through the same converter, so this test
                // checks only which sample is picked; the colour table covers the values. Only the
                // u plane is marked, hence only the blue byte is compared.
                Picture ref(2, 2, 128, pic.u[(r / 2) * pic.cStride + x / 2], 128);
                std::vector<uint8_t> one(16, 0);
                yuv_buffer rb = ref.Theora();
                hx::ConvertTheoraPicture(rb, {one.data(), 2, 2});
                EXPECT_EQ(out[(r * width + x) * 4], one[0])
                    << "width " << width << " row " << r << " x " << x;
            }
    }
}

TEST(ColorConversion, NegativeStrideReadsBottomUpPlanes)
{
    // Two rows of luma, stored bottom row first, read through a pointer to the top row and a
    // negative stride as the Theora decoder hands them out.
    std::vector<uint8_t> luma = {235, 235, 16, 16};
    std::vector<uint8_t> chroma = {128};
    yuv_buffer b{};
    b.y_width = 2;
    b.y_height = 2;
    b.y_stride = -2;
    b.uv_width = 1;
    b.uv_height = 1;
    b.uv_stride = -1;
    // Points at the second stored row, 16, which is the top of the picture; the stride of -2 then
    // steps back to 235. Output row 0 must therefore be black and row 1, from byte 8, bright.
    b.y = luma.data() + 2;
    b.u = chroma.data();
    b.v = chroma.data();
    std::vector<uint8_t> out(16, 0);
    hx::ConvertTheoraPicture(b, {out.data(), 2, 2});
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[8], 254);
}

TEST(ColorConversion, PictureLargerThanTheBufferStaysInsideIt)
{
    Picture pic(8, 6, 235, 128, 128);
    // The target takes 48 bytes, and the 16 behind it equal one more row, so a single row too many
    // is caught.
    std::vector<uint8_t> out(4 * 3 * 4 + 16, 1); // 4x3 buffer plus a guard band
    vpx_image_t img = pic.Vpx();
    hx::ConvertVpxImage(img, {out.data(), 4, 3});
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(out[i], (i % 4 == 3) ? 1 : 254) << i;
    for (size_t i = 48; i < out.size(); ++i)
        EXPECT_EQ(out[i], 1) << "guard byte " << i;
}

// Rows must advance by the buffer's width, not the picture's. With a pitch of 2 pixels, row 1
// would start at byte 8, where the filler is expected; with the right pitch of 4, its second pixel
// is at byte 20.
TEST(ColorConversion, SmallerPictureFillsOnlyItsCorner)
{
    Picture pic(2, 2, 235, 128, 128);
    std::vector<uint8_t> out(4 * 4 * 4, 1);
    yuv_buffer b = pic.Theora();
    hx::ConvertTheoraPicture(b, {out.data(), 4, 4});
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[4 * 4], 254);           // row 0, x 1
    EXPECT_EQ(out[2 * 4], 1);             // row 0, x 2 untouched
    EXPECT_EQ(out[(1 * 4 + 1) * 4], 254); // row 1, x 1 uses the buffer's row pitch
    EXPECT_EQ(out[(2 * 4 + 0) * 4], 1);   // row 2 untouched
}
} // namespace
