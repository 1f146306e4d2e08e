#pragma once

#include "engine/misc/FixedString.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CLevel;
class CSavableState;
class ILevelScript;

// One loaded quest image, read in place for the whole run: the scene data or the script data. The
// cache file is used when present and whole; otherwise the image is built from
// "properties/quest.xml". Records handed out stay valid until Free or the next load. Main thread.
class CQuestData
{
public:
    // Makes the quest script of a level from its record in the script data. The scripts library
    // sets it, which keeps this library below the blocks.
    using QuestScriptBuilder = std::unique_ptr<ILevelScript> (*)(const ScriptLevelRecord& record,
                                                                 CLevel& level, void* context);

    CQuestData() = default;
    ~CQuestData() { Free(); }
    CQuestData(const CQuestData&) = delete;
    CQuestData& operator=(const CQuestData&) = delete;

    // "properties/quest.bindump", else the scene image built from the XML.
    void LoadScenes();
    // "properties/quest_script.bindump", else the script image built from the XML.
    void LoadScripts();
    void Free();

    const unsigned char* GetData() const { return m_Data; }
    std::uint32_t GetSize() const { return m_Size; }
    bool IsOwned() const { return m_Owned != 0; }

    // Level records of either image, in file order; 0 when empty.
    unsigned GetLevelCount() const;
    // The scene-data level record at index, or null (past the end, empty, or a script image).
    const LevelRecord* GetLevelRecord(unsigned index) const;
    // The first scene-data level record whose id text equals name, or null.
    const LevelRecord* FindLevelRecord(const char* name) const;
    // The first script-data level record whose id equals levelId, or null.
    const ScriptLevelRecord* FindScriptRecord(const hx::FixedString& levelId) const;

    // A new level built from the first scene-data level record whose id text is name, saving
    // through owner and handing context to its scripts; null, with nothing built, when none.
    std::unique_ptr<CLevel> CreateLevel(const char* name, void* context, CSavableState* owner) const;
    // The quest script for level from this script data; null when no record has the level's id or
    // no builder is set.
    std::unique_ptr<ILevelScript> CreateQuestScript(CLevel& level, void* context) const;
    // Null removes the builder.
    static void SetQuestScriptBuilder(QuestScriptBuilder builder);

private:
    bool HoldsScenes() const;
    bool HoldsScripts() const;
    using Validator = bool (*)(const unsigned char*, std::size_t, std::string*);
    // Takes a cache view that validates (in place when aligned for its records, else as a copy);
    // false, the view returned and the first problem in reason, otherwise.
    bool AdoptCache(const unsigned char* view, std::size_t size, Validator validate, std::string& reason);
    void AdoptBuilt(std::vector<unsigned char> image);

    const unsigned char* m_Data = nullptr;
    std::uint32_t m_Size = 0;
    std::uint8_t m_Owned = 0;
    std::vector<unsigned char> m_Storage;
};

// The process-wide script-data holder, created empty on first use.
CQuestData& GetScriptData();
} // namespace qe
