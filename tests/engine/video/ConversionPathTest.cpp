// Every conversion path against tables built here from their definition, over every
// (Y, Cb, Cr) and over frame shapes that exercise the vector blocks' edges.
#include "engine/video/ColorConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
using hx::ConversionPath;

struct PathName
{
    ConversionPath path;
    const char* name;
};

// The tests that walk this list skip what IsConversionPathAvailable refuses, so a further path
// needs just an entry here to be covered.
constexpr std::array<PathName, 4> kPaths{{
    {ConversionPath::Tables, "tables"},
    {ConversionPath::Sse2, "sse2"},
    {ConversionPath::Avx2, "avx2"},
    {ConversionPath::Avx512, "avx512"},
}};

// The conversion exactly as defined: truncated fixed-point tables, clamp of the sum >> 13.
struct Reference
{
    // Each entry is one sample's contribution scaled by 8192, so the sums stay in integers until
    // Clamp shifts them back by 13 bits.
    std::array<int, 256> y, rv, gu, gv, bu;
    std::array<uint8_t, 256> alpha;

    Reference()
    {
        for (int i = 0; i < 256; ++i)
        {
            // The casts drop the fraction towards zero, below the offset as well as above it:
            // y[15] is -9535 and y[17] is 9535. Rounding or flooring instead could push a sum
            // across a multiple of 8192 and change the byte.
            y[i] = static_cast<int>((i - 16) * 9535.988);
            rv[i] = static_cast<int>((i - 128) * 13074.932);
            gu[i] = static_cast<int>((i - 128) * 3203.572);
            gv[i] = static_cast<int>((i - 128) * 6660.596);
            bu[i] = static_cast<int>((i - 128) * 16531.956);
            // Luma 16 and below is fully transparent, 235 and above fully opaque. Between them the
            // integer division rounds down, so 126 gives 255 * 110 / 219 = 128 and 234 gives 253.
            alpha[i] = i <= 16 ? 0 : i >= 235 ? 255 : static_cast<uint8_t>(255 * (i - 16) / 219);
        }
    }

    // The limits are applied to the shifted int, before the narrowing to a byte. With neutral
    // chroma, luma 235 gives 2088381 >> 13 = 254, while luma 236 gives 256, which would wrap to 0
    // if it were narrowed first.
    static uint8_t Clamp(int sum) { return static_cast<uint8_t>(std::clamp(sum >> 13, 0, 255)); }

    // Writes blue, green and red in that order and leaves out[3] alone, so the caller decides what
    // the fourth byte must be. The three samples are table indices and must lie in 0 to 255.
    void Pixel(int luma, int cb, int cr, uint8_t* out) const
    {
        out[0] = Clamp(y[luma] + bu[cb]);
        out[1] = Clamp(y[luma] - gu[cb] - gv[cr]);
        out[2] = Clamp(y[luma] + rv[cr]);
    }
};

const Reference& Tables()
{
    static const Reference reference;
    return reference;
}

// One frame per Cr value: chroma column c holds Cb = c, and the four pixels of each chroma
// sample in row pair r hold luma 4r .. 4r + 3, so 256 frames hold every triple once.
constexpr int kAllWidth = 512;
constexpr int kAllHeight = 128;

struct AllTriplesFrame
{
    std::vector<uint8_t> y, u, v;

    explicit AllTriplesFrame(int cr)
        : y(kAllWidth * kAllHeight), u(kAllWidth / 2 * kAllHeight / 2), v(u.size(), static_cast<uint8_t>(cr))
    {
        // The largest value is 4 * 63 + 2 + 1 = 255, in row 127 at an odd x, so the cast does not
        // wrap. With fewer rows the brightest lumas would be missing.
        for (int row = 0; row < kAllHeight; ++row)
            for (int x = 0; x < kAllWidth; ++x)
                y[row * kAllWidth + x] = static_cast<uint8_t>(4 * (row / 2) + 2 * (row & 1) + (x & 1));
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = static_cast<uint8_t>(i % (kAllWidth / 2));
    }

    // The planes point into the vectors, so the frame must outlive them. The strides equal the
    // widths, which lets FirstDifference use one pixel index for the output and the luma plane.
    hx::YuvPlanes Planes() const
    {
        return {kAllWidth, kAllHeight, y.data(), u.data(), v.data(), kAllWidth, kAllWidth / 2, kAllWidth / 2};
    }

    // Alpha is made from the luma plane, so every alpha luma occurs too.
    hx::YuvPlanes AlphaPlanes() const
    {
        return {kAllWidth, kAllHeight, y.data(), u.data(), u.data(), kAllWidth, kAllWidth / 2, kAllWidth / 2};
    }
};

