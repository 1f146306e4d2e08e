// What flushing costs a save: the writer's whole write of a save-sized image (temporary file,
// flushed to disk with its folder, renamed over the last one) against the same write left to the
// system's cache, as it was done before. The figures depend on the disk under the temporary folder.
#include "bench/BenchTempFolder.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// About the sample game's save: level, HUD, minigame reserve and stack.
constexpr std::size_t kSaveBytes = 24 * 1024;

std::vector<char> Image()
{
    std::vector<char> bytes(kSaveBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31u);
    return bytes;
}

void BM_SaveWriteFlushed(benchmark::State& state)
{
    const std::vector<char> image = Image();
    const std::string path = (hx::bench::CBenchTempFolder::Path() / "flushed.save").string();
    const hx::WString wide = hx::Utf8ToWide(path);
    for (auto _ : state)
    {
        hx::CXmlWriter writer(false);
        writer.Append(image.data(), std::ptrdiff_t(image.size()));
        if (!writer.SaveToFile(wide))
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSaveBytes));
}
BENCHMARK(BM_SaveWriteFlushed)->Unit(benchmark::kMillisecond);

void BM_SaveWriteCached(benchmark::State& state)
{
    const std::vector<char> image = Image();
    const std::string path = (hx::bench::CBenchTempFolder::Path() / "cached.save").string();
    const std::string temporary = path + ".tmp";
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file == nullptr)
        {
            state.SkipWithError("cannot open");
            break;
        }
        std::fwrite(image.data(), 1, image.size(), file);
        std::fclose(file);
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSaveBytes));
}
BENCHMARK(BM_SaveWriteCached)->Unit(benchmark::kMillisecond);
} // namespace
