/*
 * Exercises the GPU device by drawing small rectangles and comparing the pixels read back with
 * values worked out by hand or by the layer's own decoder. The drawing tests share one path:
 * clear, set states, bind a texture where one is wanted, submit vertices from client memory, then
 * read back the target and pick pixels from it. Device states persist between draws, so a later
 * state call overrides what the shared helper set, and the order matters. Other tests cover locks,
 * refused requests, reference lifetimes and the sequence of loss, restore and reset. The last two
 * tests do without the fixture: one asks the factory for display modes, the other decodes
 * compressed blocks on the CPU.
 */
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/Dxt.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/platform/gpu/GpuDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hx::platform::gpu
{
namespace
{

// The memory layout handed to the device: 16 bytes of position, 8 of colours and 8 of texture
// coordinates. Field order and size must stay as they are, because the device is given only a
// pointer and a stride.
struct Vertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
// Guards the literal stride of 32 that Draw passes; a field added here would otherwise shift each
// vertex after the first.
static_assert(sizeof(Vertex) == 32);

// Two triangles covering the pixels [x0, x1) x [y0, y1), placed as the renderer places them
// (pixel corners moved by -0.5).
std::vector<Vertex> Rect(float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float v0 = 0,
                         float u1 = 1, float v1 = 1)
{
    // Pixel centres lie on whole coordinates, so the shift puts the edges between pixels. With x0
    // = 10 and x1 = 20 the edges become 9.5 and 19.5, which takes in the centres 10 to 19 and
    // leaves out 9 and 20.
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    Vertex tl{x0, y0, 0, 1, color, 0, u0, v0};
    Vertex tr{x1, y0, 0, 1, color, 0, u1, v0};
    Vertex bl{x0, y1, 0, 1, color, 0, u0, v1};
    Vertex br{x1, y1, 0, 1, color, 0, u1, v1};
    // Both triangles share the edge from bottom left to top right and wind the same way, so the
    // pair meets without a gap and neither half is treated as a back face when the other is not.
    return {tl, tr, bl, bl, tr, br};
}

class GpuDeviceTest : public GpuDeviceFixture
{
protected:
    // Turns blending on with the given factors; kBlendOne with kBlendZero therefore means plain
    // replacement. The colour operation is left as it was, and the alpha operation is forced to
    // modulate, so a test that wants another operation must set it after this call.
    void SetDrawStates(uint32_t src, uint32_t dst)
    {
        m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_Device->SetRenderState(RenderState::SrcBlend, src);
        m_Device->SetRenderState(RenderState::DestBlend, dst);
        m_Device->SetTextureStageState(0, StageState::AlphaOp, kOpModulate);
        // Clamping stops linear filtering at one edge of a texture from mixing in texels of the
        // opposite edge.
        m_Device->SetSamplerState(0, SamplerState::AddressU, kAddressClamp);
        m_Device->SetSamplerState(0, SamplerState::AddressV, kAddressClamp);
        m_Device->SetSamplerState(0, SamplerState::MagFilter, kFilterLinear);
        m_Device->SetSamplerState(0, SamplerState::MinFilter, kFilterLinear);
    }

    // Submits whole triangles only: the count is the vertex number divided by three, rounded down.
    // The assertion sits in a helper, so a failure is recorded and ends the helper, but the
    // calling test runs on.
    void Draw(const std::vector<Vertex>& v)
    {
        ASSERT_EQ(kOk, m_Device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(v.size() / 3),
                                                 v.data(), 32));
    }

    // Copies the whole back buffer into m_Pixels on each call and then indexes it by the returned
    // width, with row 0 at the top. It is a costly call for one pixel; a test that needs many
    // pixels of one frame can call it once and read m_Pixels directly. The coordinates are not
    // checked against the size.
    uint32_t Pixel(int x, int y)
    {
        uint32_t w = 0;
        uint32_t h = 0;
        m_Device->ReadBackBuffer(m_Pixels, w, h);
        return m_Pixels[size_t(y) * w + size_t(x)];
    }

    // Holds the last read-back, row by row without padding, until the next call of Pixel replaces
    // it.
    std::vector<uint32_t> m_Pixels;
};

TEST_F(GpuDeviceTest, WindowedBackBufferTakesTheDrawableSizeAndClearsOpaque)
{
    EXPECT_EQ(64u, m_Device->GetBackBufferWidth());
    EXPECT_EQ(48u, m_Device->GetBackBufferHeight());
    ASSERT_EQ(kOk, m_Device->BeginScene());
    m_Device->Clear(0x00123456);
    EXPECT_EQ(0xFF123456u, Pixel(0, 0)) << "the back buffer reads as opaque whatever alpha is cleared";
    // The last pixel of the 64 by 48 buffer, which shows that the clear reached the far corner.
    EXPECT_EQ(0xFF123456u, Pixel(63, 47));
    EXPECT_EQ(kOk, m_Device->EndScene());
    EXPECT_EQ(kOk, m_Device->Present());
}

TEST_F(GpuDeviceTest, UntexturedRectangleCoversExactlyItsPixelsInVertexColour)
{
    m_Device->BeginScene();
    m_Device->Clear(0xFF000000);
    SetDrawStates(kBlendOne, kBlendZero);
    Draw(Rect(10, 5, 20, 9, 0xFF336699));
    // The first and last covered pixels are checked, then the neighbours just outside on the left,
    // right, top and bottom, so a shift by a single pixel in any direction fails.
    EXPECT_EQ(0xFF336699u, Pixel(10, 5));
    EXPECT_EQ(0xFF336699u, Pixel(19, 8));
    EXPECT_EQ(0xFF000000u, Pixel(9, 5));
    EXPECT_EQ(0xFF000000u, Pixel(20, 5));
    EXPECT_EQ(0xFF000000u, Pixel(10, 4)) << "row 0 is the top: y grows downwards";
    EXPECT_EQ(0xFF000000u, Pixel(10, 9));
}

TEST_F(GpuDeviceTest, TextureDrawnOneToOneReadsBackTexelForTexel)
{
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, m_Device->CreateTexture(4, 2, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    const uint32_t texels[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    ASSERT_EQ(kOk, texture->Upload(texels, sizeof texels));
    m_Device->BeginScene();
    m_Device->Clear(0xFF000000);
    SetDrawStates(kBlendOne, kBlendZero);
    m_Device->SetTexture(0, texture.Get());
    // The rectangle is as large as the texture, 4 by 2 pixels, so each pixel centre meets a texel
    // centre. Pixel 3 lies 0.5 into a span of 4, giving u = 0.125, the middle of texel 0, and
    // linear filtering returns that texel unmixed.
    Draw(Rect(3, 7, 7, 9, 0xFFFFFFFF));
    for (int i = 0; i < 8; ++i)
    {
        // Texel 5, for example, is expected at column 3 + 1 and row 7 + 1.
        EXPECT_EQ(texels[i], Pixel(3 + i % 4, 7 + i / 4)) << "texel " << i;
    }
}

TEST_F(GpuDeviceTest, BlendModesOverAKnownBackground)
{
    // The source is (192, 128, 64) with alpha 128/255, about 0.502. Over (0, 192, 128) the second
    // case gives red 192 * 0.502 = 96, green 64 + 96 = 160 and blue 32 + 64 = 96, which is 60A060.
    // The third adds the full background: green 64 + 192 = 256 is capped at 255 and blue is 32 +
    // 128 = 160.
    struct Case
    {
        uint32_t src, dst, expected;
    } cases[] = {
        {kBlendOne, kBlendZero, 0xFFC08040},             // replaces
        {kBlendSrcAlpha, kBlendInvSrcAlpha, 0xFF60A060}, // half over (0, 192, 128)
        {kBlendSrcAlpha, kBlendOne, 0xFF60FFA0},         // half added, saturating
    };
    for (const Case& c : cases)
    {
        m_Device->BeginScene();
        m_Device->Clear(0xFF00C080);
        SetDrawStates(c.src, c.dst);
        Draw(Rect(0, 0, 8, 8, 0x80C08040));
        // One step per channel is allowed, since drivers may round the blended product either way.
        EXPECT_LE(test::ColorDistance(c.expected, Pixel(4, 4)), 1) << std::hex << Pixel(4, 4);
        m_Device->EndScene();
    }
}

TEST_F(GpuDeviceTest, StageOperationsCombineTextureAndVertexColour)
{
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, m_Device->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    // Each texel is (255, 128, 0) with alpha 0x80, uploaded as 16 texels of 4 bytes, which makes
    // the 64 below.
    std::vector<uint32_t> texels(16, 0x80FF8000);
    texture->Upload(texels.data(), 64);
    struct Case
    {
        uint32_t colorOp, alphaOp;
        uint32_t expected;
    } cases[] = {
        {kOpModulate, kOpModulate, 0xFF804000}, // blended 50% over black: (128, 64, 0) * 0.5 * ... see below
        {kOpSelectArg1, kOpSelectArg1, 0xFF804000},
        {kOpSelectArg2, kOpSelectArg2, 0xFF404040},
    };
    // Source alpha is 0.5 in every case (texture alpha 0x80 or vertex alpha 0x80), over black.
    const uint32_t vertex = 0x80808080;
    // The blend then scales by that alpha over black: 128 * 0.25 = 32 is 0x20 and 64 * 0.25 = 16
    // is 0x10. The two select cases use alpha 0.5 instead, so the texture gives (128, 64, 0) and
    // the vertex colour gives (64, 64, 64).
    cases[0].expected = 0xFF201000; // texture * vertex = (128, 64, 0), alpha 0.25
    for (const Case& c : cases)
    {
        m_Device->BeginScene();
        m_Device->Clear(0xFF000000);
        SetDrawStates(kBlendSrcAlpha, kBlendInvSrcAlpha);
        // Both operations must be set after SetDrawStates, which puts the alpha operation back to
        // modulate on each pass.
        m_Device->SetTextureStageState(0, StageState::ColorOp, c.colorOp);
        m_Device->SetTextureStageState(0, StageState::AlphaOp, c.alphaOp);
        m_Device->SetTexture(0, texture.Get());
        Draw(Rect(0, 0, 4, 4, vertex));
        EXPECT_LE(test::ColorDistance(c.expected, Pixel(1, 1)), 2)
            << std::hex << Pixel(1, 1) << " op " << c.colorOp;
        m_Device->EndScene();
    }
}

TEST_F(GpuDeviceTest, EveryTextureFormatDrawsAsItsCpuExpansion)
{
    // Each format gets a pattern of its own bytes; what the driver shows must equal what the
    // layer's own decoder reads from the same bytes.
    const Format formats[] = {Format::A8R8G8B8, Format::A4R4G4B4, Format::R5G6B5, Format::A1R5G5B5,
                              Format::Dxt1,     Format::Dxt3,     Format::Dxt5};
    // The flag is changed before the textures of a pass are created, and both settings have to
    // show the same picture.
    for (bool driverCompression : {true, false})
    {
        m_Device->SetDriverCompressionAllowed(driverCompression);
        for (Format format : formats)
        {
            GpuRef<CGpuTexture> texture;
            ASSERT_EQ(kOk, m_Device->CreateTexture(8, 8, 1, kUsageNone, format, Pool::Managed, texture));
            // The size is computed as rows times bytes per row for the format, because compressed
            // formats store rows of 4 by 4 blocks: 8 texel rows of Dxt1 are 2 block rows of 16
            // bytes, 32 bytes in all, while A8R8G8B8 needs 256.
            std::vector<uint8_t> bytes(PackedRowBytes(format, 8) * PackedRowCount(format, 8));
            for (size_t i = 0; i < bytes.size(); ++i)
            {
                // The multiplier is odd, so the byte values do not repeat within 256 bytes, and a
                // swapped row, block or channel changes the picture.
                bytes[i] = uint8_t(i * 37 + 11);
            }
            ASSERT_EQ(kOk, texture->Upload(bytes.data(), uint32_t(bytes.size())));
            std::vector<uint32_t> expected;
            ASSERT_TRUE(texture->ReadPixels(expected));
            m_Device->BeginScene();
            m_Device->Clear(0xFF000000);
            SetDrawStates(kBlendOne, kBlendZero);
            // Takes alpha from the texture alone. With the factors one and zero the colour is
            // written unscaled, so formats with low alpha still show their full colour.
            m_Device->SetTextureStageState(0, StageState::AlphaOp, kOpSelectArg1);
            m_Device->SetTexture(0, texture.Get());
            Draw(Rect(0, 0, 8, 8, 0xFFFFFFFF));
            for (int i = 0; i < 64; ++i)
            {
                // The back buffer drops alpha: compare colour only.
                uint32_t want = expected[size_t(i)] | 0xFF000000u;
                // A distance of 1 leaves room for rounding when a channel is widened or a block
                // colour is interpolated. The assertion ends the test at the first wrong texel
                // instead of reporting all 64.
                ASSERT_LE(test::ColorDistance(want, Pixel(i % 8, i / 8)), 1)
                    << "format " << int(format) << " texel " << i << " driver " << driverCompression
                    << std::hex << " want " << want << " got " << Pixel(i % 8, i / 8);
            }
            m_Device->EndScene();
        }
    }
}

TEST_F(GpuDeviceTest, LockedRowsFollowThePitchAndReadLocksSeeTheWrittenBytes)
{
    // Makes the pitch differ from the packed row size, so code that steps by width * 4 instead of
    // by the pitch lands in the padding.
    m_Device->SetPitchPadding(12);
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, m_Device->CreateTexture(3, 2, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    LockedRect rect;
    ASSERT_EQ(kOk, texture->LockRect(rect, kLockDiscard));
    EXPECT_EQ(3 * 4 + 12, rect.pitch);
    LockedRect second;
    EXPECT_EQ(kInvalidCall, texture->LockRect(second, 0)) << "one lock at a time";
    for (int y = 0; y < 2; ++y)
    {
        // Steps in bytes and casts afterwards, since the pitch is a byte count: row 1 starts 24
        // bytes in, not 12.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.bits) + y * rect.pitch);
        for (int x = 0; x < 3; ++x)
        {
            row[x] = 0xFF000000u | uint32_t(y * 16 + x);
        }
    }
    ASSERT_EQ(kOk, texture->UnlockRect());
    // A second unlock without a lock in between is refused, so lock and unlock must be strictly
    // paired.
    EXPECT_EQ(kInvalidCall, texture->UnlockRect());
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(texture->ReadPixels(pixels));
    // ReadPixels returns the rows packed, without the padding: six values for a 3 by 2 texture,
    // with row 1 starting at 0x10.
    EXPECT_EQ((std::vector<uint32_t>{0xFF000000, 0xFF000001, 0xFF000002, 0xFF000010, 0xFF000011, 0xFF000012}),
              pixels);
    ASSERT_EQ(kOk, texture->LockRect(rect, kLockReadOnly));
    EXPECT_EQ(0xFF000011u, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.bits) + rect.pitch)[1]);
    texture->UnlockRect();
}

TEST_F(GpuDeviceTest, UploadsKeepNoCopyUntilALockWhichSeesTheUploadedTexels)
{
    const Format formats[] = {Format::A8R8G8B8, Format::A4R4G4B4, Format::R5G6B5, Format::A1R5G5B5};
    m_Device->SetPitchPadding(8);
    for (Format format : formats)
    {
        GpuRef<CGpuTexture> texture;
        ASSERT_EQ(kOk, m_Device->CreateTexture(5, 3, 1, kUsageNone, format, Pool::Managed, texture));
        const uint32_t rowBytes = PackedRowBytes(format, 5);
        // The upload data is packed: 5 texels take 20 bytes in the 32-bit format and 10 in the
        // 16-bit ones, whatever padding the locks add.
        std::vector<uint8_t> bytes(size_t(rowBytes) * 3);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            bytes[i] = uint8_t(i * 53 + 7);
        }
        ASSERT_EQ(kOk, texture->Upload(bytes.data(), uint32_t(bytes.size())));
        // An upload alone leaves no copy in main memory; the lock further down is what brings one
        // into being, and it stays after the unlock.
        EXPECT_FALSE(texture->HasCpuCopy()) << "format " << int(format);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(texture->ReadPixels(pixels));
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            // ExpandPixel turns the raw bytes of one texel into 0xAARRGGBB, so the check is
            // independent of the path the bytes took through the device.
            ASSERT_EQ(ExpandPixel(format, bytes.data() + i * PackedRowBytes(format, 1)), pixels[i])
                << "format " << int(format) << " texel " << i;
        }

        LockedRect rect;
        ASSERT_EQ(kOk, texture->LockRect(rect, 0));
        EXPECT_EQ(int32_t(rowBytes + 8), rect.pitch);
        for (uint32_t row = 0; row < 3; ++row)
        {
            // Compares row by row, because the locked side advances by the pitch and the source by
            // rowBytes; one comparison over the whole block would run into the padding.
            ASSERT_EQ(0, std::memcmp(static_cast<uint8_t*>(rect.bits) + size_t(row) * rect.pitch,
                                     bytes.data() + size_t(row) * rowBytes, rowBytes))
                << "format " << int(format) << " row " << row;
        }
        static_cast<uint8_t*>(rect.bits)[rect.pitch] ^= 0xFF; // first texel of the second row
        ASSERT_EQ(kOk, texture->UnlockRect());
        EXPECT_TRUE(texture->HasCpuCopy());
        // Applies the same change to the reference data. The texture is 5 wide, so the first texel
        // of the second row is pixels[5].
        bytes[rowBytes] ^= 0xFF;
        ASSERT_TRUE(texture->ReadPixels(pixels));
        EXPECT_EQ(ExpandPixel(format, bytes.data() + rowBytes), pixels[5]) << "format " << int(format);
        // Later uploads go through the copy, so the next lock sees them.
        std::vector<uint8_t> zeros(bytes.size(), 0);
        ASSERT_EQ(kOk, texture->Upload(zeros.data(), uint32_t(zeros.size())));
        ASSERT_EQ(kOk, texture->LockRect(rect, kLockReadOnly));
        // The first byte of the original pattern is 7, so a copy that missed the second upload
        // would still show 7 here.
        EXPECT_EQ(0, static_cast<uint8_t*>(rect.bits)[0]);
        texture->UnlockRect();
    }
}