TEST(ConversionPath, TheBaselineVectorPathExistsOnX86)
{
#if defined(__x86_64__)
    EXPECT_TRUE(hx::IsConversionPathAvailable(ConversionPath::Sse2));
#endif
    EXPECT_TRUE(hx::IsConversionPathAvailable(ConversionPath::Tables));
    EXPECT_TRUE(hx::IsConversionPathAvailable(hx::BestConversionPath()));
}

// The first differing byte of a frame, told as the triple that gave it.
std::string FirstDifference(const std::vector<uint8_t>& out, const std::vector<uint8_t>& expected,
                            const AllTriplesFrame& frame, int cr)
{
    // This needs buffers that differ: with equal ones the offset would be the buffer's size and
    // the luma lookup would run past the plane. Offset 2054, for example, is pixel 513, so row 1
    // and x 1: Y 3, Cb 0, byte 2.
    const auto at = std::mismatch(out.begin(), out.end(), expected.begin()).first - out.begin();
    const size_t pixel = static_cast<size_t>(at) / 4;
    return "Y " + std::to_string(frame.y[pixel]) + " Cb " + std::to_string(pixel % kAllWidth / 2) + " Cr " +
           std::to_string(cr) + " byte " + std::to_string(at % 4) + ": " + std::to_string(out[at]) +
           " instead of " + std::to_string(expected[at]);
}

TEST(ConversionPath, EveryPathMatchesTheTablesForEveryTriple)
{
    // Filled in beforehand, this value shows whether the fourth byte is left as it was when no
    // alpha planes are given.
    constexpr uint8_t kUntouched = 0x5A;
    std::vector<uint8_t> expected[2];
    for (auto& e : expected)
        e.resize(kAllWidth * kAllHeight * 4);
    std::vector<uint8_t> out(expected[0].size());
    std::array<std::array<long, 2>, kPaths.size()> mismatches{};
    std::array<std::array<std::string, 2>, kPaths.size()> first;
    for (int cr = 0; cr < 256; ++cr)
    {
        const AllTriplesFrame frame(cr);
        for (int row = 0; row < kAllHeight; ++row)
            for (int x = 0; x < kAllWidth; ++x)
            {
                const size_t pixel = row * kAllWidth + x;
                const int luma = frame.y[pixel];
                Tables().Pixel(luma, x / 2, cr, &expected[0][pixel * 4]);
                std::copy_n(&expected[0][pixel * 4], 3, &expected[1][pixel * 4]);
                expected[0][pixel * 4 + 3] = kUntouched;
                expected[1][pixel * 4 + 3] = Tables().alpha[luma];
            }
        const hx::YuvPlanes alpha = frame.AlphaPlanes();
        for (size_t p = 0; p < kPaths.size(); ++p)
        {
            if (!hx::IsConversionPathAvailable(kPaths[p].path))
                continue;
            for (int withAlpha = 0; withAlpha < 2; ++withAlpha)
            {
                // Refilled for each run, since leftovers of the previous path would hide a byte
                // that this one fails to write.
                std::fill(out.begin(), out.end(), kUntouched);
                hx::ConvertYuvPlanes(frame.Planes(), withAlpha ? &alpha : nullptr,
                                     {out.data(), kAllWidth, kAllHeight}, kPaths[p].path);
                // The count goes up for each differing frame, but the text is built for the first
                // one alone, while the post-increment still yields 0.
                if (out != expected[withAlpha] && mismatches[p][withAlpha]++ == 0)
                    first[p][withAlpha] = FirstDifference(out, expected[withAlpha], frame, cr);
            }
        }
    }
    for (size_t p = 0; p < kPaths.size(); ++p)
    {
        if (!hx::IsConversionPathAvailable(kPaths[p].path))
            std::printf("the %s path is not available on this processor\n", kPaths[p].name);
        for (int withAlpha = 0; withAlpha < 2; ++withAlpha)
            EXPECT_EQ(mismatches[p][withAlpha], 0)
                << "frames differing on the " << kPaths[p].name << " path" << (withAlpha ? " with alpha" : "")
                << ", first at " << first[p][withAlpha];
    }
}

// A picture of random samples inside planes with padded (or negative) strides, converted into a
// buffer wider and taller than the picture, with a guard band after it.
struct RandomFrame
{
    // The strides are declared before the planes because the planes' sizes are computed from them.
    // Odd sizes round the chroma up: width 33 has 17 chroma samples and a chroma stride of 26.
    int width, height, yStride, cStride;
    bool bottomUp;
    std::vector<uint8_t> y, u, v, a;

