#pragma once

#include "engine/misc/FixedString.h"
#include "qe/PlaceholderObjects.h"

#include <cstdint>
#include <memory>

namespace hx
{
class CTimerGroup;
}

namespace qe
{
class CSavableState;
class CScene;
class CSceneObject;
class CStateWriter;
class ILevelScript;
struct LevelRecord;

// The running level: every scene of one level of the quest with their objects, the level's quest
// script, the placeholders that failed typed lookups hand out and a clock group of its own that
// the objects' animations run on. Built once from its record in the scene data, ticked every frame
// by its owner and saved and restored as one section of the save file. Main thread only.
class CLevel
{
public:
    // Empty until Build; the clock group is created here and stays with the engine clock.
    explicit CLevel(CSavableState* owner);
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Builds the scenes from the record (which must stay valid for the level's life), the quest
    // script from the process-wide script data, and the placeholders. context is handed on to the
    // script's blocks and commands and is never used here.
    void Build(const LevelRecord& record, void* context, CSavableState* owner);

    // The quest script's tick; nothing without a script.
    void Update();
    // Switches the developer overlay of every scene.
    void SetOverlayEnabled(bool enabled);
    // The refresh of every block after a saved state was loaded.
    void StartScript();
    bool IsScriptBusy() const;
    // Asks the owner for a save capture; false when it refuses or there is none.
    bool RequestSave();

    const hx::NameKey& GetName() const { return m_Id; }
    // The first scene with that id or guid; null, with no message, when none.
    CScene* FindScene(const hx::NameKey& id) const;
    CScene* FindSceneByGuid(std::uint64_t guid) const;
    // "scene id/object id": the text before the first "/" names the scene, the rest the object.
    // Null, with no message, without a "/" or when either is missing.
    CSceneObject* FindObjectByPath(const hx::NameKey& path) const;
    // The scenes in record order, the order their scripts run in; null past the count.
    std::int32_t GetSceneCount() const { return m_SceneCount; }
    CScene* GetScene(std::int32_t index) const;
    // The first scene flagged as the start scene; null when none.
    CScene* GetStartScene() const;
    const CPlaceholderObjects& GetPlaceholders() const { return m_Placeholders; }
    const hx::CTimerGroup* GetTimerGroup() const { return m_Timers; }
    // Null when the script data holds no script for this level.
    ILevelScript* GetQuestScript() const { return m_Script.get(); }

    // The bytes SaveState writes, fixed when the level is built.
    std::uint32_t GetStateSize() const { return m_StateSize; }
    void SaveState(CStateWriter& writer);
    // False on the first scene count, guid or state that is not this level's; the level may then
    // be partly restored and is to be discarded.
    bool LoadState(const void* data, std::uint32_t size);

private:
    std::unique_ptr<CScene[]> m_Scenes;
    std::int32_t m_SceneCount = 0;
    hx::NameKey m_Id;
    std::unique_ptr<ILevelScript> m_Script;
    CSavableState* m_Owner;
    std::uint32_t m_StateSize = 0;
    CPlaceholderObjects m_Placeholders;
    hx::CTimerGroup* m_Timers;
};
} // namespace qe
