// The hover of one pointer move over a large scene: 10,000 area objects and 200 active action
// blocks, built from quest XML by the quest data holders and run by the quest script. The engine
// finds each active block's object through the scene's index; the peer is the walk the hover made
// before, one pass over the draw list per active block, on the same blocks and the same hit tests.
#include <benchmark/benchmark.h>

#include "engine/core/MessageBox.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/HintFinder.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneScript.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kObjects = 10000;
constexpr int kBlocks = 200;

// Object i is a 10 x 6 square on a grid of 100 columns; the blocks sit on every 50th object.
std::string Xml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"big\">"
                      "<scene id=\"hall\" guid=\"S1\" flags=\"1\"/></level></Structure>"
                      "<scene_content guid=\"S1\"><objects>";
    for (int i = 0; i < kObjects; ++i)
    {
        const int x = (i % 100) * 12;
        const int y = (i / 100) * 8;
        const std::string l = std::to_string(x), r = std::to_string(x + 10);
        const std::string t = std::to_string(y), b = std::to_string(y + 6);
        xml += "<area id=\"o" + std::to_string(i) + "\"><point offset=\"" + l + " " + t +
               "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
               "\"/><point offset=\"" + l + " " + b + "\"/></area>";
    }
    xml += "</objects><scripts>";
    for (int k = 0; k < kBlocks; ++k)
        xml += "<action_block id=\"b" + std::to_string(k) + "\" object=\"o" + std::to_string(k * 50) +
               "\"><correct_commands><sleep ms=\"0\"/></correct_commands></action_block>";
    xml += "</scripts></scene_content></quest>\n";
    return xml;
}

class CWorld
{
public:
    CWorld()
    {
        hx::SetMessageBoxSilent(true);
        m_Folder = std::filesystem::temp_directory_path() / ("hx-hover-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder / "properties");
        std::filesystem::current_path(m_Folder);
        std::ofstream("properties/quest.xml", std::ios::binary) << Xml();
        m_Scenes.LoadScenes();
        qe::GetScriptData().LoadScripts();
        qe::scripts::CQuestScript::Install();
        m_Level = m_Scenes.CreateLevel("big", nullptr, nullptr);
        m_Level->Update();
        std::filesystem::remove_all(m_Folder);
    }
    ~CWorld() { m_Level.reset(); }

    qe::scripts::CSceneScript& Script() const
    {
        return *m_Level->FindScene(hx::NameKey("hall"))->GetScript();
    }
    qe::CScene& Scene() const { return *m_Level->FindScene(hx::NameKey("hall")); }

private:
    std::filesystem::path m_Folder;
    qe::CQuestData m_Scenes;
    std::unique_ptr<qe::CLevel> m_Level;
};

CWorld& World()
{
    static CWorld world;
    return world;
}

// A point on no object (every active block is tried), and one on the last block's object.
const int kPoints[2][2] = {{1250, 900},
                           {(kBlocks - 1) * 50 % 100 * 12 + 5, (kBlocks - 1) * 50 / 100 * 8 + 3}};

void BM_HoverEngine(benchmark::State& state)
{
    qe::scripts::CSceneScript& script = World().Script();
    const int* point = kPoints[state.range(0)];
    if (script.GetHintFinder().GetActiveActions().size() != std::size_t(kBlocks))
        state.SkipWithError("the blocks are not all active");
    for (auto _ : state)
    {
        script.UpdateHover(point[0], point[1], "");
        benchmark::DoNotOptimize(script.GetHintFinder().GetHoverKind());
    }
    state.SetLabel("hover_10000_objects_200_blocks/engine");
}

// The hover's walk with each block's object found by a pass over the draw list.
void BM_HoverLinearScan(benchmark::State& state)
{
    qe::scripts::CSceneScript& script = World().Script();
    const qe::CScene& scene = World().Scene();
    const int* point = kPoints[state.range(0)];
    std::vector<hx::NameKey> ids;
    for (const qe::scripts::CActionBlock* block : script.GetHintFinder().GetActiveActions())
        ids.push_back(block->GetObject()->GetId());
    for (auto _ : state)
    {
        int kind = 0;
        for (const hx::NameKey& id : ids)
        {
            qe::CSceneObject* object = nullptr;
            for (const auto& candidate : scene.GetObjects())
                if (candidate->GetId().Equals(id))
                {
                    object = candidate.get();
                    break;
                }
            if (object != nullptr && object->HitTest(point[0], point[1]))
            {
                kind = 3;
                break;
            }
        }
        benchmark::DoNotOptimize(kind);
    }
    state.SetLabel("hover_10000_objects_200_blocks/linear_scan");
}
} // namespace

BENCHMARK(BM_HoverEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverLinearScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
