#pragma once

// The world a game-window fuzz target runs in, made once per run: a temporary folder holding a
// pack with the target's quest and a profile store with one profile, whose save path the target
// writes. The folder goes at exit. Any failure to build it traps: the harness is wrong then, not
// the input.

#include "engine/core/PackFileSystem.h"
#include "engine/misc/TextConversion.h"
#include "fuzz/game/ProbeMinigame.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "qe/MinigameRegistry.h"
#include "qe/QuestData.h"
#include "qe/scripts/QuestScript.h"
#include "tools/pack/PackWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx::fuzz
{
struct GameWindowFuzzWorld
{
    std::filesystem::path folder;
    std::filesystem::path save;
};

namespace detail
{
inline std::filesystem::path& FuzzFolder()
{
    static std::filesystem::path folder;
    return folder;
}

inline void RemoveFuzzFolder()
{
    std::error_code error;
    std::filesystem::remove_all(FuzzFolder(), error);
}

inline std::vector<unsigned char> Bytes(std::string_view text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}
} // namespace detail

// quest: the quest XML of level "Block_0", whose minigame blocks may name "fuzz_probe".
// pattern: the mkdtemp pattern of the folder.
inline GameWindowFuzzWorld MakeGameWindowFuzzWorld(std::string_view quest, std::string pattern)
{
    namespace fs = std::filesystem;
    GameWindowFuzzWorld w;
    if (mkdtemp(pattern.data()) == nullptr)
        __builtin_trap();
    w.folder = pattern;
    detail::FuzzFolder() = w.folder;
    std::atexit(detail::RemoveFuzzFolder);
    hx::tools::CPackWriter writer;
    writer.AddFile("properties/quest.xml", detail::Bytes(quest));
    writer.AddFile("properties/background_sounds.xml", detail::Bytes(R"(<?xml version="1.0" encoding="UTF-8"?>
<background_sounds><level id="Block_0"/></background_sounds>
)"));
    const std::vector<unsigned char> pack = writer.Build();
    const fs::path packPath = w.folder / "quest.pack";
    std::ofstream(packPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
    if (!hx::CPackFileSystem::Instance().MountPack(packPath.string()))
        __builtin_trap();
    qe::CMinigameRegistry::Instance().Register(
        hx::NameKey("fuzz_probe"), [](const hx::NameKey&)
        { return std::unique_ptr<qe::CMinigameBase>(std::make_unique<hx::game::fuzz::CProbeMinigame>()); });
    hx::game::GetSceneData().LoadScenes();
    qe::GetScriptData().LoadScripts();
    qe::scripts::CQuestScript::Install();
    hx::game::CProfileStore::Create(hx::Utf8ToWide((w.folder / "saves").string()));
    hx::game::CProfileStore* store = hx::game::CProfileStore::Instance();
    fs::create_directories(w.folder / "saves");
    store->SelectProfile(store->AddProfile(hx::ShortWideKey(u"Fuzz")));
    w.save = w.folder / "saves" / (std::string(store->GetCurrentProfile()->GetUid()) + ".save");
    return w;
}
} // namespace hx::fuzz
