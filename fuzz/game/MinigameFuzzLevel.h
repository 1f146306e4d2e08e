#pragma once

// One level for a whole fuzzing run, built from quest XML, whose minigame block makes its real
// minigame through the game's registry: a fuzz target of one minigame's saved record hands each
// input to that minigame while the level's script runs. Any failure to build the level traps, as
// it is the harness, not the input, that is wrong then.

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "game/MinigameRegistration.h"
#include "qe/Level.h"
#include "qe/MinigameRegistry.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataBuilder.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/QuestScript.h"

#include <memory>
#include <string>
#include <vector>

namespace hx::fuzz
{
class CMinigameFuzzLevel
{
public:
    explicit CMinigameFuzzLevel(const std::string& questXml)
    {
        hx::core::CSettingsGroup root;
        hx::CSettings::LoadXmlBuffer(root, questXml.data(), questXml.size(), "quest.xml");
        m_Scenes = qe::CSceneDataBuilder::Build(root);
        m_Scripts = qe::CScriptDataBuilder::Build(root);
        hx::game::RegisterMinigames();
    }

    // The level made again and its script started; use(minigame) runs with the minigame (a T*)
    // its block made, which is deleted afterwards.
    template <typename T, typename Use> void Run(Use use)
    {
        const qe::LevelRecord* record = qe::FirstLevel(m_Scenes.data(), m_Scenes.size());
        const qe::ScriptLevelRecord* script = qe::FirstScriptLevel(m_Scripts.data(), m_Scripts.size());
        if (record == nullptr || script == nullptr)
            __builtin_trap();
        m_Level.Build(*record, nullptr, nullptr);
        std::unique_ptr<qe::CMinigameBase> held;
        qe::CMinigameRegistry::Instance().SetCreateCallback(&Keep, &held);
        {
            qe::scripts::CQuestScript quest(*script, m_Level, nullptr);
            quest.Start();
            quest.Update();
            T* minigame = dynamic_cast<T*>(held.get());
            if (minigame == nullptr)
                __builtin_trap();
            use(minigame);
            held.reset();
        }
        qe::CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
    }

private:
    static void Keep(const hx::NameKey&, std::unique_ptr<qe::CMinigameBase>& minigame, void* userData)
    {
        *static_cast<std::unique_ptr<qe::CMinigameBase>*>(userData) = std::move(minigame);
    }

    std::vector<unsigned char> m_Scenes;
    std::vector<unsigned char> m_Scripts;
    // It takes a clock group that stays with the engine clock.
    qe::CLevel m_Level{nullptr};
};
} // namespace hx::fuzz
