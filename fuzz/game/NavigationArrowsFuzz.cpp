// An arrow placement file from outside, read by a fresh game window starting a small quest: a hall
// whose door leads to a yard, and back. Counts, positions, angles and ids are the file's; the
// arrows are then updated, drawn nowhere and pressed at a grid of points, which must neither read
// outside the placements nor take a passage that the scene does not offer.
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/TextConversion.h"
#include "fuzz/game/ProbeMinigame.h"
#include "game/GameWindow.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "game/interface/Interface.h"
#include "qe/Level.h"
#include "qe/MinigameRegistry.h"
#include "qe/QuestData.h"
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

const char kQuest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="Block_0"><scene id="hall" guid="S1" flags="1" size="1280 800"/>
<scene id="yard" guid="S2" size="1280 800"/></level></Structure>
<scene_content guid="S1"><objects>
<area id="door" guid="O1"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
<area id="lamp" guid="O2"><point offset="200 0"/><point offset="300 0"/><point offset="300 100"/><point offset="200 100"/></area>
</objects><scripts>
<action_block id="door" guid="A1" object="door"><correct_commands><hide object="door"/></correct_commands></action_block>
<action_block id="lamp" guid="A2" object="lamp"><correct_commands><sleep ms="500"/></correct_commands></action_block>
<minigame_block id="probe" guid="M1" minigame="fuzz_probe"/>
<scene_block id="go_yard" guid="B1" object="door" scene="yard"/>
</scripts></scene_content>
<scene_content guid="S2"><objects><area id="back" guid="O3"><point offset="0 0"/><point offset="50 0"/><point offset="50 50"/><point offset="0 50"/></area></objects><scripts><scene_block id="go_hall" guid="B2" object="back" scene="hall"/></scripts></scene_content></quest>
)";
const char kBackgroundSounds[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<background_sounds><level id="Block_0"/></background_sounds>
)";

std::unique_ptr<qe::CMinigameBase> MakeProbe(const hx::NameKey&)
{
    return std::make_unique<hx::game::fuzz::CProbeMinigame>();
}

std::vector<unsigned char> Bytes(const char* text, std::size_t size)
{
    return std::vector<unsigned char>(text, text + size);
}

struct World
{
    fs::path folder;
    fs::path save;
};

fs::path g_Folder;

void RemoveFolder()
{
    std::error_code error;
    fs::remove_all(g_Folder, error);
}

World& SetUp()
{
    static World world = []
    {
        World w;
        char pattern[] = "/tmp/hx-arrows-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            __builtin_trap();
        w.folder = pattern;
        g_Folder = w.folder;
        std::atexit(RemoveFolder);
        hx::tools::CPackWriter writer;
        writer.AddFile("properties/quest.xml", Bytes(kQuest, sizeof(kQuest) - 1));
        writer.AddFile("properties/background_sounds.xml",
                       Bytes(kBackgroundSounds, sizeof(kBackgroundSounds) - 1));
        const std::vector<unsigned char> pack = writer.Build();
        const fs::path packPath = w.folder / "quest.pack";
        std::ofstream(packPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
        if (!hx::CPackFileSystem::Instance().MountPack(packPath.string()))
            __builtin_trap();
        qe::CMinigameRegistry::Instance().Register(hx::NameKey("fuzz_probe"), MakeProbe);
        hx::game::GetSceneData().LoadScenes();
        qe::GetScriptData().LoadScripts();
        qe::scripts::CQuestScript::Install();
        hx::game::CProfileStore::Create(hx::Utf8ToWide((w.folder / "saves").string()));
        hx::game::CProfileStore* store = hx::game::CProfileStore::Instance();
        fs::create_directories(w.folder / "saves");
        store->SelectProfile(store->AddProfile(hx::ShortWideKey(u"Fuzz")));
        w.save = w.folder / "saves" / (std::string(store->GetCurrentProfile()->GetUid()) + ".save");
        fs::create_directories(w.folder / "properties");
        fs::current_path(w.folder);
        return w;
    }();
    return world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    World& world = SetUp();
    std::error_code error;
    fs::remove(world.save, error);
    std::ofstream("properties/navigation_arrows.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    hx::RefPtr<hx::game::CGameWindow> window(new hx::game::CGameWindow);
    window->ContinueOrNewGame();
    hx::game::CNavigationArrows& arrows = window->GetInterface().GetArrows();
    if (arrows.GetArrowCount() > std::int32_t(hx::game::CNavigationArrows::kMaxArrowsPerScene) ||
        (arrows.GetArrowCount() > 0) != (arrows.GetArrows() != nullptr))
        __builtin_trap();
    arrows.Update();
    for (std::int32_t y = 0; y < 800; y += 40)
        for (std::int32_t x = 0; x < 1280; x += 40)
            arrows.OnMouseDown(x, y);
    return 0;
}