// Blank means all bytes zero. That is transparent black for A8R8G8B8, and a Dxt5 block of zeros
// also decodes to it: both alpha endpoints are 0 and both colours are black. Drawing, ReadPixels
// and a lock must agree on this.
TEST_F(GpuDeviceTest, ATextureNeverUploadedDrawsAndReadsBlank)
{
    for (Format format : {Format::A8R8G8B8, Format::Dxt5})
    {
        GpuRef<CGpuTexture> texture;
        ASSERT_EQ(kOk, m_Device->CreateTexture(4, 4, 1, kUsageNone, format, Pool::Managed, texture));
        m_Device->BeginScene();
        m_Device->Clear(0xFF204060);
        SetDrawStates(kBlendSrcAlpha, kBlendInvSrcAlpha);
        m_Device->SetTexture(0, texture.Get());
        Draw(Rect(0, 0, 4, 4, 0xFFFFFFFF));
        // Transparent black: the background shows through untouched.
        EXPECT_EQ(0xFF204060u, Pixel(1, 1)) << "format " << int(format);
        m_Device->SetTexture(0, nullptr);
        m_Device->EndScene();
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(texture->ReadPixels(pixels)) << "format " << int(format);
        EXPECT_EQ(std::vector<uint32_t>(16, 0), pixels) << "format " << int(format);
        LockedRect rect;
        ASSERT_EQ(kOk, texture->LockRect(rect, kLockReadOnly));
        // For A8R8G8B8 this is the second texel, for Dxt5 the second four bytes of the only block.
        EXPECT_EQ(0u, static_cast<uint32_t*>(rect.bits)[1]) << "format " << int(format);
        texture->UnlockRect();
    }
}

