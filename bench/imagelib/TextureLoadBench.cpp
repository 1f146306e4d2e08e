// Load-and-upload of large PNGs through the texture manager, against libpng's plain decode of the
// same files (the pair labelled texture_load) and against libspng's. The files are written to a
// folder of the bench's own and read from there by both sides. Run from a release tree:
//   build/release/bench/imagelib/hx_bench_texture_load
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/imagelib/PNGDecoder.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/system/Memory.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchTempFolder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <png.h>
#include <spng.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Makes four noisy pictures, encodes them as PNG once, and times several routes from those bytes
// to pixels or textures. Files keeps the encoded bytes in memory and Folder writes them to disk;
// both are built on first use and then shared. The texture manager and libpng benchmarks read the
// files from disk, while the engine decoder and libspng benchmarks take the bytes straight from
// memory, so those two leave file access out. Every benchmark counts the same number of pixels per
// pass, which makes their rates comparable.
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
            // Unsigned arithmetic wraps, so this is a repeatable generator: the same seed gives
            // the same picture, and so the same PNG input, on each run.
            noise = noise * 1664525u + 1013904223u;
            const uint32_t n = (noise >> 24) & 0x1F;
            // n is 0 to 31, so the top byte stays within 0xC0 to 0xDF and the lowest, n * 7, peaks
            // at 217 and cannot spill into its neighbour. The two middle bytes are masked because
            // their sums can pass 255, as x = 1023 with n = 31 gives 286, which wraps to 30. For
            // seed 0 the first n is 28, and the first pixel is 0xDC1C00C4.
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

// The files on disk in the run's temporary folder, which goes at exit.
class CBenchFolder
{
public:
    CBenchFolder() : m_Root(hx::bench::CBenchTempFolder::Path().string())
    {
        for (int k = 0; k < kFiles; ++k)
        {
            std::string name = std::string("big").append(std::to_string(k)).append(".png");
            const std::vector<uint8_t>& bytes = Files()[size_t(k)];
            FILE* file = std::fopen(PathOf(name).c_str(), "wb");
            if (!file)
                continue;
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // Buffered bytes may reach the disk only at the close, so a failed close counts as a
            // failed write. The close comes first in the test so that it happens even after a
            // short write. A name left out here makes Ready return false.
            if (std::fclose(file) == 0 && written)
                m_Names.push_back(name);
        }
    }
    bool Ready() const { return m_Names.size() == size_t(kFiles); }
    std::string PathOf(const std::string& name) const { return m_Root + "/" + name; }
    const std::vector<std::string>& Names() const { return m_Names; }

private:
    std::string m_Root;
    std::vector<std::string> m_Names;
};

const CBenchFolder& Folder()
{
    static const CBenchFolder folder;
    return folder;
}

