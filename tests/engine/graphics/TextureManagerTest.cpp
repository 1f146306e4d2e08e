/*
 * Runs CTextureManager on a real GPU device in a small test window, with files kept in memory and
 * a frame counter that the tests advance by hand. A test adds its files, lets BuildTable create
 * the resource table and the manager's images from generated XML, and fetches textures through
 * TextureOf. GetD3DTexture is the use that loads a waiting texture, moves it in the usage list and
 * can push others out of memory. What reached the device is read back directly or by drawing, and
 * compared with the source pixels. The manager has to go before the device, and TearDown keeps
 * that order.
 */
#include "engine/graphics/TextureManager.h"

#include "engine/graphics/ResourcesTable.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"
#include "tools/pvr/PvrWriter.h"

#include <gtest/gtest.h>
#include <set>

namespace hx
{
namespace
{

using platform::gpu::CGpuDevice;

// Loose files with a language folder: names listed in m_Localized report a language version.
class CTestFiles : public test::CMemoryFiles
{
public:
    bool HasLanguageVersion(std::string_view path) override
    {
        // The set is keyed by std::string, so the view is copied for the lookup. Paths must match
        // exactly.
        return m_Localized.count(std::string(path)) != 0;
    }
    // Empty by default: no file counts as localized until a test fills this.
    std::set<std::string> m_Localized;
};

// Makes a reproducible opaque picture, so a test can rebuild the expected pixels from the same
// arguments. Pixel 2 with seed 1 is 2 * 37 + 101 = 175, giving 0xFF0000AF. At the sizes used here
// no colour repeats within a picture, and another seed changes every pixel, so shifted or mixed-up
// contents show.
std::vector<uint32_t> Pattern(uint32_t width, uint32_t height, uint32_t seed)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t((i * 37 + seed * 101) & 0xFFFFFF);
    return pixels;
}

class TextureManagerTest : public testing::Test
{
protected:
    TextureManagerTest() : m_Window(64, 64) {}

    void SetUp() override
    {
        platform::gpu::PresentParams params;
        platform::gpu::Result result = platform::gpu::kOk;
        m_Device = CGpuDevice::Create(m_Window.Get(), params, result);
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, which is
        // why it checks m_Device before using it.
        if (!m_Device)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        m_Manager = std::make_unique<CTextureManager>();
        m_Manager->SetDevice(m_Device.get());
        m_Manager->SetFileSource(&m_Files);
        // The lambda reads m_Frame at each call, so a plain ++m_Frame in a test starts a new frame
        // for the manager.
        m_Manager->SetStampSource([this] { return m_Frame; });
    }

    void TearDown() override
    {
        m_Manager.reset(); // textures go before their device
        if (m_Device)
        {
            // Makes each test a leak check as well: with the manager gone, no texture may still be
            // alive on the device.
            EXPECT_EQ(m_Device->GetLiveTextureCount(), 0u);
        }
        m_Device.reset();
    }

    void AddPng(const std::string& path, uint32_t width, uint32_t height, uint32_t seed)
    {
        m_Files.Add(path, test::EncodePng(width, height, Pattern(width, height, seed), 6));
    }

