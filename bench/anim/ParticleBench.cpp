// CPU time of one frame of 10,000 live particles: twenty full emitters of 500 simulated (with
// births and deaths in step) and, in the second case, drawn into the vertex batch of a real GL
// device and presented.

#include "bench/BenchTempFolder.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/anim/ParticleEmitter.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
using namespace hx;
using namespace hx::misc::anim;

// Twenty emitters of 500 particles make the 10,000; MakeEmitters sets them out in four rows of
// five.
constexpr int kEmitters = 20;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A fountain that keeps exactly 500 particles alive once warm: 3 s lives at 250 per second.
void LoadFountain()
{
    // The working directory of the whole process moves to the run's folder, because Load is given
    // no path and the XML is written under a relative one.
    const std::filesystem::path& folder = hx::bench::CBenchTempFolder::Path();
    std::filesystem::create_directories(folder / "properties");
    std::filesystem::current_path(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load runs. At 250 births a second, 3 s lives would add up to 750 particles;
    // max_life_particles is what holds the count at 500.
    std::ofstream("properties/particle.xml")
        << "<?xml version=\"1.0\"?>\n<particles><particle id=\"fountain\" direction=\"0\" spread=\"1.2\" "
           "start_speed_min=\"60\" start_speed_max=\"120\" rad_acc_min=\"-4\" rad_acc_max=\"4\" "
           "tang_acc_min=\"-6\" tang_acc_max=\"6\" grav_min=\"40\" grav_max=\"60\" life_time_min=\"3000\" "
           "life_time_max=\"3000\" max_life_particles=\"500\" emission=\"250\" flags=\"133120\" "
           "emiter_type=\"1\" emiter_size=\"40 10\" spin=\"0 2 4 0.5 0.2\" size=\"0.5 1 0.2 0.5 0.1\" "
           "start_color=\"-1\" mid_color=\"-32768\" end_color=\"16711680\" tex_id=\"spark\"/></particles>\n";
    CParticleLibrary::Instance().Load();
}

// The timers come from the caller's clock. Both callers declare the clock before the emitters, so
// it is destroyed after them.
std::vector<std::unique_ptr<CParticleEmitter>> MakeEmitters(CTimeSystem& clock)
{
    std::vector<std::unique_ptr<CParticleEmitter>> emitters;
    for (int i = 0; i < kEmitters; ++i)
    {
        auto emitter = std::make_unique<CParticleEmitter>(clock.CreateTimer());
        emitter->Load("fountain");
        // The grid stays inside the 1024 by 768 window: the last emitter, i = 19, lands at (850,
        // 600).
        emitter->MoveTo(float(50 + (i % 5) * 200), float(150 + (i / 5) * 150));
        // Warming up for 3500 outlasts the 3000 life, so the first particles have already died and
        // the timed frames include deaths as well as births.
        emitter->Advance(3500, 20);
        emitters.push_back(std::move(emitter));
    }
    return emitters;
}

void Frame(std::vector<std::unique_ptr<CParticleEmitter>>& emitters)
{
    for (auto& emitter : emitters)
    {
        // The step is written straight into the timer, and the clock itself is never updated here,
        // so each frame simulates 16 however long the last one took.
        emitter->GetTimer()->m_Delta = 16;
        emitter->Update();
    }
}

// Called after the timed loop, so the counting costs the result nothing. The "live" figure shows
// whether a run really carried the intended load.
void CountParticles(benchmark::State& state, const std::vector<std::unique_ptr<CParticleEmitter>>& emitters)
{
    int live = 0;
    for (const auto& emitter : emitters)
        live += emitter->GetParticleCount();
    state.counters["live"] = live;
}

void BM_SimulateTenThousand(benchmark::State& state)
{
    LoadFountain();
    CTimeSystem clock;
    auto emitters = MakeEmitters(clock);
    for (auto _ : state)
        Frame(emitters);
    CountParticles(state, emitters);
}
BENCHMARK(BM_SimulateTenThousand)->Unit(benchmark::kMillisecond);

void BM_SimulateAndDrawTenThousand(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    platform::gpu::SetMainWindow(reinterpret_cast<platform::gpu::NativeWindow>(window));
    {
        // This block ends the lives of the renderer, the clock and the emitters before the window
        // is destroyed below.
        CRenderer renderer;
        if (window == nullptr || !renderer.SetDisplayMode(false, true, 0, 0) ||
            !CRenderDevice::Instance().GetDevice())
        {
            state.SkipWithError("no GL device");
            return;
        }
        // The texture manager keeps pointing at the table and the files: both outlive every run.
        static test::CMemoryFiles files;
        static CResourcesTable table;
        // The function can be called several times in one process, and the static table is filled
        // only by the first call that gets this far.
        if (table.GetImageCount() == 0)
        {
            files.Add("spark.png", test::EncodePng(16, 16, std::vector<uint32_t>(256, 0xFFFFFFFF), 6));
            const std::string xml =
                "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"spark.png\"/>"
                "</surfaces><group id=\"fx\"><image id=\"spark\" path=\"spark.png\"/></group>"
                "</resources>";
            table.BuildFromXmlText(files, xml.data(), xml.size(), "fx.xml");
        }
        CTextureManager& textures = CTextureManager::Instance();
        // Repeated on every call, because the end of the previous one released the textures and
        // the graphics.
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(&files);
        textures.CreateTextureInfo(table);
        LoadFountain();
        CTimeSystem clock;
        auto emitters = MakeEmitters(clock);
        for (auto _ : state)
        {
            Frame(emitters);
            // The particles have already moved by now, so a frame that cannot begin skips only the
            // drawing, and EndFrame is reached only after a successful BeginFrame.
            if (renderer.BeginFrame())
            {
                for (auto& emitter : emitters)
                    emitter->Render(renderer);
                renderer.EndFrame();
            }
        }
        CountParticles(state, emitters);
        // Teardown runs from user to owner: the emitters first, then the textures, then the
        // renderer's graphics. The particles are counted before this, while the emitters still
        // exist.
        emitters.clear();
        textures.ReleaseAllTextures();
        renderer.ReleaseGraphics(false);
    }
    // The main window is cleared first, so the platform layer is not left with a handle to a
    // destroyed window.
    platform::gpu::SetMainWindow(nullptr);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_SimulateAndDrawTenThousand)->Unit(benchmark::kMillisecond);
} // namespace
