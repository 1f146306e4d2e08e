// Released plain textures leave their driver storage behind for the next texture of the same size
// and format. The faults that matter: a new texture showing the old picture, a refill landing
// wrong, storage of another size or format being taken, the pool growing without bound, and
// storage surviving a reset.

#include "engine/platform/gpu/Dxt.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuTexturePool.h"
#include "tests/engine/platform/gpu/GpuDeviceFixture.h"

#include <gtest/gtest.h>

namespace hx::platform::gpu
{
namespace
{

// The layout adds up to 32 bytes, the stride DrawnOneToOne passes as a literal; the two must
// change together.
struct Vertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

// White corners leave the texture's colours unchanged when they are multiplied in. The half-pixel
// shift makes pixel centres meet texel centres, so a texture drawn at its own size comes back
// exactly.
std::vector<Vertex> Rect(float x0, float y0, float x1, float y1)
{
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    const uint32_t c = 0xFFFFFFFF;
    return {{x0, y0, 0, 1, c, 0, 0, 0}, {x1, y0, 0, 1, c, 0, 1, 0}, {x0, y1, 0, 1, c, 0, 0, 1},
            {x0, y1, 0, 1, c, 0, 0, 1}, {x1, y0, 0, 1, c, 0, 1, 0}, {x1, y1, 0, 1, c, 0, 1, 1}};
}

// Builds an opaque pattern that can be computed again from its seed, so tests compare against a
// fresh call instead of keeping a copy. Two seeds in use here shift each pixel by a multiple of
// 97, so no pixel of one picture matches the same pixel of another: pixel 0 is 0xFF000061 for seed
// 1 and 0xFF0000C2 for seed 2.
std::vector<uint32_t> Picture(uint32_t seed, uint32_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        pixels[i] = 0xFF000000u | ((i * 2654435761u + seed * 97u) & 0x00FFFFFFu);
    }
    return pixels;
}

class TexturePoolTest : public GpuDeviceFixture
{
protected:
    // The returned reference is the sole owner, so resetting it, even as a temporary, releases the
    // texture at once.
    GpuRef<CGpuTexture> Make(uint32_t w, uint32_t h, Format format = Format::A8R8G8B8)
    {
        GpuRef<CGpuTexture> texture;
        EXPECT_EQ(kOk, m_Device->CreateTexture(w, h, 1, kUsageNone, format, Pool::Managed, texture));
        return texture;
    }

    GpuRef<CGpuTexture> MakeFilled(uint32_t w, uint32_t h, uint32_t seed)
    {
        GpuRef<CGpuTexture> texture = Make(w, h);
        const std::vector<uint32_t> pixels = Picture(seed, w * h);
        EXPECT_EQ(kOk, texture->Upload(pixels.data(), uint32_t(pixels.size() * 4)));
        return texture;
    }

    // Draws the texture one to one at the top left, blending off, and reads the back buffer.
    std::vector<uint32_t> DrawnOneToOne(CGpuTexture* texture)
    {
        m_Device->BeginScene();
        m_Device->Clear(0xFF000000);
        m_Device->SetTexture(0, texture);
        const std::vector<Vertex> v = Rect(0, 0, float(texture->GetWidth()), float(texture->GetHeight()));
        EXPECT_EQ(kOk, m_Device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v.data(), 32));
        // Unbinding is needed for more than tidiness: a bound texture is kept alive by the device,
        // and a later Reset of the test's reference would then not release its storage to the
        // pool.
        m_Device->SetTexture(0, nullptr);
        m_Device->EndScene();
        std::vector<uint32_t> back;
        uint32_t w = 0;
        uint32_t h = 0;
        EXPECT_TRUE(m_Device->ReadBackBuffer(back, w, h));
        std::vector<uint32_t> out;
        for (uint32_t y = 0; y < texture->GetHeight(); ++y)
        {
            for (uint32_t x = 0; x < texture->GetWidth(); ++x)
            {
                // Rows are found by the back buffer's width, not the texture's, which must fit
                // inside the buffer.
                out.push_back(back[size_t(y) * w + x]);
            }
        }
        return out;
    }