    // One 16 x 16 image per surface, named after it.
    void BuildTable(const std::vector<std::string>& surfaces, const std::string& extra = "")
    {
        // The image id is "img_" plus the whole path, extension included: surface "a.png" gives
        // image "img_a.png". The extra text lands inside the same group, so its images can refer
        // to the listed surfaces by path.
        std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
        for (const std::string& s : surfaces)
            xml += "<surface path=\"" + s + "\"/>";
        xml += "</surfaces><group id=\"g\">";
        for (const std::string& s : surfaces)
            xml += "<image id=\"img_" + s + "\" path=\"" + s + "\"/>";
        xml += extra + "</group></resources>";
        ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, xml.data(), xml.size(), "test.xml"));
        // The images point at records inside m_Table, so the table must stay filled for as long as
        // the manager uses this information.
        m_Manager->CreateTextureInfo(m_Table);
    }

    CTexture* TextureOf(const std::string& surface)
    {
        // Null both for an unknown image and for an image without a texture.
        CImage* image = m_Manager->GetImage(("img_" + surface).c_str());
        return image ? image->GetTexture() : nullptr;
    }

    static std::vector<uint32_t> DevicePixels(CTexture& texture)
    {
        std::vector<uint32_t> argb;
        // A texture that is not on the device gives an empty list, which cannot equal the
        // non-empty pictures the tests expect.
        if (texture.PeekDeviceTexture())
            texture.PeekDeviceTexture()->ReadPixels(argb);
        return argb;
    }

    // The texture drawn one texel to one pixel at the top left of the back buffer, as 0xAARRGGBB
    // (the back buffer reads opaque).
    std::vector<uint32_t> DrawnPixels(CTexture& texture)
    {
        using namespace platform::gpu;
        const float w = texture.GetWidth();
        const float h = texture.GetHeight();
        // A vertex already in screen coordinates, 32 bytes without gaps; its size is passed to the
        // draw call as the stride.
        struct Vertex
        {
            float x, y, z, rhw;
            uint32_t diffuse, specular;
            float u, v;
        };
        // Pixel centres lie on whole coordinates here, so the quad is shifted by half a pixel to
        // put texel centres on them. For a width of 16 it runs from -0.5 to 15.5, and pixel 3
        // samples u = 3.5 / 16, the middle of texel 3. Without the shift samples would fall on
        // texel borders.
        const Vertex quad[6] = {
            {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},    {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0},
            {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1}, {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1},
            {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0}, {w - 0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 1}};
        std::vector<uint32_t> drawn;
        if (m_Device->BeginScene() != kOk)
            return drawn;
        m_Device->Clear(0xFF000000);
        m_Device->SetTexture(0, texture.GetD3DTexture());
        m_Device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, sizeof(Vertex));
        std::vector<uint32_t> back;
        uint32_t backWidth = 0;
        uint32_t backHeight = 0;
        m_Device->ReadBackBuffer(back, backWidth, backHeight);
        m_Device->SetTexture(0, nullptr);
        m_Device->EndScene();
        // Cuts the texture's area out of the wider back buffer, whose rows are backWidth apart.
        // The texture must therefore fit into the back buffer, as the 16 x 16 pictures do.
        for (uint32_t y = 0; y < texture.GetHeight(); ++y)
            for (uint32_t x = 0; x < texture.GetWidth(); ++x)
                drawn.push_back(back[size_t(y) * backWidth + x]);
        return drawn;
    }

    // Walks the usage list from its head, the least recently used texture, to the latest one.
    // Evicted textures are no longer in it.
    std::vector<CTexture*> UsageOrder() const
    {
        std::vector<CTexture*> order;
        for (CTexture* t = m_Manager->GetUsageHead(); t; t = t->GetNext())
            order.push_back(t);
        return order;
    }

    // Members are destroyed in reverse order, so even without TearDown the manager would go before
    // the table it points into, the files it reads and the device.
    test::GpuTestWindow m_Window;
    std::unique_ptr<CGpuDevice> m_Device;
    CTestFiles m_Files;
    CResourcesTable m_Table;
    std::unique_ptr<CTextureManager> m_Manager;
    uint32_t m_Frame = 100;
};

