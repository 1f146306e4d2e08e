/*
 * Loads one quest image and answers lookups in it. A load frees the old image, tries the packed
 * cache file, and builds the image from the XML when the cache is absent or fails validation. Both
 * ways end in one pointer and size, with a flag that tells Free whether the bytes are a mapped
 * view or the holder's own vector. Lookups check the image's magic before they walk its records
 * from the first, so a scene query on a script image finds nothing.
 */
#include "qe/QuestData.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/ByteReader.h"
#include "qe/Level.h"
#include "qe/LevelScript.h"
#include "qe/SceneDataBuilder.h"
#include "qe/ScriptDataBuilder.h"

#include <string>

namespace qe
{
namespace
{
constexpr const char* kSourcePath = "properties/quest.xml";
constexpr const char* kScenesCachePath = "properties/quest.bindump";
constexpr const char* kScriptsCachePath = "properties/quest_script.bindump";

using Builder = std::vector<unsigned char> (*)(const hx::core::CSettingsGroup&, std::vector<std::string>*);

// The parsed tree lives only for this call, so the builder has to return an image that stands on
// its own.
std::vector<unsigned char> BuildFromSource(Builder build)
{
    hx::core::CSettingsGroup root;
    hx::CSettings::LoadXml(root, kSourcePath);
    return build(root, nullptr);
}

// Returns a reference, so the setter assigns through it; one builder serves all holders in the
// process.
CQuestData::QuestScriptBuilder& ScriptBuilder()
{
    static CQuestData::QuestScriptBuilder builder = nullptr;
    return builder;
}
} // namespace

void CQuestData::LoadScenes()
{
    // Drops the old image first: adopting a new one overwrites the pointer, and a mapped view
    // would then never be returned.
    Free();
    std::size_t size = 0;
    const unsigned char* view = hx::CPackFileSystem::Instance().MapFile(kScenesCachePath, size);
    if (view != nullptr)
    {
        // Read before AdoptCache, which unmaps the view when it refuses it. The version is the
        // fourth byte of the file; a shorter file reports 0.
        const int version = size >= 4 ? int(view[3]) : 0;
        std::string reason;
        if (AdoptCache(view, size, &ValidateSceneImage, reason))
            return;
        hx::CLog::Instance().Write("qe", hx::kLogError, "%s refused: %s", kScenesCachePath, reason.c_str());
        hx::ShowMessageBox(
            "Error",
            "quest.bindump is corrupted or has incompatible version.Supported version %i, version "
            "in bindump %i.\n",
            kSceneImageVersion, version);
    }
    // A damaged cache falls back to the source like a missing one, so the game still has levels.
    AdoptBuilt(BuildFromSource(&CSceneDataBuilder::Build));
}

void CQuestData::LoadScripts()
{
    Free();
    std::size_t size = 0;
    const unsigned char* view = hx::CPackFileSystem::Instance().MapFile(kScriptsCachePath, size);
    if (view != nullptr)
    {
        std::string reason;
        if (AdoptCache(view, size, &ValidateScriptImage, reason))
            return;
        hx::CLog::Instance().Write("qe", hx::kLogError, "%s refused: %s", kScriptsCachePath, reason.c_str());
        hx::ShowMessage("Error", "quest_script.bindump has incompatible version.");
    }
    AdoptBuilt(BuildFromSource(&CScriptDataBuilder::Build));
}

// Ends every state the holder can be in; an empty holder returns at once, so calling it twice or
// from the destructor does nothing more.
void CQuestData::Free()
{
    if (m_Data == nullptr)
        return;
    m_Size = 0;
    // Only a mapped view goes back to the pack system. Built or copied bytes belong to m_Storage,
    // whose release follows.
    if (m_Owned == 0)
        hx::CPackFileSystem::Instance().UnmapFile(m_Data);
    m_Storage.clear();
    m_Storage.shrink_to_fit();
    m_Owned = 0;
    m_Data = nullptr;
}

bool CQuestData::AdoptCache(const unsigned char* view, std::size_t size, Validator validate,
                            std::string& reason)
{
    hx::CPackFileSystem& files = hx::CPackFileSystem::Instance();
    // Records are read in place as aligned fields; a view at an odd place inside a pack is copied.
    if (reinterpret_cast<std::uintptr_t>(view) % 4 != 0)
    {
        // The copy is made before the view is returned and is what gets validated, since the
        // validator may read the aligned fields too. A view at address 4n + 2, for example, takes
        // this path.
        std::vector<unsigned char> copy(view, view + size);
        files.UnmapFile(view);
        if (!validate(copy.data(), copy.size(), &reason))
            return false;
        AdoptBuilt(std::move(copy));
        return true;
    }
    if (!validate(view, size, &reason))
    {
        files.UnmapFile(view);
        return false;
    }
    // The view stays mapped from here on; the zero flag makes Free hand it back.
    m_Data = view;
    m_Size = static_cast<std::uint32_t>(size);
    m_Owned = 0;
    return true;
}

// Expects an empty holder. The pointer is taken after the move and points into m_Storage, so that
// vector must not change until Free.
void CQuestData::AdoptBuilt(std::vector<unsigned char> image)
{
    m_Storage = std::move(image);
    m_Data = m_Storage.data();
    m_Size = static_cast<std::uint32_t>(m_Storage.size());
    m_Owned = 1;
}

bool CQuestData::HoldsScenes() const
{
    // A short or absent image reads as 0, which is no magic.
    return hx::CByteReader(m_Data, m_Size).ReadU32() == kSceneImageMagic;
}

bool CQuestData::HoldsScripts() const
{
    return hx::CByteReader(m_Data, m_Size).ReadU32() == kScriptImageMagic;
}

// Walks the whole image on each call, so a caller that loops over levels should keep the result.
unsigned CQuestData::GetLevelCount() const
{
    unsigned count = 0;
    if (HoldsScenes())
        for (const LevelRecord* level = FirstLevel(m_Data, m_Size); level != nullptr;
             level = NextLevel(m_Data, m_Size, level))
            ++count;
    else if (HoldsScripts())
        for (const ScriptLevelRecord* level = FirstScriptLevel(m_Data, m_Size); level != nullptr;
             level = NextScriptLevel(m_Data, m_Size, level))
            ++count;
    return count;
}

const LevelRecord* CQuestData::GetLevelRecord(unsigned index) const
{
    if (!HoldsScenes())
        return nullptr;
    const LevelRecord* level = FirstLevel(m_Data, m_Size);
    // Past the end the walk stops on null: with two levels, index 2 steps twice and returns null.
    for (unsigned i = 0; level != nullptr && i < index; ++i)
        level = NextLevel(m_Data, m_Size, level);
    return level;
}

const LevelRecord* CQuestData::FindLevelRecord(const char* name) const
{
    if (!HoldsScenes() || name == nullptr)
        return nullptr;
    for (const LevelRecord* level = FirstLevel(m_Data, m_Size); level != nullptr;
         level = NextLevel(m_Data, m_Size, level))
        if (level->id.CompareText(name) == 0)
            return level;
    return nullptr;
}

const ScriptLevelRecord* CQuestData::FindScriptRecord(const hx::FixedString& levelId) const
{
    if (!HoldsScripts())
        return nullptr;
    for (const ScriptLevelRecord* level = FirstScriptLevel(m_Data, m_Size); level != nullptr;
         level = NextScriptLevel(m_Data, m_Size, level))
        if (level->id.Equals(levelId))
            return level;
    return nullptr;
}

// The name is looked up before anything is made, so an unknown or null name costs no level.
std::unique_ptr<CLevel> CQuestData::CreateLevel(const char* name, void* context, CSavableState* owner) const
{
    const LevelRecord* record = FindLevelRecord(name);
    if (record == nullptr)
        return nullptr;
    auto level = std::make_unique<CLevel>(owner);
    level->Build(*record, context, owner);
    return level;
}

std::unique_ptr<ILevelScript> CQuestData::CreateQuestScript(CLevel& level, void* context) const
{
    // Level and script record are joined by id alone, the level's name being compared with the
    // record's id.
    const ScriptLevelRecord* record = FindScriptRecord(level.GetName());
    if (record == nullptr || ScriptBuilder() == nullptr)
        return nullptr;
    return ScriptBuilder()(*record, level, context);
}

void CQuestData::SetQuestScriptBuilder(QuestScriptBuilder builder)
{
    ScriptBuilder() = builder;
}

// A local static, so it is made on the first call; its destructor frees the image at exit.
CQuestData& GetScriptData()
{
    static CQuestData scriptData;
    return scriptData;
}
} // namespace qe