    // The counter runs on through a test, so a test that reuses storage repeatedly compares it
    // with an earlier reading.
    uint64_t Reused() const { return m_Device->GetCounters().texturesReused; }

};

TEST_F(TexturePoolTest, ReusedStorageShowsBlankUntilRefilledThenOnlyTheNewPicture)
{
    GpuRef<CGpuTexture> first = MakeFilled(16, 8, 1);
    EXPECT_EQ(Picture(1, 128), DrawnOneToOne(first.Get()));
    first.Reset();
    EXPECT_EQ(1u, m_Device->GetPooledTextureCount());

    GpuRef<CGpuTexture> second = Make(16, 8);
    // The storage is taken out of the pool when the texture is created, before any upload. From
    // here to the refill the texture owns memory that held the old picture and must not show it.
    EXPECT_EQ(1u, Reused());
    EXPECT_EQ(0u, m_Device->GetPooledTextureCount());
    std::vector<uint32_t> texels;
    ASSERT_TRUE(second->ReadPixels(texels));
    EXPECT_EQ(std::vector<uint32_t>(128, 0), texels) << "never uploaded: blank, not the released picture";
    // With blending off the blank texels replace the background, and the back buffer reads as
    // opaque, hence black with full alpha.
    EXPECT_EQ(std::vector<uint32_t>(128, 0xFF000000u), DrawnOneToOne(second.Get()));

    const std::vector<uint32_t> picture = Picture(2, 128);
    ASSERT_EQ(kOk, second->Upload(picture.data(), uint32_t(picture.size() * 4)));
    ASSERT_TRUE(second->ReadPixels(texels));
    EXPECT_EQ(picture, texels);
    EXPECT_EQ(picture, DrawnOneToOne(second.Get()));
    EXPECT_FALSE(second->HasCpuCopy()) << "refilled in place, no copy kept";

    LockedRect rect;
    ASSERT_EQ(kOk, second->LockRect(rect, kLockReadOnly));
    // Index 17 of a picture 16 wide is row 1, column 1. The pitch is in bytes and is divided by 4
    // to step in texels.
    EXPECT_EQ(picture[17], static_cast<const uint32_t*>(rect.bits)[size_t(rect.pitch / 4) + 1]);
    second->UnlockRect();
}

TEST_F(TexturePoolTest, OnlyTheSameSizeAndFormatTakeReleasedStorage)
{
    // Each case starts with one released 16 by 8 texture in the pool. The first asks for 8 by 16,
    // the same number of bytes, which shows that matching by size in memory is not enough.
    struct Case
    {
        uint32_t w, h;
        Format format;
        bool reused;
    } cases[] = {
        {8, 16, Format::A8R8G8B8, false}, // turned over
        {16, 16, Format::A8R8G8B8, false}, {16, 8, Format::A4R4G4B4, false},
        {16, 8, Format::R5G6B5, false},    {16, 8, Format::A8R8G8B8, true},
    };
    for (const Case& c : cases)
    {
        MakeFilled(16, 8, 3).Reset();
        const uint64_t before = Reused();
        GpuRef<CGpuTexture> texture = Make(c.w, c.h, c.format);
        EXPECT_EQ(c.reused ? before + 1 : before, Reused())
            << c.w << "x" << c.h << " format " << int(c.format);
        // Whatever storage it got, its own upload is what it shows.
        std::vector<uint8_t> bytes(size_t(PackedRowBytes(c.format, c.w)) * c.h);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            bytes[i] = uint8_t(i * 29 + 5);
        }
        ASSERT_EQ(kOk, texture->Upload(bytes.data(), uint32_t(bytes.size())));
        std::vector<uint32_t> texels;
        ASSERT_TRUE(texture->ReadPixels(texels));
        const uint32_t bpp = PackedRowBytes(c.format, 1);
        // Checks a sample of the texels. The step 7 shares no factor with the widths 8 and 16, so
        // the samples still fall in every column.
        for (uint32_t i = 0; i < c.w * c.h; i += 7)
        {
            EXPECT_EQ(ExpandPixel(c.format, bytes.data() + size_t(i) * bpp), texels[i]) << "texel " << i;
        }
        // Drop what the pool holds between cases.
        texture.Reset();
        PresentParams params;
        ASSERT_EQ(kOk, m_Device->Reset(params));
    }
}