TEST_F(TextureManagerTest, FirstUseLoadsTheFileAndEachFrameMovesATextureOnce)
{
    AddPng("a.png", 16, 16, 1);
    AddPng("b.png", 16, 16, 2);
    BuildTable({"a.png", "b.png"});
    CTexture* a = TextureOf("a.png");
    CTexture* b = TextureOf("b.png");
    ASSERT_TRUE(a && b);
    // Building the information loads nothing: the texture is only marked as waiting for its first
    // use, and takes no memory yet.
    EXPECT_EQ(a->GetFlags() & (kTextureEvictable | kTextureWaiting), kTextureEvictable | kTextureWaiting);
    EXPECT_FALSE(a->HasDeviceTexture());
    EXPECT_EQ(m_Manager->GetMemoryInUse(), 0u);

    ASSERT_NE(a->GetD3DTexture(), nullptr);
    EXPECT_EQ(a->GetFlags() & kTextureWaiting, 0);
    EXPECT_EQ(DevicePixels(*a), Pattern(16, 16, 1));
    EXPECT_EQ(m_Manager->GetMemoryInUse(), 16u * 16 * 4);
    ASSERT_NE(b->GetD3DTexture(), nullptr);
    EXPECT_EQ(UsageOrder(), (std::vector<CTexture*>{a, b}));
    a->GetD3DTexture(); // same frame: no move
    EXPECT_EQ(UsageOrder(), (std::vector<CTexture*>{a, b}));
    // The stamp of "a" now differs from the current frame, so its next use moves it behind "b".
    ++m_Frame;
    a->GetD3DTexture();
    EXPECT_EQ(UsageOrder(), (std::vector<CTexture*>{b, a}));
    EXPECT_EQ(a->GetStamp(), m_Frame);
    EXPECT_EQ(m_Manager->FindTexture(a->PeekDeviceTexture()), a);
    EXPECT_EQ(m_Manager->FindTexture(nullptr), nullptr);
}

TEST_F(TextureManagerTest, PicturesDrawInTheirOwnColoursWithoutACopyAndAgainAfterADeviceReset)
{
    // Red and blue differ in every texel, so a swapped channel order shows; alpha varies too.
    std::vector<uint32_t> picture(16 * 16);
    // Alpha runs from 0x40 to 0xFF. Red and blue add up to 255, an odd number, so they can never
    // be equal.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint32_t(0x40 + i % 0xC0) << 24 | uint32_t(i & 0xFF) << 16 |
                     uint32_t(i * 7 & 0xFF) << 8 | uint32_t(0xFF - (i & 0xFF));
    // The back buffer reads back with full alpha, so the drawn picture is expected with the same
    // colours and alpha 0xFF.
    std::vector<uint32_t> opaque(picture);
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    m_Files.Add("p.png", test::EncodePng(16, 16, picture, 6));
    BuildTable({"p.png"});
    CTexture* texture = TextureOf("p.png");
    ASSERT_NE(texture, nullptr);

    ASSERT_NE(texture->GetD3DTexture(), nullptr);
    EXPECT_EQ(DevicePixels(*texture), picture);
    EXPECT_EQ(DrawnPixels(*texture), opaque);
    EXPECT_EQ(texture->GetPixels(), nullptr);
    EXPECT_FALSE(texture->PeekDeviceTexture()->HasCpuCopy()) << "the file can fill it again";

    // What the renderer does around a reset: every texture goes, the device comes back.
    m_Manager->ReleaseAllTextures();
    platform::gpu::PresentParams params;
    ASSERT_EQ(m_Device->Reset(params), platform::gpu::kOk);
    EXPECT_FALSE(texture->HasDeviceTexture());
    // The texture object survived the reset without its device texture; this use fills a new one
    // from the file.
    ASSERT_NE(texture->GetD3DTexture(), nullptr);
    EXPECT_EQ(DevicePixels(*texture), picture);
    EXPECT_EQ(DrawnPixels(*texture), opaque);

    // A texture whose pixels are read for hit tests gets its copy from what the device shows.
    texture->AllocatePixels();
    // AllocatePixels has to come first, as it provides the memory that ReadPixels fills from the
    // device texture.
    ASSERT_TRUE(texture->ReadPixels());
    EXPECT_EQ(std::vector<uint32_t>(texture->GetPixels(), texture->GetPixels() + picture.size()), picture);
}