// Vertices passed from client memory must be kept until the driver has used them. The test
// stresses this in three ways: many small draws, one very large draw, and a change of stride
// followed by a change back.
TEST_F(GpuDeviceTest, DrawsKeepTheirOwnVerticesWhileTheStreamBufferWrapsGrowsAndChangesStride)
{
    m_Device->BeginScene();
    m_Device->Clear(0xFF000000);
    SetDrawStates(kBlendOne, kBlendZero);
    // Far more one-pixel draws than one stream buffer holds: every pixel ends in the colour of the
    // last draw that covered it.
    constexpr uint32_t kDraws = 30000;
    for (uint32_t k = 0; k < kDraws; ++k)
    {
        const float x = float(k % 64);
        const float y = float(k / 64 % 48);
        // The product wraps modulo 2^32 and the shift keeps its upper 24 bits, so neighbouring
        // draws get clearly different colours and the alpha byte is left free for 0xFF.
        Draw(Rect(x, y, x + 1, y + 1, 0xFF000000u | (k * 2654435761u >> 8)));
    }
    Pixel(0, 0); // one read-back for all of them
    for (uint32_t p = 0; p < 64 * 48; ++p)
    {
        // The positions repeat every 64 * 48 = 3072 draws, so this finds the largest k below
        // kDraws that hits pixel p. Pixel 0 gives 29999 / 3072 = 9 and k = 27648; pixel 3000 gives
        // 26999 / 3072 = 8 and k = 27576, as the tenth pass stops before reaching it.
        const uint32_t last = p + (kDraws - 1 - p) / 3072 * 3072;
        ASSERT_EQ(0xFF000000u | (last * 2654435761u >> 8), m_Pixels[p]) << "pixel " << p;
    }

    // One draw larger than the whole buffer: degenerate triangles, then one that shows.
    std::vector<Vertex> many(150000 * 3, Vertex{1, 1, 0, 1, 0xFFFF0000u, 0, 0, 0});
    std::vector<Vertex> last = Rect(2, 2, 4, 4, 0xFF00FF00u);
    many.insert(many.end(), last.begin(), last.end());
    Draw(many);
    EXPECT_EQ(0xFF00FF00u, Pixel(3, 3));

    // A wider stride: the same vertices with padding after each.
    struct Padded
    {
        // The stride becomes 40 bytes. Read with the old stride of 32, the second vertex would
        // begin inside the padding of the first.
        Vertex vertex;
        uint32_t padding[2];
    };
    std::vector<Padded> padded;
    for (const Vertex& v : Rect(10, 10, 12, 12, 0xFF0000FFu))
    {
        padded.push_back({v, {0xDEADBEEF, 0xDEADBEEF}});
    }
    ASSERT_EQ(kOk, m_Device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, padded.data(), sizeof(Padded)));
    EXPECT_EQ(0xFF0000FFu, Pixel(11, 11));
    Draw(Rect(20, 20, 21, 21, 0xFFFFFF00u));
    EXPECT_EQ(0xFFFFFF00u, Pixel(20, 20)) << "back to the plain stride";
    m_Device->EndScene();
}

