// Filling a list line by line, as the game's dialogs fill one: a list with its scroll bar, the
// first line selected as soon as it is there, then every further line added. The argument is the
// number of lines; the "per line" counter is the time of one AddLine, which stays flat from 10,000
// to 100,000 lines when filling is linear. The font is the tests' block font, built from its
// description, so labels measure real glyphs without a texture.
#include <benchmark/benchmark.h>

#include "engine/graphics/Font.h"
#include "engine/graphics/FontImage.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/misc/TextConversion.h"
#include "tests/engine/graphics/BlockFont.h"

#include <string>
#include <vector>

namespace
{
struct BlockFont
{
    std::vector<std::uint8_t> table;
    hx::graphics::CFont font;

    BlockFont()
    {
        const std::string xml = hx::test::BlockFontXml();
        if (hx::graphics::BuildFontImage(xml.data(), xml.size(), hx::test::kBlockTextureSize,
                                         hx::test::kBlockTextureSize, table, "block"))
            font.UseTable(reinterpret_cast<const hx::graphics::FontImageHeader*>(table.data()));
    }
};

hx::RefPtr<hx::gui::CListWidget> MakeList(hx::graphics::CFont& font)
{
    hx::RefPtr<hx::gui::CScrollWidget> bar =
        new hx::gui::CScrollWidget(nullptr, nullptr, nullptr, nullptr, true, "", 0, 0);
    hx::RefPtr<hx::gui::CListWidget> list = new hx::gui::CListWidget(nullptr, bar, &font, "list", 0, 0);
    list->SetSize(300, 200);
    return list;
}

void FillList(benchmark::State& state)
{
    static BlockFont block;
    if (block.font.GetTable() == nullptr)
    {
        state.SkipWithError("the block font did not build");
        return;
    }
    const auto lines = int(state.range(0));
    std::vector<hx::WString> texts;
    texts.reserve(std::size_t(lines));
    for (int i = 0; i < lines; ++i)
        texts.push_back(hx::Utf8ToWide("Saved game " + std::to_string(i)));
    for (auto _ : state)
    {
        state.PauseTiming();
        hx::RefPtr<hx::gui::CListWidget> list = MakeList(block.font);
        state.ResumeTiming();
        list->AddLine(texts[0]);
        list->SetSelectedIndex(0, false);
        for (int i = 1; i < lines; ++i)
            list->AddLine(texts[std::size_t(i)]);
        benchmark::DoNotOptimize(list->GetLineCount());
        state.PauseTiming();
        list.Reset();
        state.ResumeTiming();
    }
    state.counters["per line"] =
        benchmark::Counter(double(lines) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(FillList)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
