// 200 running clip instances updated and drawn per frame, on a real GL device under SDL's
// offscreen driver: each clip has a path with a follower, interpolated images, a nested clip.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

namespace
{
using namespace hx;
using namespace hx::misc::anim;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The reading that the installed time source returns. It moves only when the benchmark adds to it,
// so a slow machine takes the clips through the same times as a fast one.
double s_now = 0.0;

// The parts refer to each other by id: nest names inner, rider names road, and each i_id is the
// "dot" that Scene declares in its resources, so a renamed id has to change in both places.
// Rider's two keys lie 2000 apart, which is 125 frames at 16 a frame.
const char* kClips = R"(<?xml version="1.0"?>
<Clip id="inner" w="16" h="16"><image id="b" i_id="dot" vis="true" p="8 8" py="-4 -4 4 -4 4 4 -4 4" at="2">
  <kp t="0" a="0" c="-1" py="-4 -4 4 -4 4 4 -4 4" p="8 8" itpl="true"/><kp t="400" a="3" c="-1" py="-4 -4 4 -4 4 4 -4 4" p="8 8"/></image></Clip>
<Clip id="walker" w="64" h="48">
  <path id="road" closed="1" p="32 24" py="-24 -16 24 -16 24 16 -24 16"><p a="0 0"/><p a="1 0"/><p a="1 1"/><p a="0 1"/></path>
  <image id="rider" i_id="dot" vis="true" path="road" snap="true" at="1">
    <kp t="0" k="0" c="-1" py="-3 -3 3 -3 3 3 -3 3" itpl="true"/><kp t="2000" k="1" c="-1" py="-3 -3 3 -3 3 3 -3 3"/></image>
  <image id="pulse" i_id="dot" vis="true" at="2">
    <kp t="0" p="10 10" c="-1" py="-2 -2 2 -2 2 2 -2 2" itpl="true"/>
    <kp t="300" p="20 10" c="-16711681" py="-5 -5 5 -5 5 5 -5 5" itpl="true"/>
    <kp t="700" p="30 30" c="-1" py="-2 -2 2 -2 2 2 -2 2"/></image>
  <clip id="nest" clip_id="inner" vis="true" p="50 38" py="-8 -8 8 -8 8 8 -8 8"/>
</Clip>
)";

// Device, textures and clip library, made once: the texture manager keeps the table it is given.
struct Scene
{
    // Each step leans on the one before: the window comes before the display mode, and the device
    // before the textures. Without a device the constructor returns early with ready still false,
    // and no texture or clip is loaded.
    Scene()
    {
        CTimeSource::SetReader([] { return s_now; });
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        platform::gpu::SetMainWindow(reinterpret_cast<platform::gpu::NativeWindow>(window));
        ready = window != nullptr && renderer.SetDisplayMode(false, true, 0, 0) &&
                CRenderDevice::Instance().GetDevice();
        if (!ready)
            return;
        // The name has to match the path in the resources text below. Sixteen texels fill the 4 by
        // 4 image.
        files.Add("dot.png", test::EncodePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu), 2));
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"dot.png\"/>"
            "</surfaces><group id=\"g\"><image id=\"dot\" path=\"dot.png\"/></group></resources>";
        table.BuildFromXmlText(files, resources.data(), resources.size(), "res.xml");
        CTextureManager& textures = CTextureManager::Instance();
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(&files);
        textures.CreateTextureInfo(table);
        ClipsLoader loader;
        loader.LoadText(kClips, std::strlen(kClips), "bench.xml");
        CClipLibrary::Instance().AdoptImage(loader.BuildImage());
    }

    SDL_Window* window = nullptr;
    CRenderer renderer;
    test::CMemoryFiles files;
    CResourcesTable table;
    bool ready = false;
};

void UpdateAndDraw(benchmark::State& state)
{
    // Built on the first call and reused, as the benchmark library may call this function again
    // with a larger iteration count. It is never deleted, so the files and the table outlast every
    // run.
    static Scene* scene = new Scene();
    if (!scene->ready)
    {
        state.SkipWithError("no OpenGL 3.3 core device");
        return;
    }
    CRenderer& renderer = scene->renderer;
    std::vector<CClipInstance> clips(200);
    for (size_t i = 0; i < clips.size(); ++i)
    {
        clips[i].Load("walker", true);
        // Rows of 16 keep every position inside the 320 by 240 window: the last clip, i = 199, is
        // in column 7 of row 12, at (158, 216).
        clips[i].SetPosition(float(32 + (i % 16) * 18), float(24 + (i / 16) * 16));
    }
    for (auto _ : state)
    {
        // The clock steps before the clips update, so all 200 see the same new time within a
        // frame.
        s_now += 16.0;
        CTimeSystem::Instance().Update();
        if (!renderer.BeginFrame())
            continue;
        for (CClipInstance& clip : clips)
        {
            clip.Update();
            clip.Render(renderer);
        }
        renderer.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(clips.size()));
}
BENCHMARK(UpdateAndDraw)->Unit(benchmark::kMicrosecond);
} // namespace
