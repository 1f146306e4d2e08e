// The vertex batch against SDL's own geometry renderer drawing the same 10,000 textured quads a
// frame, in runs of equal state, on the same GL driver: each side runs twice, labelled once for
// the frame's wall time and once for the CPU per sprite, so that both comparisons pair up.
// Every frame ends with both sides waiting until the driver has drawn it: a headless surface
// shows nothing, and a software driver may drop the work of a frame that the next clear hides.

#include "engine/graphics/RenderBatch.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "engine/platform/system/Memory.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{

using namespace hx;
using namespace hx::platform::gpu;

constexpr int kSprites = 10000;
constexpr int kRun = 500; // sprites sharing one texture
constexpr int kTextures = kSprites / kRun;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct Sprite
{
    float x, y;
};

std::vector<Sprite> MakeSprites()
{
    std::vector<Sprite> sprites(kSprites);
    for (int i = 0; i < kSprites; ++i)
    {
        sprites[size_t(i)] = {float((i * 37) % (kWidth - 32)), float((i * 91) % (kHeight - 32))};
    }
    return sprites;
}

// What the game does at start-up, done for both sides so they run on the same heap: the
// driver's per-draw buffers then come from the heap instead of fresh mappings.
void UseTheGamesHeapPolicy()
{
    hx::platform::KeepFreedMemoryForReuse();
}

SDL_Window* MakeWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // as the tests run, unless told otherwise
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    return SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void WaitUntilDrawn(CGpuDevice& device)
{
    GpuRef<CGpuQuery> query;
    if (Failed(device.CreateQuery(query)) || Failed(query->IssueEnd()))
    {
        return;
    }
    while (query->GetData(true) == kNotReady)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_RenderBatch(benchmark::State& state, const char* label)
{
    state.SetLabel(label);
    UseTheGamesHeapPolicy();
    SDL_Window* window = MakeWindow();
    CRenderDevice& holder = CRenderDevice::Instance();
    if (window == nullptr || !holder.CreateOrReset(reinterpret_cast<NativeWindow>(window), 0, 0, false))
    {
        state.SkipWithError("no GL device");
        return;
    }
    std::vector<GpuRef<CGpuTexture>> textures(kTextures);
    std::vector<uint32_t> texels(32 * 32, 0xFFFFFFFF);
    for (auto& texture : textures)
    {
        holder.GetDevice()->CreateTexture(32, 32, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture);
        texture->Upload(texels.data(), uint32_t(texels.size() * 4));
    }
    std::vector<Sprite> sprites = MakeSprites();
    {
        CRenderBatch batch;
        batch.InitDeviceStates();
        for (auto _ : state)
        {
            batch.BeginScene();
            for (int i = 0; i < kSprites; ++i)
            {
                const Sprite& s = sprites[size_t(i)];
                const float x0 = s.x - 0.5f;
                const float y0 = s.y - 0.5f;
                const float x1 = x0 + 32;
                const float y1 = y0 + 32;
                const uint32_t c = 0xFFFFFFFF;
                RenderVertex v[6] = {{x0, y0, 0, 1, c, 0, 0, 0}, {x1, y0, 0, 1, c, 0, 1, 0},
                                     {x0, y1, 0, 1, c, 0, 0, 1}, {x0, y1, 0, 1, c, 0, 0, 1},
                                     {x1, y0, 0, 1, c, 0, 1, 0}, {x1, y1, 0, 1, c, 0, 1, 1}};
                batch.SetPixelShader(nullptr);
                batch.SetBlendMode(BlendNormal);
                batch.SetTexture(0, textures[size_t(i / kRun)].Get());
                batch.PushPrimitives(4, v, 6);
            }
            batch.EndFrame();
            WaitUntilDrawn(*holder.GetDevice());
        }
        batch.ReleaseDeviceObjects();
    }
    state.counters["sprites"] = benchmark::Counter(double(kSprites) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    textures.clear();
    holder.Release(false);
    SDL_DestroyWindow(window);
}
BENCHMARK_CAPTURE(BM_RenderBatch, frame, "batch_frame/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderBatch, sprite_cpu, "batch_sprite_cpu/engine")->Unit(benchmark::kMillisecond);

void BM_SdlRenderGeometry(benchmark::State& state, const char* label)
{
    state.SetLabel(label);
    UseTheGamesHeapPolicy();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = MakeWindow();
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr)
    {
        state.SkipWithError("no SDL GL renderer");
        return;
    }
    std::vector<SDL_Texture*> textures(kTextures);
    std::vector<uint32_t> texels(32 * 32, 0xFFFFFFFF);
    for (auto& texture : textures)
    {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        SDL_UpdateTexture(texture, nullptr, texels.data(), 32 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    std::vector<Sprite> sprites = MakeSprites();
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    for (auto _ : state)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i)
        {
            const Sprite& s = sprites[size_t(i)];
            const SDL_Color c{255, 255, 255, 255};
            SDL_Vertex v[4] = {{{s.x, s.y}, c, {0, 0}},
                               {{s.x + 32, s.y}, c, {1, 0}},
                               {{s.x, s.y + 32}, c, {0, 1}},
                               {{s.x + 32, s.y + 32}, c, {1, 1}}};
            SDL_RenderGeometry(renderer, textures[size_t(i / kRun)], v, 4, indices, 6);
        }
        SDL_RenderPresent(renderer);
        // Reading a pixel waits until the driver has drawn everything before it.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["sprites"] = benchmark::Counter(double(kSprites) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (SDL_Texture* texture : textures)
    {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK_CAPTURE(BM_SdlRenderGeometry, frame, "batch_frame/peer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SdlRenderGeometry, sprite_cpu, "batch_sprite_cpu/peer")->Unit(benchmark::kMillisecond);

} // namespace