TEST_F(TextureManagerTest, EvictionDropsTheLeastRecentlyUsedAndTheyReloadOnUse)
{
    for (int k = 0; k < 4; ++k)
        AddPng(std::string("s") + std::to_string(k) + ".png", 16, 16, uint32_t(k));
    BuildTable({"s0.png", "s1.png", "s2.png", "s3.png"});
    const uint32_t one = 16 * 16 * 4;
    // With 1024 bytes per texture the high mark is 3071 and the low one 2048. Two textures fit; a
    // third makes 3072, just over the high mark, and eviction goes on until two are left.
    m_Manager->SetMemoryMarks(3 * one - 1, 2 * one);
    // A code-made texture at the head of the list: never evicted (it has no file to come back from).
    CTexture* made = m_Manager->CreateTexture(16, 16);
    ASSERT_NE(made, nullptr);
    // Even with the evictable flag set, a texture without a file must stay.
    made->SetFlags(kTextureEvictable);
    made->GetD3DTexture();
    // Each use below gets its own frame, which makes the order of use, and so the texture to drop,
    // unambiguous.
    ++m_Frame;
    CTexture* t[4];
    for (int k = 0; k < 4; ++k)
        t[k] = TextureOf(std::string("s") + std::to_string(k) + ".png");
    t[0]->GetD3DTexture();
    ++m_Frame;
    t[1]->GetD3DTexture(); // three textures: over the high mark, back to two
    EXPECT_LE(m_Manager->GetMemoryInUse(), 3 * one - 1);
    EXPECT_TRUE(made->HasDeviceTexture());
    EXPECT_FALSE(t[0]->HasDeviceTexture());
    // Eviction puts the texture back into the waiting state, and that is what lets a later use
    // load it again.
    EXPECT_TRUE(t[0]->GetFlags() & kTextureWaiting);
    EXPECT_TRUE(t[1]->HasDeviceTexture());
    ++m_Frame;
    t[2]->GetD3DTexture();
    EXPECT_FALSE(t[1]->HasDeviceTexture());
    EXPECT_TRUE(t[2]->HasDeviceTexture());
    ++m_Frame;
    ASSERT_NE(t[0]->GetD3DTexture(), nullptr); // reloads from its file
    EXPECT_EQ(DevicePixels(*t[0]), Pattern(16, 16, 0));
    EXPECT_FALSE(t[2]->HasDeviceTexture());
    EXPECT_LE(m_Manager->GetMemoryInUse(), 3 * one - 1);
    // The texture made by code is the oldest throughout, yet it is passed over: t[0], t[1] and
    // t[2] were dropped in turn, and t[0] came back at the end.
    EXPECT_EQ(UsageOrder(), (std::vector<CTexture*>{made, t[0]}));
}

TEST_F(TextureManagerTest, WithoutOnDemandTexturesAreNeverEvicted)
{
    AddPng("a.png", 16, 16, 1);
    AddPng("b.png", 16, 16, 2);
    // Set before the table is built, because textures get their evictable flag when the
    // information is created. The marks of 100 and 50 bytes are far below the 1024 of a single
    // texture, yet both textures stay.
    m_Manager->SetOnDemand(0);
    BuildTable({"a.png", "b.png"});
    m_Manager->SetMemoryMarks(100, 50);
    TextureOf("a.png")->GetD3DTexture();
    TextureOf("b.png")->GetD3DTexture();
    EXPECT_TRUE(TextureOf("a.png")->HasDeviceTexture());
    EXPECT_TRUE(TextureOf("b.png")->HasDeviceTexture());
    EXPECT_EQ(TextureOf("a.png")->GetFlags() & kTextureEvictable, 0);
}

