// A saved script section from outside, read into the quest script of a level of two scenes built
// from quest XML with blocks of several kinds linked across the scenes. Counts and guids are the
// file's; nothing may read past the bytes, whatever loads must save again at the reported size,
// and the clicks and frames that follow must leave the busy count at zero or above.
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

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
const char kXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="l"><scene id="hall" guid="A" flags="1"/><scene id="attic" guid="B"/></level>
</Structure><scene_content guid="A"><objects><area id="door" guid="1"/><area id="m" guid="2"/></objects><scripts>
<action_block id="a" guid="A1" object="door" active_object="key"><correct_commands><hide object="m"/></correct_commands>
<incorrect_commands><sleep ms="100"/></incorrect_commands><condition_inputs><i guid="A2"/></condition_inputs></action_block>
<environment_block id="e" guid="E1" object="door"><commands active_object="rag"><show object="m"/></commands></environment_block>
<scene_block id="p" guid="P1" object="door" scene="attic"/>
<scene_event_block id="v" guid="V1" event="open"><commands><sleep ms="100"/></commands></scene_event_block>
</scripts></scene_content><scene_content guid="B"><objects><area id="box" guid="3"/></objects><scripts>
<action_block id="b" guid="A2" object="box"><correct_commands><sleep ms="100"/></correct_commands></action_block>
<auto_action_block id="t" guid="T1"><commands><sleep ms="100"/></commands><unblock_inputs><i guid="A1"/></unblock_inputs></auto_action_block>
<or_block id="o" guid="O1"><inputs><i guid="A1"/><i guid="A2"/></inputs></or_block>
</scripts></scene_content></quest>
)";

struct World
{
    std::vector<unsigned char> scenes;
    std::vector<unsigned char> scripts;
};

World BuildWorld()
{
    hx::core::CSettingsGroup root;
    hx::CSettings::LoadXmlBuffer(root, kXml, sizeof(kXml) - 1, "quest.xml");
    return {qe::CSceneDataBuilder::Build(root), qe::CScriptDataBuilder::Build(root)};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static const World world = BuildWorld();
    const qe::LevelRecord* record = qe::FirstLevel(world.scenes.data(), world.scenes.size());
    const qe::ScriptLevelRecord* scripts = qe::FirstScriptLevel(world.scripts.data(), world.scripts.size());
    if (record == nullptr || scripts == nullptr)
        __builtin_trap();
    // One level for the whole run: each one takes a clock group that stays with the engine clock.
    static qe::CLevel level(nullptr);
    static bool built = false;
    if (!built)
    {
        level.Build(*record, nullptr, nullptr);
        built = true;
    }
    qe::scripts::CQuestScript quest(*scripts, level, nullptr);
    qe::CStateReader reader(data, std::uint32_t(size));
    if (quest.LoadState(reader))
        quest.Start();
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    quest.SaveState(writer);
    if (writer.GetPosition() != quest.GetStateSize() || writer.HasOverflowed())
        __builtin_trap();

    const char* const items[] = {"", "key", "rag"};
    for (std::int32_t i = 0; i < quest.GetSceneScriptCount(); ++i)
    {
        qe::scripts::CSceneScript& script = quest.GetSceneScript(i);
        script.OnSceneEvent(size % 2 == 0);
        for (const auto& object : script.GetScene()->GetObjects())
            script.OnClick(object.get(), items[(size + std::size_t(i)) % 3]);
    }
    for (int frame = 0; frame < 3; ++frame)
        quest.Update();
    if (quest.GetPendingCount() < 0)
        __builtin_trap();
    return 0;
}
