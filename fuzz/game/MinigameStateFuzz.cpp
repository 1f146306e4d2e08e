// The minigames' share of a save file from outside, read back by the minigame manager into a
// fresh level holding puzzles that keep state of their own and one that keeps none. Counts and
// records are the file's; nothing may read past its bytes, a refused load leaves the puzzles
// playable, and a load that is taken must run and save again within the manager's state size.
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "game/MinigameManager.h"
#include "game/MinigameRegistration.h"
#include "game/SceneData.h"
#include "game/interface/MinigamePanel.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/QuestScript.h"
#include "tools/pack/PackWriter.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Six circle and light pairs, circle0 with light0 up to circle5 with light5. The guids R0 to R5
// and L0 to L5 keep them distinct, though all circles share one position and all lights another.
std::string Rings()
{
    std::string xml;
    for (int i = 0; i < 6; ++i)
    {
        const std::string n = std::to_string(i);
        xml += "<image id=\"circle" + n + "\" guid=\"R" + n + "\" offset=\"640 400\" size=\"100 100\"/>";
        xml += "<image id=\"light" + n + "\" guid=\"L" + n +
               "\" offset=\"640 300\" size=\"40 40\" object_flags=\"2\"/>";
    }
    return xml;
}

// The names here are relied on below: the level is created as "town", its scene found as "puzzle",
// and the two minigame blocks account for the held count of 2.
std::string Quest()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"town\">"
           "<scene id=\"puzzle\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/></level></Structure>\n"
           "<scene_content guid=\"S1\"><objects>" +
           Rings() +
           "</objects><scripts><minigame_block id=\"rings\" guid=\"M1\" minigame=\"MG_Krugi\"/>"
           "<minigame_block id=\"teapots\" guid=\"M2\" "
           "minigame=\"MG_Chainiki\"/></scripts></scene_content></quest>\n";
}

// Fills the captures argument of both manager and level, reporting success without storing
// anything.
class CNoCaptures : public qe::CSavableState
{
public:
    bool SaveState() override { return true; }
};

// Global because an atexit handler takes no arguments.
fs::path g_Folder;

void RemoveFolder()
{
    // With the error code overload a failed removal is ignored instead of throwing during exit.
    std::error_code error;
    fs::remove_all(g_Folder, error);
}

void SetUpOnce()
{
    // The static initialiser runs this once per process, so later inputs reuse the mounted pack
    // and loaded quest. The pack has to be mounted before the scenes and scripts are loaded from
    // it.
    static const bool done = []
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/hx-minigame-state-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            __builtin_trap();
        g_Folder = pattern;
        std::atexit(RemoveFolder);
        const std::string quest = Quest();
        hx::tools::CPackWriter writer;
        writer.AddFile("properties/quest.xml", std::vector<unsigned char>(quest.begin(), quest.end()));
        const std::vector<unsigned char> pack = writer.Build();
        const fs::path packPath = g_Folder / "quest.pack";
        // The temporary stream closes at the end of this statement, so the pack is fully written
        // before it is mounted.
        std::ofstream(packPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
        if (!hx::CPackFileSystem::Instance().MountPack(packPath.string()))
            __builtin_trap();
        hx::game::RegisterMinigames();
        hx::game::GetSceneData().LoadScenes();
        qe::GetScriptData().LoadScripts();
        qe::scripts::CQuestScript::Install();
        return true;
    }();
    (void)done;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    SetUpOnce();
    hx::game::CMinigamePanel panel;
    CNoCaptures captures;
    int context = 0;
    qe::CSceneView view;
    view.SetViewSize(1280, 800);
    auto manager = std::make_unique<hx::game::CMinigameManager>(panel, captures);
    std::unique_ptr<qe::CLevel> level = hx::game::GetSceneData().CreateLevel("town", &context, &captures);
    if (level == nullptr)
        __builtin_trap();
    view.SetScene(level->FindScene(hx::NameKey("puzzle")));
    // The manager learns of the scene first, then the level update runs the script whose blocks
    // create the puzzles.
    manager->OnSceneChanged(&view);
    level->Update();
    manager->Update();
    if (manager->GetHeldCount() != 2)
        __builtin_trap();

    qe::CStateReader reader(data, std::uint32_t(size));
    // The result is ignored on purpose: after a refused load as after an accepted one, the frames
    // and the save below must still work.
    manager->LoadState(reader);
    for (int frame = 0; frame < 3; ++frame)
    {
        level->Update();
        manager->Update();
        manager->OnMouseMove(600, 300);
    }
    qe::CStateWriter writer;
    // The buffer gets exactly the size the manager reports after those frames, so a save that
    // writes more than that shows up as an overflow.
    writer.Allocate(manager->GetStateSize());
    manager->SaveState(writer);
    if (writer.HasOverflowed())
        __builtin_trap();

    // The view drops its pointer before the level that owns the scene goes, and the manager goes
    // before the level. Left to scope exit, the level would be destroyed first, being declared
    // after the manager.
    view.SetScene(nullptr);
    manager.reset();
    level.reset();
    return 0;
}
