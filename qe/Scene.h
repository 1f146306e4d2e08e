#pragma once

#include "engine/misc/FixedString.h"
#include "qe/SceneObject.h"
#include "qe/SceneScript.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hx
{
class CRenderer;
class CTimerGroup;
} // namespace hx

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CLevel;
class CPlaceholderObjects;
class CStateReader;
class CStateWriter;
class CVideoObject;
struct ObjectRecord;
struct SceneRecord;
namespace scripts
{
class CSceneScript;
}

// One scene of the running level: its objects in a draw list ordered by depth (index 0 in front),
// the as-loaded copies that serve as templates, the lookups by id the rest of the game relies
// on, opening and closing with its videos, and the saved state of its objects. Main thread only.
class CScene
{
public:
    struct Size
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    struct Rect
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    using CustomCreator = std::unique_ptr<CSceneObject> (*)(CScene& scene);
    // Depths closer than this count as equal, and the guid decides.
    static constexpr float kDepthEpsilon = 1.1920929e-7f;
    static constexpr std::int32_t kOpenedOften = 2;

    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Copies the record's header and builds its objects; the first record is the front-most,
    // at depth -1. timers is the level's own clock that animated images run on.
    void Build(const SceneRecord& record, CLevel* level, const hx::CTimerGroup* timers);
    // input is the same script seen through what the scene hands it; both null detach it.
    void SetScript(scripts::CSceneScript* script, ISceneScript* input)
    {
        m_Script = script;
        m_ScriptInput = input;
    }

    // Factory. Reads the record at the cursor and moves the cursor past it. Null, with a log line,
    // for a kind it does not know or a custom type that no creator makes.
    std::unique_ptr<CSceneObject> CreateObjectFromRecord(const ObjectRecord*& cursor);
    std::unique_ptr<CAreaObject> NewAreaObject(const hx::NameKey& ctype);
    std::unique_ptr<CClipObject> NewClipObject(const hx::NameKey& ctype);
    std::unique_ptr<CGroupObject> NewGroupObject(const hx::NameKey& ctype);
    std::unique_ptr<CImageObject> NewImageObject(const hx::NameKey& ctype);
    std::unique_ptr<CVideoObject> NewVideoObject(const hx::NameKey& ctype);
    std::unique_ptr<CSceneObject> CreateCustomObject(const char* ctype);
    // The process-wide table consulted for records with a custom type; null removes the entry.
    static void RegisterCustomObject(const char* ctype, CustomCreator creator);

    void Update();
    // Back to front, leaving out hidden and disabled objects, then the script's developer overlay.
    void Draw(hx::CRenderer& renderer);
    void Open();
    // stopVideos is false when a minigame scene takes this one's place, so its videos keep playing.
    void Close(bool stopVideos);
    // A click at a point in scene coordinates with the held item's name ("" for none): the objects
    // under it, front-most first, until one's own handler or the script takes it. False without
    // a script.
    bool Click(std::int32_t x, std::int32_t y, const char* item);
    // A click on the developer overlay's markers; false without a script.
    bool OverlayClick(std::int32_t x, std::int32_t y);
    void SetOverlayEnabled(bool enabled);
    // The script's blocks; null and 0 without a script.
    const std::unique_ptr<scripts::CBlockBase>* GetBlocks() const;
    std::uint32_t GetBlockCount() const;
    // The script's hover update; false without a script.
    bool UpdateHover(std::int32_t x, std::int32_t y, const char* item);
    // The hover kind and object the last hover update found; 0 and null without a script.
    std::int32_t GetHoverTarget(CSceneObject*& object) const;
    CScene* GetHoverScene() const;
    CScene* FindNearestHintScene(const char* item, std::int32_t* distance) const;
    CSceneObject* FindHintObject(const char* item, bool searchNeighbours) const;
    // Write up to capacity scenes and return how many; 0 without a script.
    std::uint32_t GetLinkedMinigameScenes(CScene** out, std::uint32_t capacity) const;
    std::uint32_t GetLinkedLocationScenes(CScene** out, std::uint32_t capacity) const;

