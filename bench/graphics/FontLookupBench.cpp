// Fonts looked up by name, as the text renderer and the widgets ask for them, against
// std::unordered_map keyed by std::string on the same names ("fonts/engine" and "fonts/peer"). The
// fonts are declared in XML and loaded by a font manager of the bench's own, all on one small
// texture and one description, so the table is real and cheap to make. Both sides are asked with
// text: a string_view for the manager, a std::string built once for the map.
#include <benchmark/benchmark.h>

#include "bench/LookupNames.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MessageBox.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

namespace
{
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Everything the manager borrows, kept together for the run of one count.
struct FontScene
{
    hx::test::CMemoryFiles files;
    hx::CResourcesTable table;
    hx::CTextureManager textures;
    hx::CDeclarationSet set;
    std::unique_ptr<hx::core::CFontManager> fonts;

    bool Start(const std::vector<std::string>& names)
    {
        hx::SetMessageBoxSilent(true);
        files.Add("fonts/block.png", hx::test::EncodePng(64, 64, hx::test::BlockFontPixels(), 6));
        files.Add("fonts/block.xml", Bytes(hx::test::BlockFontXml()));
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"fonts/block.png\"/></surfaces>"
            "<group id=\"fonts\"><image id=\"block_tex\" path=\"fonts/block.png\"/></group></resources>";
        if (!table.BuildFromXmlText(files, resources.data(), resources.size(), "resources.xml"))
            return false;
        textures.SetFileSource(&files);
        textures.CreateTextureInfo(table);
        std::string xml = "<?xml version=\"1.0\"?>\n<fonts>";
        for (const std::string& name : names)
            xml += "<font id=\"" + name + "\" image=\"block_tex\" file=\"fonts/block.xml\"/>";
        xml += "</fonts>";
        if (!set.Parse(xml.data(), xml.size()))
            return false;
        fonts = std::make_unique<hx::core::CFontManager>(textures, files);
        fonts->LoadAll(set, nullptr);
        for (const std::string& name : names)
        {
            if (fonts->FindFont(name) == nullptr)
                return false;
        }
        return true;
    }
};

void BM_FontsEngine(benchmark::State& state)
{
    const auto names = hx::bench::MakeLookupNames(int(state.range(0)));
    FontScene scene;
    if (!scene.Start(names))
    {
        state.SkipWithError("fonts not loaded");
        return;
    }
    const auto probes = hx::bench::LookupProbeOrder(names);
    hx::core::CFontManager& fonts = *scene.fonts;
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fonts.FindFont(probes[i]));
        i = i + 1 == probes.size() ? 0 : i + 1;
    }
    state.SetLabel("fonts/engine");
}

void BM_FontsPeer(benchmark::State& state)
{
    hx::bench::RunLookupPeer(state, "fonts");
}
} // namespace

BENCHMARK(BM_FontsEngine)->Arg(256)->Arg(4096);
BENCHMARK(BM_FontsPeer)->Arg(256)->Arg(4096);
