// The engine's XML reader against pugixml on the same large generated document, GUI-description
// shaped: nested windows and controls with many attributes, texts with and without entities.
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/XmlReader.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace
{
// The text is built on the first call and then kept in a static, so the benchmarks here parse
// identical bytes. They fetch it before their timed loops, which keeps the generation out of the
// measured time.
const std::string& Document()
{
    static const std::string doc = []
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gui>\n";
        // A window contributes itself, the named_object, its insets and 40 pairs of label and
        // text, 83 elements in total. With the root that makes 400 * 83 + 1 = 33201, the number to
        // expect in Counts::elements.
        for (int w = 0; w < 400; ++w)
        {
            out += "  <window id=\"window_" + std::to_string(w) + "\" x=\"" + std::to_string(w % 1280) +
                   "\" y=\"40\" width=\"640\" height=\"480\" modal=\"false\">\n";
            out += "    <named_object name=\"insets\"><insets left=\"4\" top=\"4\" right=\"4\" bottom=\"4\"/>"
                   "</named_object>\n";
            for (int c = 0; c < 40; ++c)
            {
                // The control index stays below 100, so ids can't collide between windows: window
                // 3, control 7 gives 307.
                const std::string id = std::to_string(w * 100 + c);
                out += "    <label id=\"label_" + id + "\" text=\"$" + id +
                       "\" font=\"main_font\" color=\"#FFCCAA00\" x=\"" + std::to_string(c * 12) +
                       "\" y=\"20\" align=\"center\" tool_tip=\"Caf\xC3\xA9 &amp; more\"/>\n";
                // Every fourth control carries entities, ten per window, so decoding them and
                // plain copying are both measured. The accented letters are written as UTF-8 bytes
                // to match the declared encoding.
                out += "    <text id=\"t" + id + "\">Plain text of a control, Gr\xC3\xBC\xC3\x9F" +
                       (c % 4 == 0 ? " &lt;b&gt; &#65;" : "") + "</text>\n";
            }
            out += "  </window>\n";
        }
        out += "</gui>\n";
        return out;
    }();
    return doc;
}

// Sums that force both parsers' output to be read. A fresh one is made per iteration, so the
// totals don't grow with the iteration count.
struct Counts
{
    std::size_t elements = 0;
    std::size_t attributeBytes = 0;
    std::size_t textBytes = 0;
};

void OnStart(void* user, hx::XmlStackEntry*, int)
{
    ++static_cast<Counts*>(user)->elements;
}
void OnAttribute(void* user, hx::XmlStackEntry*, int, hx::XmlSpan, hx::XmlSpan value, bool)
{
    static_cast<Counts*>(user)->attributeBytes += value.length;
}
// The text is not passed as an argument: its length is read from the stack entry at the current
// depth.
void OnText(void* user, hx::XmlStackEntry* stack, int depth, bool)
{
    static_cast<Counts*>(user)->textBytes += stack[depth].textLength;
}

void BM_EngineParseXml(benchmark::State& state)
{
    state.SetLabel("xml_parse/engine");
    const std::string& doc = Document();
    for (auto _ : state)
    {
        Counts counts;
        // The address of counts travels through the parser as the user pointer, and the callbacks
        // cast it back to Counts. The two null arguments are callbacks this benchmark has no use
        // for.
        const bool ok =
            hx::ParseXml(doc.data(), doc.size(), &counts, &OnStart, &OnAttribute, nullptr, nullptr, &OnText);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_EngineParseXml)->Unit(benchmark::kMillisecond);

// pugixml builds its tree; the walk afterwards reads the same values the engine's callbacks see.
void BM_PugixmlParse(benchmark::State& state)
{
    state.SetLabel("xml_parse/peer");
    const std::string& doc = Document();
    for (auto _ : state)
    {
        // The tree lives inside the iteration, so allocating and freeing its nodes is part of the
        // measured time. load_buffer works on a private copy and leaves the shared document
        // unchanged for the next iteration.
        pugi::xml_document tree;
        const pugi::xml_parse_result result = tree.load_buffer(doc.data(), doc.size());
        Counts counts;
        struct Walker : pugi::xml_tree_walker
        {
            // A local class can't use the enclosing function's local variables, so the totals are
            // reached through this pointer, which must be set before traverse.
            Counts* counts = nullptr;
            bool for_each(pugi::xml_node& node) override
            {
                if (node.type() == pugi::node_element)
                {
                    ++counts->elements;
                    for (pugi::xml_attribute attribute : node.attributes())
                        counts->attributeBytes += std::char_traits<char>::length(attribute.value());
                }
                else if (node.type() == pugi::node_pcdata)
                    counts->textBytes += std::char_traits<char>::length(node.value());
                // Returning false would end the traversal early and leave the totals short.
                return true;
            }
        } walker;
        walker.counts = &counts;
        tree.traverse(walker);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// The whole settings load on top of the reader: groups, interned keys and pooled values.
void BM_SettingsLoadXml(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state)
    {
        // A new root per iteration keeps groups of the previous load from piling up; destroying it
        // is timed too.
        hx::core::CSettingsGroup root;
        const bool ok = hx::CSettings::LoadXmlBuffer(root, doc.data(), doc.size(), "bench.xml");
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SettingsLoadXml)->Unit(benchmark::kMillisecond);
} // namespace
