// The list scene's saved record from outside: a level with a twelve-item list scene is built from
// quest XML, its block makes the real scene through the game's registry, and the input is loaded
// as the scene's record. A refused record leaves the scene unchanged; an accepted one is played on
// (frames, a press on every item, on the list panel and on the completion panel's button) and
// must save again at its fixed size. Nothing may read past the input's bytes.
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "game/MinigameRegistration.h"
#include "game/hog/Hog.h"
#include "qe/Level.h"
#include "qe/MinigameRegistry.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataBuilder.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/QuestScript.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRecordSize = 96 + 4 + 13 * 4;

std::string QuestXml()
{
    std::string objects;
    for (int k = 0; k < 12; ++k)
    {
        const int x = 100 + 100 * k;
        objects += "<area id=\"hog1_item" + std::to_string(k) + "\" guid=\"I" + std::to_string(k) +
                   "\" hint=\"" + std::to_string(5001 + k) + "\"><point offset=\"" + std::to_string(x) +
                   " 100\"/><point offset=\"" + std::to_string(x + 40) + " 100\"/><point offset=\"" +
                   std::to_string(x + 40) + " 140\"/><point offset=\"" + std::to_string(x) +
                   " 140\"/></area>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\"><scene "
           "id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
           "<scene id=\"list\" guid=\"S2\" size=\"1280 800\"/></level></Structure>"
           "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>"
           "<scene_content guid=\"S2\"><objects>" +
           objects +
           "<group id=\"reward\" guid=\"R1\"/></objects><scripts><minigame_block id=\"list\" guid=\"M1\" "
           "minigame=\"hog\"><arguments><a key=\"index\" value=\"1\"/><a key=\"prev_scene\" value=\"hall\"/>"
           "<a key=\"item1\" "
           "value=\"reward\"/></arguments></minigame_block></scripts></scene_content></quest>";
}

struct Keeper
{
    static void OnCreated(const hx::NameKey&, std::unique_ptr<qe::CMinigameBase>& minigame, void* userData)
    {
        static_cast<Keeper*>(userData)->held = std::move(minigame);
    }
    std::unique_ptr<qe::CMinigameBase> held;
};

struct Images
{
    Images()
    {
        hx::core::CSettingsGroup root;
        const std::string xml = QuestXml();
        hx::CSettings::LoadXmlBuffer(root, xml.data(), xml.size(), "quest.xml");
        scenes = qe::CSceneDataBuilder::Build(root);
        scripts = qe::CScriptDataBuilder::Build(root);
        hx::game::RegisterMinigames();
    }
    std::vector<unsigned char> scenes;
    std::vector<unsigned char> scripts;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static const Images images;
    // One level for the whole run: it takes a clock group that stays with the engine clock.
    static qe::CLevel level(nullptr);
    const qe::LevelRecord* record = qe::FirstLevel(images.scenes.data(), images.scenes.size());
    const qe::ScriptLevelRecord* script = qe::FirstScriptLevel(images.scripts.data(), images.scripts.size());
    if (record == nullptr || script == nullptr)
        __builtin_trap();
    level.Build(*record, nullptr, nullptr);
    Keeper keeper;
    qe::CMinigameRegistry::Instance().SetCreateCallback(&Keeper::OnCreated, &keeper);
    {
        qe::scripts::CQuestScript quest(*script, level, nullptr);
        quest.Start();
        quest.Update();
        auto* hog = dynamic_cast<hx::game::CHog*>(keeper.held.get());
        if (hog == nullptr || hog->GetList().GetEntryCount() != 12)
            __builtin_trap();
        hog->Activate(nullptr);
        hog->OnActivated();
        qe::CStateReader reader(data, std::uint32_t(size));
        const bool loaded = hog->LoadState(reader) && !reader.HasFailed();
        if (reader.GetPosition() > size)
            __builtin_trap();
        if (!loaded && hog->GetList().GetFoundCount() != 0)
            __builtin_trap();
        if (loaded)
        {
            for (int frame = 0; frame < 3; ++frame)
                hog->Update();
            for (int k = 0; k < 12; ++k)
                hog->OnLButtonDown(120 + 100 * k, 120);
            hog->OnMouseMove(570, 190);
            hog->OnLButtonDown(570, 190);
            hog->OnLButtonDown(640, 790);
            hog->Update();
            hog->GetHintObject("");
            qe::CStateWriter writer;
            writer.Allocate(kRecordSize);
            hog->SaveState(writer);
            if (writer.GetPosition() != kRecordSize || writer.HasOverflowed())
                __builtin_trap();
        }
        keeper.held.reset();
    }
    qe::CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
    return 0;
}
