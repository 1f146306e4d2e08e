// Name lookups in the engine's own tables, loaded the way the game loads them, against the obvious
// standard-library alternative (std::unordered_map keyed by std::string) on the same names. Each
// engine benchmark is labelled "<table>/engine" and its peer "<table>/peer", with the same argument
// (the number of names), so the two pair up. The string table is keyed by integer ids, so its peer
// is std::unordered_map<int>.
//
// Callers hold their names: engine probes are keys built once from the text, the peer's are
// std::strings built once. Neither carries a hash, so each side hashes every probe: a key's cached
// 16-bit hash would spare the engine that work and std::string has nothing like it. The pack is
// asked with the path text. Every probe is a hit on both sides. Probes cycle through every name in
// a shuffled order, so the work is not one cache line over and over.
#include <benchmark/benchmark.h>

#include "bench/BenchTempFolder.h"
#include "bench/LookupNames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GamePack.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/StringPool.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/pack/PackWriter.h"

namespace
{
namespace fs = std::filesystem;

std::vector<std::string> MakeNames(int count)
{
    return hx::bench::MakeLookupNames(count);
}

std::vector<std::string> ProbeOrder(const std::vector<std::string>& names)
{
    return hx::bench::LookupProbeOrder(names);
}

std::vector<hx::NameKey> Keys(const std::vector<std::string>& texts)
{
    return std::vector<hx::NameKey>(texts.begin(), texts.end());
}

const fs::path& Folder()
{
    return hx::bench::CBenchTempFolder::Path();
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

template <typename Lookup> void RunEngine(benchmark::State& state, const char* label, Lookup lookup)
{
    const auto probes = Keys(ProbeOrder(MakeNames(int(state.range(0)))));
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(lookup(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel(std::string(label) + "/engine");
}

void RunPeer(benchmark::State& state, const char* label)
{
    hx::bench::RunLookupPeer(state, label);
}

// ---- interning ----

void BM_InternEngine(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    for (const std::string& name : names)
        hx::CStringPool::Instance().Intern(hx::NameKey(name.c_str())); // steady state: all pooled
    RunEngine(state, "intern",
              [](const hx::NameKey& key) { return hx::CStringPool::Instance().Intern(key); });
}

void BM_InternPeer(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::unordered_map<std::string, int> pool;
    for (std::size_t n = 0; n < names.size(); ++n)
        pool.emplace(names[n], int(n));
    const auto probes = ProbeOrder(names);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // What an interning caller holds is a text; the map has to hash and compare it each time.
        benchmark::DoNotOptimize(pool.try_emplace(probes[i], 0).first);
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("intern/peer");
}

// ---- resources ----

void BM_ResourcesEngine(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::string xml =
        "<?xml version=\"1.0\"?>\n<resources>\n<surfaces>\n"
        "<surface path=\"tex/a.png\" width=\"4\" height=\"4\"/>\n</surfaces>\n<group id=\"g\">\n";
    for (const std::string& name : names)
        xml += "<image id=\"" + name + "\" path=\"tex/a.png\"/>\n";
    xml += "</group>\n</resources>\n";
    hx::test::CMemoryFiles files;
    files.Add("tex/a.png", hx::test::EncodePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF), 6));
    hx::CResourcesTable table;
    if (!table.BuildFromXmlText(files, xml.data(), xml.size(), "bench.xml"))
    {
        state.SkipWithError("resources not built");
        return;
    }
    RunEngine(state, "resources", [&table](const hx::NameKey& key) { return table.FindImage(key); });
}

void BM_ResourcesPeer(benchmark::State& state)
{
    RunPeer(state, "resources");
}

// ---- packs ----

void BM_PackEngine(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    hx::tools::CPackWriter writer;
    for (const std::string& name : names)
        writer.AddFile(name, std::vector<unsigned char>(8, 'x'));
    const fs::path path = Folder() / ("keys" + std::to_string(names.size()) + ".pack");
    writer.WriteTo(path.string());
    const hx::CGamePack pack(path.string(), "", false);
    if (!pack.IsValid())
    {
        state.SkipWithError("pack not mapped");
        return;
    }
    // The pack is asked with the path text, as the file system asks it.
    const auto probes = ProbeOrder(names);
    std::size_t i = 0;
    for (auto _ : state)
    {
        std::size_t size = 0;
        benchmark::DoNotOptimize(pack.FindFileLocation(probes[i], size));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("packs/engine");
}

void BM_PackPeer(benchmark::State& state)
{
    RunPeer(state, "packs");
}

// ---- clips ----

void BM_ClipsEngine(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    for (const std::string& name : names)
        xml += "<Clip id=\"" + name + "\" w=\"1\"/>";
    hx::misc::anim::ClipsLoader loader;
    loader.LoadText(xml.data(), xml.size(), "bench.xml");
    hx::misc::anim::CClipLibrary library;
    if (!library.AdoptImage(loader.BuildImage()))
    {
        state.SkipWithError("clips not built");
        return;
    }
    RunEngine(state, "clips", [&library](const hx::NameKey& key) { return library.FindClip(key); });
}

void BM_ClipsPeer(benchmark::State& state)
{
    RunPeer(state, "clips");
}

// ---- particles ----

void BM_ParticlesEngine(benchmark::State& state)
{
    const auto names = MakeNames(int(state.range(0)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>";
    for (const std::string& name : names)
        xml += "<particle id=\"" + name + "\"/>";
    xml += "</r>";
    // The library reads its sources through the file system, from the working folder.
    const fs::path folder = Folder() / ("particles" + std::to_string(names.size()));
    Write(folder / "properties" / "particle.xml", xml);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    hx::misc::anim::CParticleLibrary library;
    library.Load();
    fs::current_path(previous);
    if (library.GetCount() != names.size())
    {
        state.SkipWithError("particles not loaded");
        return;
    }
    RunEngine(state, "particles", [&library](const hx::NameKey& key) { return library.Find(key); });
}

void BM_ParticlesPeer(benchmark::State& state)
{
    RunPeer(state, "particles");
}

// ---- string table (integer ids) ----

std::vector<int> Ids(int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(i * 3 + 100);
    return ids;
}

std::vector<int> IdProbeOrder(std::vector<int> ids)
{
    std::shuffle(ids.begin(), ids.end(), std::mt19937(12345));
    return ids;
}

void BM_StringsEngine(benchmark::State& state)
{
    const std::vector<int> ids = Ids(int(state.range(0)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><strings>";
    for (const int id : ids)
        xml += "<string id=\"" + std::to_string(id) + "\">text " + std::to_string(id) + "</string>";
    xml += "</strings>";
    std::vector<unsigned char> image;
    hx::CStringTable table;
    if (!hx::CStringTable::BuildImageFromXml(xml.data(), xml.size(), image) ||
        !table.UseImage(std::move(image), hx::CStringTable::kUtf16Magic))
    {
        state.SkipWithError("strings not built");
        return;
    }
    const std::vector<int> probes = IdProbeOrder(ids);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(table.GetString(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("strings/engine");
}

void BM_StringsPeer(benchmark::State& state)
{
    const std::vector<int> ids = Ids(int(state.range(0)));
    std::unordered_map<int, std::u16string> map;
    for (const int id : ids)
        map.emplace(id, u"text");
    const std::vector<int> probes = IdProbeOrder(ids);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("strings/peer");
}

// ---- key construction ----

void BM_KeyFromTextEngine(benchmark::State& state)
{
    const auto names = ProbeOrder(MakeNames(int(state.range(0))));
    std::size_t i = 0;
    for (auto _ : state)
    {
        hx::NameKey key(names[i].c_str());
        benchmark::DoNotOptimize(key);
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetLabel("key-from-text/engine");
}

void BM_KeyFromTextPeer(benchmark::State& state)
{
    const auto names = ProbeOrder(MakeNames(int(state.range(0))));
    std::size_t i = 0;
    for (auto _ : state)
    {
        std::string key(names[i].c_str());
        benchmark::DoNotOptimize(key);
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetLabel("key-from-text/peer");
}
} // namespace

BENCHMARK(BM_InternEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_InternPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_ResourcesEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_ResourcesPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_PackEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_PackPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_ClipsEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_ClipsPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_ParticlesEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_ParticlesPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_StringsEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_StringsPeer)->Arg(256)->Arg(4096);
BENCHMARK(BM_KeyFromTextEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_KeyFromTextPeer)->Arg(256)->Arg(4096);