TEST_F(GpuDeviceTest, InvalidTextureRequestsAreRefused)
{
    // Row by row, the requests have zero width, two mip levels, two format values that are
    // refused, a Dxt1 width that is no multiple of 4, a render target in the managed pool, a plain
    // texture in the default pool, and a width of 1048576.
    struct Case
    {
        uint32_t w, h, levels, usage;
        Format format;
        Pool pool;
    } cases[] = {
        {0, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed},
        {4, 4, 2, kUsageNone, Format::A8R8G8B8, Pool::Managed},
        {4, 4, 1, kUsageNone, Format::Unknown, Pool::Managed},
        {4, 4, 1, kUsageNone, Format(7), Pool::Managed},
        {6, 4, 1, kUsageNone, Format::Dxt1, Pool::Managed},
        {4, 4, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Managed},
        {4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Default},
        {1u << 20, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed},
    };
    for (const Case& c : cases)
    {
        GpuRef<CGpuTexture> texture;
        EXPECT_TRUE(Failed(m_Device->CreateTexture(c.w, c.h, c.levels, c.usage, c.format, c.pool, texture)))
            << c.w << "x" << c.h << " format " << int(c.format);
        EXPECT_FALSE(texture);
    }
    // A refused request must also leave nothing behind; a texture created and then leaked would
    // still be counted.
    EXPECT_EQ(0u, m_Device->GetLiveTextureCount());
}