TEST_F(TexturePoolTest, RenderTargetsCompressedAndNeverFilledTexturesAreNotKept)
{
    GpuRef<CGpuTexture> target;
    ASSERT_EQ(kOk,
              m_Device->CreateTexture(16, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, target));
    target.Reset();
    GpuRef<CGpuTexture> blocks = Make(16, 8, Format::Dxt1);
    // Sized in block rows: 16 texels across are 4 blocks of 8 bytes and 8 texel rows are 2 block
    // rows, 64 bytes in all.
    std::vector<uint8_t> dxt(size_t(PackedRowBytes(Format::Dxt1, 16)) * PackedRowCount(Format::Dxt1, 8),
                             0x5A);
    ASSERT_EQ(kOk, blocks->Upload(dxt.data(), uint32_t(dxt.size())));
    blocks.Reset();
    Make(16, 8).Reset(); // no storage was ever made for it
    EXPECT_EQ(0u, m_Device->GetPooledTextureCount());
    EXPECT_EQ(0u, m_Device->GetPooledTextureBytes());
}

TEST_F(TexturePoolTest, KeptStorageStaysWithinItsBudgetDroppingTheOldest)
{
    constexpr uint32_t kSide = 1024;
    const size_t each = size_t(kSide) * kSide * 4;
    // One texture takes 1024 * 1024 * 4 bytes, 4 MiB, and the division rounds down, so this is the
    // number of whole textures the budget can hold.
    const size_t fits = CGpuTexturePool::kBudgetBytes / each;
    std::vector<GpuRef<CGpuTexture>> textures;
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0xFF204060);
    for (size_t i = 0; i < fits + 3; ++i)
    {
        // All textures stay alive in the vector until it is cleared. If each were released before
        // the next was made, the next would take its storage back and the pool would never fill.
        textures.push_back(Make(kSide, kSide));
        ASSERT_EQ(kOk, textures.back()->Upload(pixels.data(), uint32_t(each)));
    }
    textures.clear();
    EXPECT_EQ(fits, m_Device->GetPooledTextureCount());
    EXPECT_LE(m_Device->GetPooledTextureBytes(), CGpuTexturePool::kBudgetBytes);
    // The three textures beyond the budget leave no trace in the byte count, which has to match
    // the kept entries exactly.
    EXPECT_EQ(fits * each, m_Device->GetPooledTextureBytes());
}

TEST_F(TexturePoolTest, AResetDropsKeptStorageAndTexturesAfterItDrawTheirOwnPixels)
{
    // The temporary is the last reference, so its storage goes to the pool before the loss is
    // simulated.
    MakeFilled(16, 8, 4).Reset();
    ASSERT_EQ(1u, m_Device->GetPooledTextureCount());
    m_Device->SimulateLoss();
    m_Device->SimulateRestore();
    PresentParams params;
    ASSERT_EQ(kOk, m_Device->Reset(params));
    EXPECT_EQ(0u, m_Device->GetPooledTextureCount());
    GpuRef<CGpuTexture> after = MakeFilled(16, 8, 5);
    // The request matches the earlier texture in size and format, so only the emptied pool
    // explains a count of zero.
    EXPECT_EQ(0u, Reused()) << "nothing of the old device is handed out";
    EXPECT_EQ(Picture(5, 128), DrawnOneToOne(after.Get()));

    // A texture released after the reset is kept and refilled as before.
    after.Reset();
    GpuRef<CGpuTexture> again = MakeFilled(16, 8, 6);
    EXPECT_EQ(1u, Reused());
    EXPECT_EQ(Picture(6, 128), DrawnOneToOne(again.Get()));
}

} // namespace
} // namespace hx::platform::gpu