    RandomFrame(int w, int h, bool upsideDown, std::mt19937& random)
        : width(w), height(h), yStride(w + 13), cStride((w + 1) / 2 + 9), bottomUp(upsideDown),
          y(static_cast<size_t>(yStride) * h), u(static_cast<size_t>(cStride) * ((h + 1) / 2)), v(u.size()),
          a(y.size())
    {
        for (auto* plane : {&y, &u, &v, &a})
            for (uint8_t& sample : *plane)
                sample = static_cast<uint8_t>(random());
    }

    // A bottom-up plane hands out its last stored row as the top row, with a negative stride.
    hx::YuvPlanes Planes(const std::vector<uint8_t>& luma, const uint8_t* cb, const uint8_t* cr) const
    {
        const int chromaRows = (height + 1) / 2;
        if (!bottomUp)
            return {width, height, luma.data(), cb, cr, yStride, cStride, cStride};
        return {width,
                height,
                luma.data() + static_cast<size_t>(yStride) * (height - 1),
                cb + static_cast<size_t>(cStride) * (chromaRows - 1),
                cr + static_cast<size_t>(cStride) * (chromaRows - 1),
                -yStride,
                -cStride,
                -cStride};
    }
};

// Returns the whole buffer, including 3 spare columns, 2 spare rows and 64 guard bytes, preset to
// 0xC3. Comparing two results therefore also catches a path that writes outside the picture where
// the other does not. The alpha planes borrow the frame's chroma and differ from the colour planes
// in their luma, a.
std::vector<uint8_t> Convert(const RandomFrame& frame, bool withAlpha, ConversionPath path)
{
    const int outWidth = frame.width + 3;
    const int outHeight = frame.height + 2;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 4 + 64, 0xC3);
    const hx::YuvPlanes alpha = frame.Planes(frame.a, frame.u.data(), frame.v.data());
    hx::ConvertYuvPlanes(frame.Planes(frame.y, frame.u.data(), frame.v.data()), withAlpha ? &alpha : nullptr,
                         {out.data(), outWidth, outHeight}, path);
    return out;
}

TEST(ConversionPath, VectorPathsMatchTheTablesAtEveryBlockEdge)
{
    std::mt19937 random(20261216);
    // Widths such as 31, 32 and 33 put the picture's end just before, on and just after a multiple
    // of 16, and 1 to 3 leave no room for a full block of that size.
    const int widths[] = {1,  2,  3,  15, 16, 17, 30,  31,  32,  33,  34,
                          47, 48, 63, 64, 65, 97, 127, 128, 129, 130, 193};
    const int heights[] = {1, 2, 3, 4, 7};
    for (int width : widths)
        for (int height : heights)
            for (bool bottomUp : {false, true})
            {
                const RandomFrame frame(width, height, bottomUp, random);
                for (bool withAlpha : {false, true})
                {
                    // The tables path is the yardstick here; the test below ties it to the
                    // definition.
                    const std::vector<uint8_t> expected = Convert(frame, withAlpha, ConversionPath::Tables);
                    for (const PathName& p : kPaths)
                    {
                        if (p.path == ConversionPath::Tables || !hx::IsConversionPathAvailable(p.path))
                            continue;
                        const std::vector<uint8_t> out = Convert(frame, withAlpha, p.path);
                        const auto at =
                            std::mismatch(out.begin(), out.end(), expected.begin()).first - out.begin();
                        EXPECT_EQ(at, static_cast<std::ptrdiff_t>(out.size()))
                            << "first differing byte; " << p.name << " " << width << "x" << height
                            << (bottomUp ? " bottom-up" : "") << (withAlpha ? " with alpha" : "");
                    }
                }
            }
}

TEST(ConversionPath, TheTablesPathFollowsTheDefinitionOnRandomFrames)
{
    std::mt19937 random(4109);
    // Both sizes are odd, so the last column and the last row have a chroma sample to themselves:
    // x 36 uses chroma column 18 of 19.
    const RandomFrame frame(37, 9, false, random);
    const std::vector<uint8_t> out = Convert(frame, true, ConversionPath::Tables);
    // This must match the width Convert gives its buffer, or the row offsets below point to other
    // pixels.
    const int outWidth = frame.width + 3;
    for (int row = 0; row < frame.height; ++row)
        for (int x = 0; x < frame.width; ++x)
        {
            uint8_t expected[4];
            Tables().Pixel(frame.y[row * frame.yStride + x], frame.u[row / 2 * frame.cStride + x / 2],
                           frame.v[row / 2 * frame.cStride + x / 2], expected);
            expected[3] = Tables().alpha[frame.a[row * frame.yStride + x]];
            const uint8_t* got = &out[(row * outWidth + x) * 4];
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(got[c], expected[c]) << "row " << row << " x " << x << " byte " << c;
        }
}
} // namespace
