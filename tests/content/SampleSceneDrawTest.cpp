// The first room of the sample game drawn by the real renderer from the built packs, and read back:
// what a player sees first after the menu.
#include "engine/core/PackFileSystem.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace hx
{
namespace
{
// Half the design size: every design pixel pair lands on one window pixel.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Stands in as the level's save owner: SaveState reports success and stores nothing, so creating
// and drawing the level leaves no save behind.
class NoSaves : public qe::CSavableState
{
public:
    bool SaveState() override { return true; }
};

// Shifts the wanted byte down and masks it: 0x694929 with shift 16 gives 0x69, which is 105.
int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// Within a few steps per channel: the picture is scaled and filtered on its way to the window.
void ExpectColour(const std::vector<std::uint32_t>& frame, int x, int y, std::uint32_t rgb, const char* what)
{
    // The frame is stored row by row, so x=320, y=4 is element 4 * 640 + 320 = 2880. This holds
    // only for a frame kWidth wide, which the caller asserts first.
    const std::uint32_t pixel = frame[std::size_t(y) * kWidth + std::size_t(x)];
    // Only the low three bytes are compared; the top byte of the read-back pixel plays no part.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(Channel(pixel, shift), Channel(rgb, shift), 12)
            << what << " at " << x << "," << y << ": " << std::hex << pixel << " for " << rgb;
}

TEST(SampleSceneDraw, TheWorkshopShowsItsWallDoorAndKey)
{
    platform::ForceDialogHeadless(true);
    // The pack path below is relative, so the working folder has to change before the mount.
    ASSERT_EQ(chdir(HX_BINARY_DIR "/content/sample"), 0);
    ASSERT_TRUE(CPackFileSystem::Instance().MountPack("packs/game0.pack"));
    test::GpuTestWindow window(kWidth, kHeight);
    platform::gpu::SetMainWindow(window.Get());
    {
        // The inner scope ends the renderer's life while the window is still set and alive.
        CRenderer renderer;
        // The 1280x800 design area is shown at half size, so window point (577, 250) samples
        // design point (1154, 500).
        renderer.SetSourceSize(1280, 800);
        if (!renderer.SetDisplayMode(false, true, 0, 0) || !CRenderDevice::Instance().GetDevice())
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        CPackFileViews files(CPackFileSystem::Instance());
        ASSERT_TRUE(CResourcesTable::Instance().Load());
        CTextureManager& textures = CTextureManager::Instance();
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(&files);
        // Texture entries are built from the resources table, so the table has to be loaded by
        // now.
        textures.CreateTextureInfo(CResourcesTable::Instance());

        qe::CQuestData scenes;
        scenes.LoadScenes();
        // Declared before the level, which is given its address, so it outlives the level.
        NoSaves owner;
        std::unique_ptr<qe::CLevel> level = scenes.CreateLevel("Block_0", nullptr, &owner);
        ASSERT_NE(level, nullptr);
        qe::CScene* workshop = level->GetStartScene();
        ASSERT_NE(workshop, nullptr);
        workshop->Update();

        ASSERT_TRUE(renderer.BeginFrame());
        workshop->Draw(renderer);
        // Quads still held in the batch must reach the device before the back buffer is read.
        renderer.GetBatch().Flush();
        std::vector<std::uint32_t> frame;
        std::uint32_t width = 0, height = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(frame, width, height);
        renderer.EndFrame();
        // These sizes guard the indexing in ExpectColour, hence fatal assertions rather than
        // expectations.
        ASSERT_EQ(width, std::uint32_t(kWidth));
        ASSERT_EQ(height, std::uint32_t(kHeight));

        ExpectColour(frame, 320, 4, 0x694929, "the wall, light at the top");
        ExpectColour(frame, 320, 396, 0x5c3b1b, "the floor, dark at the bottom");
        ExpectColour(frame, 577, 250, 0x432912, "the door's lower panel");
        ExpectColour(frame, 240, 315, 0xd9a441, "the brass of the key");
        EXPECT_TRUE(platform::TakeShownDialogs().empty());

        // Teardown runs from user to provider: the level goes before the textures, and the texture
        // manager lets go of the file source before the local "files" is destroyed.
        level.reset();
        textures.ReleaseAllTextures();
        textures.SetFileSource(nullptr);
        CResourcesTable::Instance().Release();
        renderer.ReleaseGraphics(false);
    }
    platform::gpu::SetMainWindow(nullptr);
}
} // namespace
} // namespace hx