TEST_F(TextureManagerTest, ImagesAreFoundByNameOnlyOnceTheInformationExists)
{
    AddPng("a.png", 16, 16, 1);
    EXPECT_EQ(m_Manager->GetImage("img_a.png"), nullptr);
    // The path of "orphan" is not among the surfaces. The image still exists, only without a
    // texture.
    BuildTable({"a.png"}, "<image id=\"orphan\" path=\"nowhere.png\"/>");
    EXPECT_NE(m_Manager->GetImage("img_a.png"), nullptr);
    EXPECT_EQ(m_Manager->GetImage(""), nullptr);
    EXPECT_EQ(m_Manager->GetImage(nullptr), nullptr);
    EXPECT_EQ(m_Manager->GetImage("img_b.png"), nullptr);
    CImage* orphan = m_Manager->GetImage("orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetTexture(), nullptr);
    EXPECT_EQ(TextureOf("a.png")->GetUseCount(), 1);
    // The image hands out the table's own record and not a copy of it.
    EXPECT_EQ(m_Manager->GetImage("img_a.png")->GetInfo(),
              m_Table.ImageAt(*m_Table.FindImage(NameKey("img_a.png"))));
}

// An application's shutdown lets the table go; the manager outlives it. The handles stay where they
// are, empty while there is no table, and the next table fills the same handles with its own
// records and textures, while a texture made by code is left alone.
TEST_F(TextureManagerTest, ReleasedInformationLeavesEmptyHandlesThatTheNextTableFillsInPlace)
{
    AddPng("a.png", 16, 16, 1);
    AddPng("b.png", 16, 16, 2);
    // Made before the table arrives, so releasing the information has to tell this texture apart
    // from those that belong to surfaces.
    CTexture* made = m_Manager->CreateTexture(4, 4);
    ASSERT_NE(made, nullptr);
    BuildTable({"a.png", "b.png"}, "<image id=\"walk\" path=\"a.png\" cols=\"4\" rows=\"1\"/>");
    CImage* walk = m_Manager->GetImage("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk->GetTexture()->GetD3DTexture(), nullptr);
    const UVRect second = walk->GetFrameUV(1);

    // The manager lets go first: its images point at the table's records, and those end with
    // Release.
    m_Manager->ReleaseTextureInfo();
    m_Table.Release();
    EXPECT_FALSE(m_Manager->IsInfoCreated());
    EXPECT_EQ(m_Manager->GetImage("walk"), nullptr);
    EXPECT_EQ(walk->GetInfo(), nullptr);
    EXPECT_EQ(walk->GetTexture(), nullptr);
    const UVRect none = walk->GetFrameUV(1);
    EXPECT_EQ(none.left, 0.0f);
    EXPECT_EQ(none.right, 0.0f);
    ASSERT_EQ(m_Manager->GetTextureList().Textures().size(), 1u) << "only the code's texture stays";
    EXPECT_EQ(&m_Manager->GetTextureList().Textures().front(), made);
    EXPECT_EQ(m_Manager->GetMemoryInUse(), made->GetMemorySize());

    // The same path now holds another picture, so the last check can tell a fresh load from
    // leftover pixels.
    AddPng("a.png", 16, 16, 3);
    BuildTable({"a.png", "b.png"}, "<image id=\"walk\" path=\"a.png\" cols=\"4\" rows=\"1\"/>");
    // Callers may keep a CImage pointer across a change of tables, since the handle's address does
    // not change.
    EXPECT_EQ(m_Manager->GetImage("walk"), walk) << "the same handle, filled again";
    EXPECT_EQ(walk->GetInfo(), m_Table.ImageAt(*m_Table.FindImage(NameKey("walk"))));
    EXPECT_EQ(walk->GetFrameUV(1).left, second.left);
    ASSERT_NE(walk->GetTexture(), nullptr);
    EXPECT_EQ(walk->GetTexture()->GetUseCount(), 2) << "its own image and walk";
    ASSERT_NE(walk->GetTexture()->GetD3DTexture(), nullptr);
    EXPECT_EQ(DevicePixels(*walk->GetTexture()), Pattern(16, 16, 3)) << "the file as it is now";
}

TEST_F(TextureManagerTest, LocalizedSurfacesTakeTheFileSizeAndBecomeOneFrame)
{
    AddPng("loc.png", 32, 16, 1);
    AddPng("loc_2!.png", 32, 16, 2);
    // The table is built while both files are 32 x 16 and not localized. It is not built again
    // below, so its sizes stay behind those of the files.
    BuildTable({"loc.png", "loc_2!.png"},
               "<image id=\"cells\" path=\"loc.png\" cols=\"4\" rows=\"1\" anim_type=\"loop\"/>");
    // Rebuild with the files now localized at a larger size.
    m_Files.m_Localized = {"loc.png", "loc_2!.png"};
    AddPng("loc.png", 64, 32, 3);
    AddPng("loc_2!.png", 64, 32, 4);
    // A second manager reads the old table with the new files. As a local it is destroyed before
    // TearDown counts the device's textures.
    CTextureManager manager;
    manager.SetDevice(m_Device.get());
    manager.SetFileSource(&m_Files);
    manager.CreateTextureInfo(m_Table);
    CImage* cells = manager.GetImage("cells");
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->GetTexture()->GetWidth(), 64);
    EXPECT_EQ(cells->GetWidth(), 64);
    // The four columns no longer apply to the replaced picture, so the image shows all of it as
    // one frame with one delay. These values differ from the table's record, so the image holds a
    // record of its own, which keeps the id.
    EXPECT_EQ(cells->GetInfo()->m_FrameCount, 1);
    EXPECT_EQ(cells->GetDelayCount(), 1);
    EXPECT_TRUE(cells->OwnsInfo());
    EXPECT_EQ(cells->GetInfo()->m_Id.View(), "cells");
    CImage* half = manager.GetImage("img_loc_2!.png");
    ASSERT_NE(half, nullptr);
    // The file is now 64 x 32, while the image reports 32 x 16, half of that in both directions.
    EXPECT_EQ(half->GetWidth(), 32);
    EXPECT_EQ(half->GetHeight(), 16);
    ASSERT_NE(cells->GetTexture()->GetD3DTexture(), nullptr);
    EXPECT_EQ(DevicePixels(*cells->GetTexture()), Pattern(64, 32, 3));
}

TEST_F(TextureManagerTest, CodeTexturesComeBackBlankAfterAFullRelease)
{
    CTexture* made = m_Manager->CreateTexture(4, 2);
    ASSERT_NE(made, nullptr);
    const std::vector<uint32_t> pixels(8, 0xFF112233);
    ASSERT_TRUE(made->UploadPixels(pixels.data()));
    EXPECT_EQ(DevicePixels(*made), pixels);
    m_Manager->ReleaseAllTextures();
    EXPECT_FALSE(made->HasDeviceTexture());
    EXPECT_EQ(m_Manager->GetMemoryInUse(), 0u);
    ASSERT_NE(made->GetD3DTexture(), nullptr);
    // There is no file to reload from, so the texture returns with its size but all pixels zero;
    // the uploaded colour is lost.
    EXPECT_EQ(DevicePixels(*made), std::vector<uint32_t>(8, 0));
    // Unused textures are deleted; used ones stay.
    CImage holder;
    // Holding the texture in an image counts as a use. The 2 x 2 texture created next has no such
    // holder, so the purge deletes that one alone.
    holder.ConstructFromTexture(made);
    m_Manager->CreateTexture(2, 2);
    m_Manager->PurgeUnused();
    ASSERT_EQ(m_Manager->GetTextureList().Textures().size(), 1u);
    EXPECT_EQ(&m_Manager->GetTextureList().Textures().front(), made);
}

TEST_F(TextureManagerTest, PvrSurfacesUploadAsStoredAndBadOnesStayBlank)
{
    tools::PvrImage argb4444;
    argb4444.m_Width = 4;
    argb4444.m_Height = 2;
    argb4444.m_PixelType = 0;
    // Eight 16-bit pixels of four bits per channel, alpha highest, stored low byte first.
    for (uint16_t v : {0xF00F, 0xF0F0, 0xFF00, 0x8888, 0x0000, 0xFFFF, 0x1234, 0xF123})
        argb4444.m_Data.insert(argb4444.m_Data.end(), {uint8_t(v), uint8_t(v >> 8)});
    m_Files.Add("p.pvr", tools::WritePvr(argb4444));
    m_Files.Add("q.pvrlzo", tools::PackPvrLzo(tools::WritePvr(argb4444)));
    tools::PvrImage truncated = argb4444;
    // Keeps 10 of the 16 bytes that 4 x 2 pixels need, so the size in the header and the data
    // disagree.
    truncated.m_Data.resize(10);
    m_Files.Add("short.pvr", tools::WritePvr(truncated));
    tools::PvrImage rgba8888 = argb4444;
    rgba8888.m_PixelType = 18;
    rgba8888.m_Data.assign(4 * 2 * 4, 0x7F);
    m_Files.Add("rgba.pvr", tools::WritePvr(rgba8888));
    test::CLogCapture log;
    BuildTable({"p.pvr", "q.pvrlzo", "short.pvr", "rgba.pvr"});

    // Each four-bit channel is doubled into eight bits: 0x1234 becomes 0x11223344 and 0xF00F
    // becomes 0xFF0000FF.
    const std::vector<uint32_t> expected = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x88888888,
                                            0x00000000, 0xFFFFFFFF, 0x11223344, 0xFF112233};
    for (const char* path : {"p.pvr", "q.pvrlzo"})
    {
        SCOPED_TRACE(path);
        CTexture* texture = TextureOf(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFormat(), 3);
        ASSERT_NE(texture->GetD3DTexture(), nullptr);
        EXPECT_EQ(DevicePixels(*texture), expected);
        // Two bytes per pixel: the texture is accounted for in its stored 16-bit format, not
        // widened to 32 bits.
        EXPECT_EQ(texture->GetMemorySize(), 4u * 2 * 2);
    }
    CTexture* shortTexture = TextureOf("short.pvr");
    ASSERT_NE(shortTexture->GetD3DTexture(), nullptr); // exists, blank
    EXPECT_TRUE(log.Contains("Cannot load surface data with pvrimagecontainer: \"short.pvr\""));

    // Format 2 cannot be a texture here: one refusal, no endless retry and no recursion.
    CTexture* rgba = TextureOf("rgba.pvr");
    EXPECT_EQ(rgba->GetFormat(), 2);
    EXPECT_EQ(rgba->GetD3DTexture(), nullptr);
    // The second call must return null from the remembered failure without trying again.
    EXPECT_EQ(rgba->GetD3DTexture(), nullptr);
    EXPECT_TRUE(rgba->CreationFailed());
    const std::string text = log.Text();
    const std::string refusal = "unknown format for windows texture: 2";
    // First and last position being equal means the message was logged once. They would also be
    // equal if it were absent, which the next check rules out.
    EXPECT_EQ(text.find(refusal), text.rfind(refusal));
    EXPECT_NE(text.find(refusal), std::string::npos);
    EXPECT_TRUE(log.Contains("Can't create surface"));
}

