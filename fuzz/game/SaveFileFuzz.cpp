// A save file from outside, continued by a fresh game window on a small quest: a hall with a door,
// a lamp and a minigame, and a yard. The quest comes from a pack mounted from the temporary
// folder, the profile's saves folder lives there too. Sizes, names, counts and guids are the
// file's; nothing may read past its bytes, a refused save is set aside as ".bad" with the game
// window left without a level, and a save that loads must capture again at the size it reports.
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/TextConversion.h"
#include "fuzz/game/ProbeMinigame.h"
#include "game/GameWindow.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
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
</scripts></scene_content>
<scene_content guid="S2"><objects/><scripts/></scene_content></quest>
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
        char pattern[] = "/tmp/hx-save-fuzz-XXXXXX";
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
    fs::remove(world.save.string() + ".bad", error);
    std::ofstream(world.save, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    hx::RefPtr<hx::game::CGameWindow> window(new hx::game::CGameWindow);
    if (window->LoadGame())
    {
        if (window->GetLevel() == nullptr || window->IsPopupOpen())
            __builtin_trap();
        window->GetLevel()->Update();
        if (window->SaveState() && window->GetSaveImage().GetCapacity() != window->GetSaveSize())
            __builtin_trap();
    }
    else if (size > 0 && (window->GetLevel() != nullptr || !window->IsPopupOpen() ||
                          !fs::exists(world.save.string() + ".bad")))
    {
        __builtin_trap();
    }
    return 0;
}
