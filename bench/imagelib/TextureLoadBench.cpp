// Load-and-upload of large PNGs through the texture manager, against libpng's plain decode of the
// same files and against libspng's. Run from a release tree:
//   build/release/bench/imagelib/hx_bench_texture_load
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/imagelib/PNGDecoder.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <spng.h>

namespace
{

constexpr int kFiles = 4;
constexpr uint32_t kSide = 1024;

// Photographs compress poorly and filters matter: a gradient with noise stands in for them.
std::vector<uint32_t> Picture(uint32_t seed)
{
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    uint32_t noise = seed * 2654435761u + 1;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            const uint32_t n = (noise >> 24) & 0x1F;
            pixels[size_t(y) * kSide + x] = (0xC0u + (n & 0x3F)) << 24 | ((x / 4 + n) & 0xFF) << 16 |
                                            ((y / 4 + seed * 40) & 0xFF) << 8 | n * 7;
        }
    return pixels;
}

const std::vector<std::vector<uint8_t>>& Files()
{
    static const std::vector<std::vector<uint8_t>> files = []
    {
        std::vector<std::vector<uint8_t>> out;
        for (int k = 0; k < kFiles; ++k)
            out.push_back(hx::test::EncodePng(kSide, kSide, Picture(uint32_t(k)), 6));
        return out;
    }();
    return files;
}

int64_t TotalPixels()
{
    return int64_t(kFiles) * kSide * kSide;
}

void BM_TextureManagerLoadAndUpload(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    hx::platform::gpu::PresentParams params;
    hx::platform::gpu::Result result = hx::platform::gpu::kOk;
    auto device = hx::platform::gpu::CGpuDevice::Create(
        reinterpret_cast<hx::platform::gpu::NativeWindow>(window), params, result);
    if (!device)
    {
        state.SkipWithError("no OpenGL device");
        return;
    }
    {
        hx::test::CMemoryFiles files;
        std::vector<std::string> paths;
        std::vector<std::string> ids;
        for (int k = 0; k < kFiles; ++k)
        {
            // Built by appending: GCC 12 misreads literal + temporary string concatenation at -O3.
            std::string number = std::to_string(k);
            paths.push_back(std::string("big").append(number).append(".png"));
            ids.push_back(std::string("i").append(number));
            files.Add(paths.back(), Files()[size_t(k)]);
        }
        std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
        for (const std::string& path : paths)
            xml.append("<surface path=\"").append(path).append("\"/>");
        xml.append("</surfaces><group id=\"g\">");
        for (int k = 0; k < kFiles; ++k)
            xml.append("<image id=\"")
                .append(ids[size_t(k)])
                .append("\" path=\"")
                .append(paths[size_t(k)])
                .append("\"/>");
        xml.append("</group></resources>");
        hx::CResourcesTable table;
        table.BuildFromXmlText(files, xml.data(), xml.size(), "bench.xml");
        hx::CTextureManager manager;
        manager.SetDevice(device.get());
        manager.SetFileSource(&files);
        manager.CreateTextureInfo(table);
        for (auto _ : state)
        {
            manager.ReleaseAllTextures();
            for (const std::string& id : ids)
                benchmark::DoNotOptimize(manager.GetImage(id.c_str())->GetTexture()->GetD3DTexture());
        }
        state.SetItemsProcessed(state.iterations() * TotalPixels());
    }
    device.reset();
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_TextureManagerLoadAndUpload)->Unit(benchmark::kMillisecond);

void BM_EngineDecoderOnly(benchmark::State& state)
{
    hx::ImageBuffer image;
    for (auto _ : state)
        for (const auto& file : Files())
        {
            hx::misc::imagelib::CPNGDecoder decoder;
            benchmark::DoNotOptimize(decoder.Decode(file.data(), file.size(), image));
        }
    state.SetItemsProcessed(state.iterations() * TotalPixels());
}
BENCHMARK(BM_EngineDecoderOnly)->Unit(benchmark::kMillisecond);

void BM_LibpngPlainDecode(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (auto _ : state)
        for (const auto& file : Files())
        {
            png_image image;
            std::memset(&image, 0, sizeof(image));
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, file.data(), file.size());
            image.format = PNG_FORMAT_BGRA;
            benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * TotalPixels());
}
BENCHMARK(BM_LibpngPlainDecode)->Unit(benchmark::kMillisecond);

void BM_SpngDecode(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (auto _ : state)
        for (const auto& file : Files())
        {
            spng_ctx* ctx = spng_ctx_new(0);
            spng_set_png_buffer(ctx, file.data(), file.size());
            benchmark::DoNotOptimize(spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, 0));
            spng_ctx_free(ctx);
        }
    state.SetItemsProcessed(state.iterations() * TotalPixels());
}
BENCHMARK(BM_SpngDecode)->Unit(benchmark::kMillisecond);

} // namespace