    // The front-most object with the id; null without a message.
    CSceneObject* FindObject(const hx::NameKey& id) const;
    // The object of the kind, or the "Error" box and the level's placeholder of that kind (null
    // only in a scene of no level).
    CAreaObject* GetArea(const hx::NameKey& id) const;
    CGroupObject* GetGroup(const hx::NameKey& id) const;
    CImageObject* GetImage(const hx::NameKey& id) const;
    CClipObject* GetClip(const hx::NameKey& id) const;
    // Without the message; on false, area is the level's placeholder area.
    bool TryGetArea(const hx::NameKey& id, CAreaObject*& area) const;
    // A copy of the as-loaded object, owned by the caller and in no scene.
    std::unique_ptr<CSceneObject> CloneObject(const hx::NameKey& id) const;
    // The depth one of the scene's own objects had when the scene was built; false for an object
    // the scene was not built with (a group's member, the level's placeholder).
    bool GetBuiltDepth(const CSceneObject& object, float& depth) const;
    // The as-loaded object (a group's member too) that a live one was cloned from; null for one
    // the scene was not built with.
    const CSceneObject* FindBuiltObject(const CSceneObject& object) const;
    // The as-loaded objects in record order, each the template of one object of the draw list.
    const std::vector<std::unique_ptr<CSceneObject>>& GetBuiltObjects() const { return m_AsLoaded; }

    const hx::NameKey& GetId() const { return m_Id; }
    std::uint64_t GetGuid() const { return m_Guid; }
    Size GetSize() const { return m_Size; }
    Rect GetWorkArea() const { return m_WorkArea; }
    bool HasFlag(std::uint32_t mask) const { return (m_Flags & mask) != 0; }
    std::int32_t GetOpenCount() const { return m_OpenCount; }
    CLevel* GetLevel() const { return m_Level; }
    scripts::CSceneScript* GetScript() const { return m_Script; }
    const std::vector<std::unique_ptr<CSceneObject>>& GetObjects() const { return m_DrawList; }
    void SetDepthSorting(bool on) { m_DepthSorting = on; }
    // The draw list put in depth order, front first, as a load leaves it.
    void SortByDepth();

    std::uint32_t GetStateSize() const;
    void SaveState(CStateWriter& writer);
    // False when the saved objects are not this scene's; the open count and the depths may have
    // changed by then.
    bool LoadState(CStateReader& reader);

    // Whether a is drawn in front of b.
    static bool IsInFront(const CSceneObject& a, const CSceneObject& b);
    // The saved size of one object, its children included.
    static std::uint32_t ObjectStateSize(const CSceneObject& object);

private:
    template <typename Fn> void ForEachVideo(Fn fn);
    CSceneObject* FindTyped(const hx::NameKey& id, int type, const char* typeName) const;
    void RebuildIndex() const;

    hx::NameKey m_Id;
    std::uint64_t m_Guid = 0;
    Size m_Size;
    Rect m_WorkArea;
    std::uint32_t m_Flags = 0;
    std::vector<std::unique_ptr<CSceneObject>> m_DrawList;
    std::vector<std::unique_ptr<CSceneObject>> m_AsLoaded;
    std::int32_t m_OpenCount = 0;
    scripts::CSceneScript* m_Script = nullptr;
    ISceneScript* m_ScriptInput = nullptr;
    CLevel* m_Level = nullptr;
    const hx::CTimerGroup* m_Timers = nullptr;
    bool m_DepthSorting = false;
    // The front-most object of each id, keyed by views of the ids the objects hold; the hover of
    // every pointer move looks up the object of each active block. Rebuilt on the first lookup
    // after the draw order changed.
    mutable std::unordered_map<std::string_view, CSceneObject*> m_Index;
    mutable bool m_IndexStale = true;
};

// The "Error" box of a typed lookup that found nothing of the kind; where is the scene or group id.
void ReportMissingObject(const hx::NameKey& id, const char* typeName, const char* where);
// The placeholders of the scene's level; null for no scene or a scene of no level.
const CPlaceholderObjects* PlaceholdersOf(const CScene* scene);
} // namespace qe