TEST_F(GpuDeviceTest, BoundTextureStaysAliveUntilUnbound)
{
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, m_Device->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    std::vector<uint32_t> texels(16, 0xFF00FF00);
    texture->Upload(texels.data(), 64);
    m_Device->SetTexture(0, texture.Get());
    // Drops the test's reference, which leaves the device's binding as the one thing that keeps
    // the texture alive.
    texture.Reset();
    EXPECT_EQ(1u, m_Device->GetLiveTextureCount());
    // A texture made after the release must not be mistaken for the bound one.
    GpuRef<CGpuTexture> other;
    ASSERT_EQ(kOk, m_Device->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, other));
    std::vector<uint32_t> red(16, 0xFFFF0000);
    other->Upload(red.data(), 64);
    m_Device->BeginScene();
    m_Device->Clear(0xFF000000);
    SetDrawStates(kBlendOne, kBlendZero);
    Draw(Rect(0, 0, 4, 4, 0xFFFFFFFF));
    EXPECT_EQ(0xFF00FF00u, Pixel(1, 1)) << "the released texture still draws while bound";
    m_Device->SetTexture(0, nullptr);
    // Unbinding released the green texture, so the one still counted is the red texture held by
    // other.
    EXPECT_EQ(1u, m_Device->GetLiveTextureCount());
    Draw(Rect(0, 0, 4, 4, 0xFF0000FF));
    EXPECT_EQ(0xFF0000FFu, Pixel(1, 1)) << "no texture samples opaque white";
}