TEST_F(TextureManagerTest, WithoutADeviceNothingIsCreatedAndNothingRecurses)
{
    AddPng("a.png", 16, 16, 1);
    BuildTable({"a.png"});
    // The device is taken away after the images exist, so the failure happens at first use.
    m_Manager->SetDevice(nullptr);
    CTexture* a = TextureOf("a.png");
    EXPECT_EQ(a->GetD3DTexture(), nullptr);
    EXPECT_FALSE(a->UploadPixels(Pattern(16, 16, 1).data()));
    m_Manager->SetDevice(m_Device.get());
    // A failed creation is remembered and not retried by itself, so it is cleared once the device
    // is back.
    a->ForgetCreationFailure();
    ASSERT_NE(a->GetD3DTexture(), nullptr);
    EXPECT_EQ(DevicePixels(*a), Pattern(16, 16, 1));
}

TEST_F(TextureManagerTest, FilesOfAnotherSizeOrBrokenFilesLeaveTheTextureBlank)
{
    AddPng("big.png", 32, 32, 1);
    // Only the first four bytes of the eight-byte PNG signature.
    m_Files.Add("broken.png", {0x89, 'P', 'N', 'G'});
    test::CLogCapture log;
    // Part-mode images keep the stored size of their surface, which here disagrees with the file.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"big.png\" width=\"16\" height=\"16\"/>"
        "<surface path=\"broken.png\" width=\"8\" height=\"8\"/></surfaces><group id=\"g\">"
        "<image id=\"a\" path=\"big.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"8\" rect_h=\"8\"/></image>"
        "<image id=\"b\" path=\"broken.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"8\" "
        "rect_h=\"8\"/></image>"
        "</group></resources>";
    // BuildTable is not used here, because it writes neither surface sizes nor part elements.
    ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, xml.data(), xml.size(), "test.xml"));
    m_Manager->CreateTextureInfo(m_Table);
    for (const char* id : {"a", "b"})
    {
        CTexture* texture = m_Manager->GetImage(id)->GetTexture();
        // A failed load still gives a usable texture, so a caller gets a blank picture and not
        // null.
        ASSERT_NE(texture->GetD3DTexture(), nullptr);
        const std::vector<uint32_t> pixels = DevicePixels(*texture);
        EXPECT_EQ(pixels, std::vector<uint32_t>(pixels.size(), 0));
    }
    EXPECT_TRUE(log.Contains("Cannot load surface data with imagelib: \"big.png\""));
    EXPECT_TRUE(log.Contains("Cannot load surface data with imagelib: \"broken.png\""));
}

