// Reading a whole file through the pack file system: out of a mounted pack (a lookup in the mapped
// directory) against the same bytes as a loose file (a fresh mapping each time).
#include "bench/BenchTempFolder.h"
#include "engine/core/PackFileSystem.h"
#include "tools/pack/PackWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

const int kSizes[] = {4 << 10, 64 << 10, 1 << 20};

std::string Name(const char* folder, int size)
{
    return std::string(folder) + "/data" + std::to_string(size) + ".bin";
}

// One working folder for the run: a "game.pack" holding pack/dataN.bin, and loose/dataN.bin.
hx::CPackFileSystem& Files()
{
    static std::unique_ptr<hx::CPackFileSystem> files = []
    {
        const fs::path& folder = hx::bench::CBenchTempFolder::Path();
        fs::create_directories(folder / "loose");
        fs::current_path(folder);
        hx::tools::CPackWriter writer;
        // A directory of some size, so the lookup does real work.
        for (int i = 0; i < 500; ++i)
            writer.AddFile("filler/f" + std::to_string(i) + ".xml", std::vector<unsigned char>(16, 'f'));
        for (const int size : kSizes)
        {
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<unsigned char>(i * 31);
            std::ofstream(Name("loose", size), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), size);
            writer.AddFile(Name("pack", size), std::move(bytes));
        }
        writer.WriteTo("game.pack");
        return std::make_unique<hx::CPackFileSystem>();
    }();
    return *files;
}

void ReadWhole(benchmark::State& state, const char* folder)
{
    hx::CPackFileSystem& files = Files();
    const std::string path = Name(folder, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::size_t size = 0;
        const unsigned char* data = files.MapFile(path, size);
        if (data == nullptr)
        {
            state.SkipWithError("file not found");
            return;
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i < size; ++i)
            sum += data[i];
        benchmark::DoNotOptimize(sum);
        files.UnmapFile(data);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadFromPack(benchmark::State& state)
{
    state.SetLabel("pack_read/engine");
    ReadWhole(state, "pack");
}

void BM_ReadLooseFile(benchmark::State& state)
{
    // The same bytes mapped straight from a file of their own.
    state.SetLabel("pack_read/peer");
    ReadWhole(state, "loose");
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int size : kSizes)
        benchmark->Arg(size);
}
} // namespace

BENCHMARK(BM_ReadFromPack)->Apply(Sizes);
BENCHMARK(BM_ReadLooseFile)->Apply(Sizes);