TEST_F(GpuDeviceTest, RenderTargetTextureIsDrawnIntoThenSampled)
{
    GpuRef<CGpuTexture> target;
    ASSERT_EQ(kOk,
              m_Device->CreateTexture(8, 4, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, target));
    LockedRect rect;
    // A render target offers no lock; its pixels are fetched through ReadPixels instead.
    EXPECT_EQ(kInvalidCall, target->LockRect(rect, 0));
    GpuRef<CGpuSurface> surface = target->GetSurfaceLevel();
    m_Device->BeginScene();
    // Must come before the clear, which acts on the current target.
    m_Device->SetRenderTarget(surface.Get());
    m_Device->Clear(0x00000000);
    SetDrawStates(kBlendOne, kBlendZero);
    Draw(Rect(0, 0, 4, 4, 0x80FF0000));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(target->ReadPixels(pixels));
    EXPECT_EQ(0x80FF0000u, pixels[0]) << "a render target keeps its alpha";
    EXPECT_EQ(0x00000000u, pixels[7]);
    EXPECT_EQ(0x80FF0000u, pixels[3 * 8 + 3]) << "top-down like the back buffer";
    GpuRef<CGpuSurface> back = m_Device->GetBackBuffer();
    // The texture has to stop being the target before it is sampled, as reading and writing the
    // same image in one draw has no defined result.
    m_Device->SetRenderTarget(back.Get());
    m_Device->Clear(0xFF000000);
    m_Device->SetTexture(0, target.Get());
    m_Device->SetTextureStageState(0, StageState::AlphaOp, kOpSelectArg1);
    Draw(Rect(0, 0, 8, 4, 0xFFFFFFFF));
    EXPECT_EQ(0xFFFF0000u, Pixel(0, 0));
    EXPECT_EQ(0xFF000000u, Pixel(7, 0));
}