// Whole-file views mapped from the folder, as the pack file system hands them out.
class CFolderViews : public hx::misc::imagelib::CFileViewSource
{
public:
    bool MapFile(std::string_view path, hx::misc::imagelib::FileView& view) override
    {
        const int fd = open(Folder().PathOf(std::string(path)).c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        struct stat info = {};
        // An empty file takes the same failure path as a failed fstat, since mmap refuses a length
        // of zero.
        void* data = fstat(fd, &info) == 0 && info.st_size > 0
                         ? mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                         : MAP_FAILED;
        // The mapping stays valid after its descriptor is closed, so the view needs to carry just
        // the address and size that UnmapFile passes to munmap.
        close(fd);
        if (data == MAP_FAILED)
            return false;
        view.m_Data = static_cast<const uint8_t*>(data);
        view.m_Size = size_t(info.st_size);
        return true;
    }
    void UnmapFile(const hx::misc::imagelib::FileView& view) override
    {
        if (view.m_Data)
            munmap(const_cast<uint8_t*>(view.m_Data), view.m_Size);
    }
};

// What the game does at start-up, done here for both sides of the pair so they run on the same heap.
void UseTheGamesHeapPolicy()
{
    hx::platform::KeepFreedMemoryForReuse();
}

int64_t TotalPixels()
{
    // Widening the first factor keeps the whole product in 64 bits; it comes to 4 * 1024 * 1024 =
    // 4194304 pixels a pass.
    return int64_t(kFiles) * kSide * kSide;
}

void BM_TextureManagerLoadAndUpload(benchmark::State& state)
{
    state.SetLabel("texture_load/engine");
    UseTheGamesHeapPolicy();
    if (!Folder().Ready())
    {
        state.SkipWithError("cannot write the files");
        return;
    }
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
        // This inner scope ends before the device is reset, so the manager is destroyed while its
        // device still exists. Being declared last, the manager also goes before the table and the
        // file source it was given.
        CFolderViews files;
        std::vector<std::string> ids;
        std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
        for (const std::string& path : Folder().Names())
            xml.append("<surface path=\"").append(path).append("\"/>");
        xml.append("</surfaces><group id=\"g\">");
        for (const std::string& path : Folder().Names())
        {
            // The image ids are the file names with an "i" in front, such as "ibig0.png", kept in
            // ids so that the timed loop builds no strings.
            ids.push_back(std::string("i").append(path));
            xml.append("<image id=\"").append(ids.back()).append("\" path=\"").append(path).append("\"/>");
        }
        xml.append("</group></resources>");
        hx::CResourcesTable table;
        table.BuildFromXmlText(files, xml.data(), xml.size(), "bench.xml");
        hx::CTextureManager manager;
        manager.SetDevice(device.get());
        manager.SetFileSource(&files);
        manager.CreateTextureInfo(table);
        for (auto _ : state)
        {
            // Dropping the textures first makes each pass load all four again; without it, later
            // passes could find them already loaded. The release itself is timed too.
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
    // The buffer lives outside the loop and is handed to each decode, while the decoder is made
    // anew for each file.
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
    state.SetLabel("texture_load/peer");
    UseTheGamesHeapPolicy();
    if (!Folder().Ready())
    {
        state.SkipWithError("cannot write the files");
        return;
    }
    std::vector<std::string> paths;
    for (const std::string& name : Folder().Names())
        paths.push_back(Folder().PathOf(name));
    for (auto _ : state)
        for (const std::string& path : paths)
        {
            // A buffer per picture, sized from its header, as a user of the library writes it.
            png_image image;
            // libpng's simplified API expects a zeroed structure with its version set before
            // reading begins.
            std::memset(&image, 0, sizeof(image));
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_file(&image, path.c_str());
            // The format is set after the header is read, because that read fills in the file's
            // own format, and before PNG_IMAGE_SIZE, which works from it. At four bytes a pixel
            // the buffer is 4194304 bytes.
            image.format = PNG_FORMAT_BGRA;
            std::unique_ptr<uint8_t[]> out(new uint8_t[PNG_IMAGE_SIZE(image)]);
            // A row stride of 0 means tightly packed rows, matching the size allocated above. This
            // call also releases what the begin call set up.
            benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, out.get(), 0, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * TotalPixels());
}
BENCHMARK(BM_LibpngPlainDecode)->Unit(benchmark::kMillisecond);

void BM_SpngDecode(benchmark::State& state)
{
    // One buffer serves every picture, as all are kSide square at four bytes a pixel.
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (auto _ : state)
        for (const auto& file : Files())
        {
            // A context decodes a single image, so each file gets its own. It reads from the
            // caller's bytes without copying them, and Files keeps those alive.
            spng_ctx* ctx = spng_ctx_new(0);
            spng_set_png_buffer(ctx, file.data(), file.size());
            benchmark::DoNotOptimize(spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, 0));
            spng_ctx_free(ctx);
        }
    state.SetItemsProcessed(state.iterations() * TotalPixels());
}
BENCHMARK(BM_SpngDecode)->Unit(benchmark::kMillisecond);

} // namespace
