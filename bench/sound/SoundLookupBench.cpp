// Sound types looked up by declared name, as every start of a sound does, against std::unordered_map
// keyed by std::string on the same names ("sounds/engine" and "sounds/peer"). The types come from a
// declaration table built from XML and registered with the audio manager the way the game does it;
// a type needs its file to exist, so one small file in the run's folder stands for all of them.
// Engine probes are keys built once from the text, without a cached hash, like the peer's strings.
#include <benchmark/benchmark.h>

#include "bench/BenchTempFolder.h"
#include "bench/LookupNames.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/MessageBox.h"
#include "engine/misc/FixedString.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"

namespace
{
// Registers the names once per count; the manager is the process's one and only grows.
bool RegisterSounds(const std::vector<std::string>& names)
{
    hx::platform::ForceDialogHeadless(true);
    hx::SetMessageBoxSilent(true);
    const std::filesystem::path& folder = hx::bench::CBenchTempFolder::Path();
    std::filesystem::current_path(folder);
    std::ofstream("s.ogg", std::ios::binary) << "OggS";
    std::string xml = "<?xml version=\"1.0\"?>\n<sounds>\n";
    for (const std::string& name : names)
        xml += "<sound id=\"" + name + "\" file=\"s.ogg\" group_template=\"sound\" volume=\"100\"/>\n";
    xml += "</sounds>\n";
    hx::sound::SoundDeclarationTable table;
    if (!table.BuildFromXml(xml.data(), xml.size(), "bench.xml"))
        return false;
    hx::AudioManager::Instance().RegisterSoundTypes(table);
    for (const std::string& name : names)
    {
        if (hx::AudioManager::Instance().FindSoundType(hx::NameKey(name.c_str())) == nullptr)
            return false;
    }
    return true;
}

void BM_SoundsEngine(benchmark::State& state)
{
    const auto names = hx::bench::MakeLookupNames(int(state.range(0)));
    if (!RegisterSounds(names))
    {
        state.SkipWithError("sound types not registered");
        return;
    }
    const auto texts = hx::bench::LookupProbeOrder(names);
    const std::vector<hx::NameKey> probes(texts.begin(), texts.end());
    hx::AudioManager& audio = hx::AudioManager::Instance();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(audio.FindSoundType(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("sounds/engine");
}

void BM_SoundsPeer(benchmark::State& state)
{
    hx::bench::RunLookupPeer(state, "sounds");
}
} // namespace

BENCHMARK(BM_SoundsEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_SoundsPeer)->Arg(256)->Arg(4096);