// Walks the device through its states in order: usable, lost, restored but not reset, and usable
// again. Reset is refused while the device is lost and also while outside references to a render
// target or the back buffer exist, so callers must release those first.
TEST_F(GpuDeviceTest, LostDeviceRefusesFramesUntilResetWhichRestoresDefaults)
{
    m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_Device->SimulateLoss();
    EXPECT_EQ(kDeviceLost, m_Device->TestCooperativeLevel());
    EXPECT_EQ(kDeviceLost, m_Device->BeginScene());
    EXPECT_EQ(kDeviceLost, m_Device->Present());
    PresentParams params;
    EXPECT_EQ(kDeviceLost, m_Device->Reset(params)) << "no reset while still lost";
    m_Device->SimulateRestore();
    EXPECT_EQ(kDeviceNotReset, m_Device->TestCooperativeLevel());

    GpuRef<CGpuTexture> target;
    ASSERT_EQ(kOk,
              m_Device->CreateTexture(4, 4, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, target));
    EXPECT_EQ(kInvalidCall, m_Device->Reset(params)) << "a live render target blocks the reset";
    EXPECT_EQ(kDeviceNotReset, m_Device->TestCooperativeLevel()) << "and the device still waits for one";
    target.Reset();
    GpuRef<CGpuSurface> back = m_Device->GetBackBuffer();
    EXPECT_EQ(kInvalidCall, m_Device->Reset(params)) << "so does a back-buffer reference";
    back.Reset();
    // Makes one reset fail with nothing else in the way; the next call then succeeds, so a failed
    // reset can simply be repeated.
    m_Device->FailNextResets(1);
    EXPECT_EQ(kInvalidCall, m_Device->Reset(params));
    EXPECT_EQ(kOk, m_Device->Reset(params));
    EXPECT_EQ(kOk, m_Device->TestCooperativeLevel());

    // Blending is off again after the reset: a half-alpha draw replaces the background.
    ASSERT_EQ(kOk, m_Device->BeginScene());
    m_Device->Clear(0xFF0000FF);
    // SetDrawStates is deliberately not called here: the draw runs on the states that the reset
    // left in place.
    Draw(Rect(0, 0, 4, 4, 0x80FF0000));
    EXPECT_EQ(0xFFFF0000u, Pixel(1, 1));
}

TEST_F(GpuDeviceTest, ResetResizesTheBackBuffer)
{
    m_Window.Resize(50, 20);
    PresentParams params;
    ASSERT_EQ(kOk, m_Device->Reset(params));
    EXPECT_EQ(50u, m_Device->GetBackBufferWidth()) << "a window's back buffer follows its drawable size";
    EXPECT_EQ(20u, m_Device->GetBackBufferHeight());
    // In full screen the requested size counts, and the window, still 50 by 20, has no say in it.
    params.windowed = false;
    params.backBufferWidth = 40;
    params.backBufferHeight = 30;
    ASSERT_EQ(kOk, m_Device->Reset(params));
    EXPECT_EQ(40u, m_Device->GetBackBufferWidth());
    EXPECT_EQ(30u, m_Device->GetBackBufferHeight());
}

