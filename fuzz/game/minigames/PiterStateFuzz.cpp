// The seven pieces' saved record from outside: a level with the pieces' scene is built from quest
// XML, its block makes the real puzzle through the game's registry, and the input is loaded as
// its record. A refused record leaves every place empty; an accepted one is played on (frames,
// presses on every home and place) and must save again at its fixed size. Nothing may read past
// the input's bytes.
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "game/MinigameRegistration.h"
#include "game/minigames/PiterGame.h"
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
std::string Rect(const std::string& id, const std::string& guid, int x, int y)
{
    auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\">" + point(x - 50, y - 50) + point(x + 50, y - 50) +
           point(x + 50, y + 50) + point(x - 50, y + 50) + "</area>";
}

std::string Image(const std::string& id, const std::string& guid, int x, int y, bool hidden)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\" image_id=\"none\" color=\"-1\" offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"100 100\"" +
           (hidden ? " object_flags=\"2\"" : "") + "/>";
}

std::string QuestXml()
{
    std::string objects;
    for (int k = 0; k < 7; ++k)
    {
        const std::string n = std::to_string(k + 1);
        objects += Image("Dt" + n, "D" + n, 100 + 150 * k, 600, false) +
                   Image("Sh" + n, "S" + n, 0, 0, true) + Image("Cl" + n, "C" + n, 100 + 150 * k, 300, true) +
                   Rect("Ar" + n, "A" + n, 100 + 150 * k, 300);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\"><scene "
           "id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
           "<scene id=\"pieces\" guid=\"S2\" size=\"1280 800\"/></level></Structure>"
           "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>"
           "<scene_content guid=\"S2\"><objects>" +
           objects +
           "</objects><scripts><minigame_block id=\"pieces\" guid=\"M1\" minigame=\"MIPiterP\"/></scripts>"
           "</scene_content></quest>";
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
        auto* pieces = dynamic_cast<hx::game::CPiterGame*>(keeper.held.get());
        if (pieces == nullptr)
            __builtin_trap();
        qe::CStateReader reader(data, std::uint32_t(size));
        const bool loaded = pieces->LoadState(reader);
        if (reader.GetPosition() > size)
            __builtin_trap();
        if (!loaded)
        {
            for (int k = 0; k < hx::game::CPiterGame::kCount; ++k)
                if (pieces->GetOccupant(k) != -1)
                    __builtin_trap();
        }
        else
        {
            for (int frame = 0; frame < 3; ++frame)
                pieces->Update();
            for (int k = 0; k < hx::game::CPiterGame::kCount; ++k)
            {
                pieces->OnLButtonDown(100 + 150 * k, 300);
                pieces->OnMouseMove(640, 400);
                pieces->OnLButtonDown(100 + 150 * ((k + 1) % 7), 300);
                pieces->OnLButtonDown(100 + 150 * k, 600);
                pieces->Update();
            }
            qe::CStateWriter writer;
            writer.Allocate(hx::game::CPiterGame::kRecordBytes);
            pieces->SaveState(writer);
            if (writer.GetPosition() != hx::game::CPiterGame::kRecordBytes || writer.HasOverflowed())
                __builtin_trap();
        }
        keeper.held.reset();
    }
    qe::CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
    return 0;
}
