// Quest XML played as a level: whatever the builders make of the source, every level of it is
// built with its real scenes and quest script and the built-in commands, refreshed, clicked on
// every object with and without an item, ticked, saved and loaded into a second build of the same
// level. Blocks that fire each other without end must not overflow the stack, and the busy count
// must stay at zero or above.
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataBuilder.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneScript.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void Play(qe::CLevel& level, qe::scripts::CQuestScript& quest)
{
    quest.Start();
    for (int frame = 0; frame < 3; ++frame)
    {
        for (std::int32_t s = 0; s < quest.GetSceneScriptCount(); ++s)
        {
            qe::scripts::CSceneScript& script = quest.GetSceneScript(s);
            script.OnSceneEvent(true);
            if (const qe::CScene* scene = script.GetScene())
                for (const auto& object : scene->GetObjects())
                    for (const char* item : {"", "key"})
                        script.OnClick(object.get(), item);
            script.OnClick(nullptr, "");
            script.FindHintObject("", true);
        }
        quest.Update();
        if (quest.GetPendingCount() < 0)
            __builtin_trap();
    }
    (void)level;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    hx::core::CSettingsGroup root;
    hx::CSettings::LoadXmlBuffer(root, reinterpret_cast<const char*>(data), size, "quest.xml");
    const std::vector<unsigned char> scenes = qe::CSceneDataBuilder::Build(root);
    const std::vector<unsigned char> scripts = qe::CScriptDataBuilder::Build(root);
    if (!qe::ValidateSceneImage(scenes.data(), scenes.size(), nullptr) ||
        !qe::ValidateScriptImage(scripts.data(), scripts.size(), nullptr))
        __builtin_trap();
    // Two levels for the whole run: each one takes a clock group that stays with the engine clock.
    static qe::CLevel played(nullptr);
    static qe::CLevel loaded(nullptr);
    const qe::ScriptLevelRecord* script = qe::FirstScriptLevel(scripts.data(), scripts.size());
    for (const qe::LevelRecord* record = qe::FirstLevel(scenes.data(), scenes.size());
         record != nullptr && script != nullptr; record = qe::NextLevel(scenes.data(), scenes.size(), record),
                                script = qe::NextScriptLevel(scripts.data(), scripts.size(), script))
    {
        played.Build(*record, nullptr, nullptr);
        std::vector<std::uint8_t> state;
        {
            qe::scripts::CQuestScript quest(*script, played, nullptr);
            Play(played, quest);
            qe::CStateWriter writer;
            writer.Allocate(quest.GetStateSize());
            quest.SaveState(writer);
            if (writer.GetPosition() != quest.GetStateSize() || writer.HasOverflowed())
                __builtin_trap();
            state.assign(writer.GetData(), writer.GetData() + writer.GetPosition());
        }
        loaded.Build(*record, nullptr, nullptr);
        qe::scripts::CQuestScript quest(*script, loaded, nullptr);
        qe::CStateReader reader(state.data(), std::uint32_t(state.size()));
        if (!quest.LoadState(reader))
            __builtin_trap();
        Play(loaded, quest);
    }
    return 0;
}