TEST_F(GpuDeviceTest, EventQueriesCompleteAndCanBeSwitchedOff)
{
    GpuRef<CGpuQuery> query;
    ASSERT_EQ(kOk, m_Device->CreateQuery(query));
    EXPECT_EQ(kInvalidCall, query->GetData(true)) << "not issued yet";
    ASSERT_EQ(kOk, query->IssueEnd());
    // Starts as not ready so that the loop runs at least once. The limit on the rounds turns a
    // query that never completes into a failed check instead of a hang.
    Result r = kNotReady;
    for (int i = 0; i < 100000 && r == kNotReady; ++i)
    {
        r = query->GetData(true);
    }
    EXPECT_EQ(kOk, r);
    m_Device->SetQueriesSupported(false);
    GpuRef<CGpuQuery> none;
    EXPECT_EQ(kNotAvailable, m_Device->CreateQuery(none));
    EXPECT_FALSE(none);
}

TEST_F(GpuDeviceTest, TexturesOutlivingTheDeviceFailCalmly)
{
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, m_Device->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    m_Device->SetTexture(0, texture.Get());
    // Destroys the device while the texture is both bound to it and held by the test. The texture
    // lives on through the test's reference, so its lock and its final release must work without a
    // device.
    m_Device.reset();
    LockedRect rect;
    EXPECT_EQ(kInvalidCall, texture->LockRect(rect, 0));
    texture.Reset();
}

TEST(GpuFactoryTest, HeadlessDriverGetsTheFixedModeList)
{
    std::unique_ptr<CGpuFactory> factory = CGpuFactory::Create();
    ASSERT_TRUE(factory);
    std::vector<DisplayMode> modes = factory->EnumerateModes(Format::X8R8G8B8);
    ASSERT_FALSE(modes.empty());
    for (const DisplayMode& mode : modes)
    {
        EXPECT_GT(mode.width, 0u);
        EXPECT_GT(mode.height, 0u);
    }
    EXPECT_TRUE(factory->EnumerateModes(Format::A8R8G8B8).empty());
}

TEST(DxtTest, DecodesHandMadeBlocks)
{
    // Colour 0 pure red, colour 1 pure blue; indices 0, 1, 2, 3 along each row.
    const uint8_t colour[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    uint32_t out[16];
    ASSERT_TRUE(DecodeDxt(Format::Dxt1, colour, 8, 8, 4, 4, out));
    EXPECT_EQ(0xFFFF0000u, out[0]);
    EXPECT_EQ(0xFF0000FFu, out[1]);
    // As colour 0 is the larger value, the block has four colours: index 2 is two thirds red and
    // one third blue, 170 and 85, and index 3 the reverse.
    EXPECT_EQ(0xFFAA0055u, out[2]);
    EXPECT_EQ(0xFF5500AAu, out[3]);
    // Colour 0 below colour 1: three colours and transparent black.
    const uint8_t threeColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
    ASSERT_TRUE(DecodeDxt(Format::Dxt1, threeColour, 8, 8, 4, 4, out));
    // Index 2 is now the mean of the two colours, 255 / 2 rounded down to 127, and index 3 stands
    // for the transparent texel.
    EXPECT_EQ(0xFF7F007Fu, out[2]);
    EXPECT_EQ(0x00000000u, out[3]);

    // The first two bytes are the alpha endpoints 255 and 0, the next six hold a 3-bit index per
    // texel from the low bits up, and the colour block follows at byte 8.
    uint8_t dxt5[16] = {255, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(dxt5 + 8, colour, 8);
    // Alpha index 1 (value 0) for texel 0, index 0 (255) for the rest.
    dxt5[2] = 1;
    ASSERT_TRUE(DecodeDxt(Format::Dxt5, dxt5, 16, 16, 4, 4, out));
    EXPECT_EQ(0x00FF0000u, out[0]);
    EXPECT_EQ(0xFF0000FFu, out[1]);

    // One Dxt1 block needs 8 bytes, so 7 are refused, and so is a height of 3, which does not fill
    // a block.
    EXPECT_FALSE(DecodeDxt(Format::Dxt1, colour, 7, 8, 4, 4, out)) << "short data";
    EXPECT_FALSE(DecodeDxt(Format::Dxt1, colour, 8, 8, 4, 3, out)) << "not whole blocks";
}

} // namespace
} // namespace hx::platform::gpu