TEST_F(TextureManagerTest, EachLoadShowsItsOwnFileAndAFailedOneNothingOfThePictureBefore)
{
    // Loads share one decode buffer: a smaller picture after a larger one, a file cut short in its
    // pixel data after both (some rows decoded, then the failure), and a good one after that.
    AddPng("large.png", 32, 32, 1);
    AddPng("small.png", 16, 16, 2);
    std::vector<uint8_t> cut = test::EncodePng(32, 32, Pattern(32, 32, 4), 0);
    // The first half keeps the PNG header, so the surface still gets its size of 32 x 32, and
    // decoding fails only later, in the pixel data.
    cut.resize(cut.size() / 2);
    m_Files.Add("cut.png", cut);
    AddPng("after.png", 32, 32, 3);
    test::CLogCapture log;
    BuildTable({"large.png", "small.png", "cut.png", "after.png"});

    struct Case
    {
        const char* surface;
        std::vector<uint32_t> pixels;
    };
    // The order matters, since the loop loads in this sequence. "small.png" fills only 256 of the
    // 1024 pixels used by "large.png", and "cut.png" has the size of "large.png", so rows left in
    // the buffer or decoded before the failure would show up as non-zero pixels.
    const Case cases[] = {
        {"large.png", Pattern(32, 32, 1)},
        {"small.png", Pattern(16, 16, 2)},
        {"cut.png", std::vector<uint32_t>(32 * 32, 0)},
        {"after.png", Pattern(32, 32, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.surface);
        CTexture* texture = TextureOf(c.surface);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->GetD3DTexture(), nullptr);
        EXPECT_EQ(DevicePixels(*texture), c.pixels);
    }
    EXPECT_TRUE(log.Contains("Cannot load surface data with imagelib: \"cut.png\""));

    // The buffer goes with the textures; loads after that start from nothing and still match.
    m_Manager->ReleaseAllTextures();
    // The device textures are gone, so each use decodes its file again, and the damaged one must
    // come out blank a second time.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.surface);
        CTexture* texture = TextureOf(c.surface);
        ASSERT_NE(texture->GetD3DTexture(), nullptr);
        EXPECT_EQ(DevicePixels(*texture), c.pixels);
    }
}

} // namespace
} // namespace hx
