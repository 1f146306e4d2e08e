/*
 * Builds a scene's objects from its record, then updates, sorts, draws, clicks, finds, saves and
 * loads them. Build keeps two sets: the objects as loaded, which stay in record order for later
 * comparison and cloning, and live clones in the draw list. The draw list owns the live objects
 * and runs from front to back, so drawing walks it backwards and clicks walk it forwards. The id
 * index holds plain pointers into that list and is rebuilt on demand after the list changes.
 * Clicks, hover, hints and overlays pass to the script input, and without one they give empty
 * answers.
 */
#include "qe/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace qe
{
namespace
{
// One table for all scenes, made on first use, so creators can be registered while other files'
// statics are still being set up.
std::map<std::string, CScene::CustomCreator>& CustomCreators()
{
    static std::map<std::string, CScene::CustomCreator> creators;
    return creators;
}

// Depths are object counts (games cut them to whole numbers); a saved one beyond this is damage.
constexpr float kMaxSavedDepth = 1.0e6f;

// A custom creator must hand back an object of the record's class, or the loader cannot read it.
template <typename T> std::unique_ptr<T> NewObject(CScene& scene, const hx::NameKey& ctype)
{
    if (ctype.Empty())
        return std::make_unique<T>(&scene);
    std::unique_ptr<CSceneObject> custom = scene.CreateCustomObject(ctype.c_str());
    // Also covers an unknown ctype. An object of the wrong class is destroyed here as the pointer
    // goes out of scope.
    if (!custom || !dynamic_cast<T*>(custom.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(custom.release()));
}

// Fills the new object from its record and passes a null through, so the caller tests for failure
// in one place.
template <typename T>
std::unique_ptr<CSceneObject> Loaded(std::unique_ptr<T> object, const ObjectRecord* record)
{
    if (object)
        object->LoadFromRecord(record);
    return object;
}
} // namespace

void ReportMissingObject(const hx::NameKey& id, const char* typeName, const char* where)
{
    hx::ShowMessageBox("Error",
                       "Can't find object or object has different type.\nId: '%s'  Type: '%s'  Scene: '%s'.",
                       id.c_str(), typeName, where);
}

CScene::CScene() = default;
CScene::~CScene() = default;

// The name is copied into the table. Registering it again replaces the creator, and a null creator
// removes it.
void CScene::RegisterCustomObject(const char* ctype, CustomCreator creator)
{
    if (creator)
        CustomCreators()[ctype] = creator;
    else
        CustomCreators().erase(ctype);
}

// Null when the name is not registered; a creator may itself return null, so callers check the
// result either way.
std::unique_ptr<CSceneObject> CScene::CreateCustomObject(const char* ctype)
{
    const auto it = CustomCreators().find(ctype);
    return it == CustomCreators().end() ? nullptr : it->second(*this);
}

std::unique_ptr<CAreaObject> CScene::NewAreaObject(const hx::NameKey& ctype)
{
    return NewObject<CAreaObject>(*this, ctype);
}

std::unique_ptr<CClipObject> CScene::NewClipObject(const hx::NameKey& ctype)
{
    return NewObject<CClipObject>(*this, ctype);
}

std::unique_ptr<CGroupObject> CScene::NewGroupObject(const hx::NameKey& ctype)
{
    return NewObject<CGroupObject>(*this, ctype);
}

std::unique_ptr<CImageObject> CScene::NewImageObject(const hx::NameKey& ctype)
{
    std::unique_ptr<CImageObject> image = NewObject<CImageObject>(*this, ctype);
    // Custom images get the timers as well, and before their record is loaded.
    if (image)
        image->SetTimerGroup(m_Timers);
    return image;
}

std::unique_ptr<CVideoObject> CScene::NewVideoObject(const hx::NameKey& ctype)
{
    return NewObject<CVideoObject>(*this, ctype);
}

// Makes one object from the record at cursor and moves cursor to the record after it. Null means
// the object is left out, with the reason logged.
std::unique_ptr<CSceneObject> CScene::CreateObjectFromRecord(const ObjectRecord*& cursor)
{
    const ObjectRecord* record = cursor;
    // Moved before anything can fail, so a caller going through the records can carry on after a
    // bad one.
    cursor = reinterpret_cast<const ObjectRecord*>(record->Bytes() + record->RecordSize());
    std::unique_ptr<CSceneObject> object;
    switch (ObjectKind(record->kind))
    {
    case ObjectKind::Group:
        object = Loaded(NewGroupObject(record->ctype), record);
        break;
    case ObjectKind::Area:
        object = Loaded(NewAreaObject(record->ctype), record);
        break;
    case ObjectKind::Image:
        object = Loaded(NewImageObject(record->ctype), record);
        break;
    case ObjectKind::Clip:
        object = Loaded(NewClipObject(record->ctype), record);
        break;
    case ObjectKind::Video:
        object = Loaded(NewVideoObject(record->ctype), record);
        break;
    default:
        hx::CLog::Instance().Write("scene", hx::kLogError,
                                   "scene '%s': object '%s' has the unknown kind %u; left out", m_Id.c_str(),
                                   record->id.c_str(), record->kind);
        return nullptr;
    }
    // Plain objects come from make_unique and are never null, so only a custom type can end here.
    if (!object)
        hx::CLog::Instance().Write("scene", hx::kLogError,
                                   "scene '%s': no object of custom type '%s' for '%s'; left out",
                                   m_Id.c_str(), record->ctype.c_str(), record->id.c_str());
    return object;
}

void CScene::Build(const SceneRecord& record, CLevel* level, const hx::CTimerGroup* timers)
{
    m_Level = level;
    // Must be set before the loop below, because NewImageObject hands it to each image it makes.
    m_Timers = timers;
    m_Id = record.id;
    m_Guid = record.guid.Value();
    m_Flags = record.flags;
    m_Size = {record.width, record.height};
    m_WorkArea = {record.workAreaX, record.workAreaY, record.workAreaWidth, record.workAreaHeight};
    m_DrawList.clear();
    m_AsLoaded.clear();
    // The index may still point at objects of the list just cleared, so no lookup may use it
    // before a rebuild.
    m_IndexStale = true;
    const ObjectRecord* cursor = record.objectCount ? record.FirstObject() : nullptr;
    for (std::uint32_t i = 0; i < record.objectCount && cursor; ++i)
    {
        // Taken before the call, which moves the cursor by itself; a null from NextObject then
        // ends the loop.
        const ObjectRecord* next = record.NextObject(cursor);
        std::unique_ptr<CSceneObject> object = CreateObjectFromRecord(cursor);
        cursor = next;
        if (!object)
            continue;
        std::unique_ptr<CSceneObject> live = object->Clone();
        // The first object gets -1, the next -2 and so on, so record order is front to back. The
        // list's own size is counted, so a record left out makes no gap.
        live->SetDepth(-float(m_DrawList.size() + 1));
        m_AsLoaded.push_back(std::move(object));
        m_DrawList.push_back(std::move(live));
    }
}

// Finds the depth Build gave an object, however it has been sorted since. Only top-level objects
// are known here: a group's child gives false and leaves depth as it was.
bool CScene::GetBuiltDepth(const CSceneObject& object, float& depth) const
{
    // The live objects are clones of the as-loaded ones and share their records.
    if (object.GetRecord() == nullptr)
        return false;
    for (std::size_t i = 0; i < m_AsLoaded.size(); ++i)
    {
        if (m_AsLoaded[i]->GetRecord() == object.GetRecord())
        {
            // Both lists grew together in Build, so place i here had depth -(i + 1) there: the
            // third object gives -3.
            depth = -float(i + 1);
            return true;
        }
    }
    return false;
}

namespace
{
// Searches the object itself and then its children, through groups at any depth. Records are
// compared by address, so two objects with the same id are still told apart.
const CSceneObject* FindBuiltByRecord(const CSceneObject& built, const ObjectRecord* record)
{
    if (built.GetRecord() == record)
        return &built;
    if (built.GetType() == CSceneObject::kTypeGroup)
        for (const auto& child : static_cast<const CGroupObject&>(built).GetChildren())
            if (const CSceneObject* found = FindBuiltByRecord(*child, record))
                return found;
    return nullptr;
}
} // namespace

const CSceneObject* CScene::FindBuiltObject(const CSceneObject& object) const
{
    // Without this check an object with no record would match any built object that has none
    // either.
    if (object.GetRecord() == nullptr)
        return nullptr;
    for (const auto& built : m_AsLoaded)
        if (const CSceneObject* found = FindBuiltByRecord(*built, object.GetRecord()))
            return found;
    return nullptr;
}

// Greater depth is nearer the viewer. Depths closer than the epsilon count as equal and the guid
// decides, so objects at one depth keep a fixed order from frame to frame.
bool CScene::IsInFront(const CSceneObject& a, const CSceneObject& b)
{
    if (std::fabs(a.GetDepth() - b.GetDepth()) >= kDepthEpsilon)
        return a.GetDepth() > b.GetDepth();
    // Compared as signed numbers: a guid with its top bit set is negative and lies behind guid 1.
    // Equal guids put neither in front.
    return std::int64_t(a.GetGuid()) > std::int64_t(b.GetGuid());
}

// Insertion, applying the rule pair by pair: "equal within epsilon" is not transitive, which a
// library sort would be entitled to misbehave on. Lists are short and nearly sorted.
void CScene::SortByDepth()
{
    // Everything before i is already in order; object i moves forward until it meets one it is not
    // in front of.
    for (std::size_t i = 1; i < m_DrawList.size(); ++i)
    {
        std::size_t j = i;
        while (j > 0 && IsInFront(*m_DrawList[j], *m_DrawList[j - 1]))
        {
            std::swap(m_DrawList[j], m_DrawList[j - 1]);
            // The index keeps the front-most object of each id, so a swap can change which of two
            // namesakes it should hold.
            m_IndexStale = true;
            --j;
        }
    }
}

// The list is walked in place, so an object's update must not add or remove scene objects. Sorting
// waits until all have moved, so the next draw sees the new depths.
void CScene::Update()
{
    for (const auto& object : m_DrawList)
        object->Update();
    if (m_DepthSorting)
        SortByDepth();
}

void CScene::Draw(hx::CRenderer& renderer)
{
    // Back to front, so nearer objects paint over farther ones. Inactive is not tested, so an
    // inactive object is still drawn.
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it)
        if (((*it)->GetState() & (CSceneObject::kHidden | CSceneObject::kDisabled)) == 0)
            (*it)->Render(renderer);
    // Comes last, which puts the script's overlay on top of every object.
    if (m_ScriptInput)
        m_ScriptInput->DrawOverlay(renderer);
}

// The scene's own videos and those of its groups, one level down.
template <typename Fn> void CScene::ForEachVideo(Fn fn)
{
    for (const auto& object : m_DrawList)
    {
        if (object->GetType() == CSceneObject::kTypeVideo)
            fn(static_cast<CVideoObject&>(*object));
        else if (object->GetType() == CSceneObject::kTypeGroup)
            for (const auto& child : static_cast<CGroupObject&>(*object).GetChildren())
                if (child->GetType() == CSceneObject::kTypeVideo)
                    fn(static_cast<CVideoObject&>(*child));
    }
}

void CScene::Open()
{
    // Stops counting at kOpenedOften, so a scene opened again and again cannot overflow the
    // counter.
    if (m_OpenCount < kOpenedOften)
        ++m_OpenCount;
    // Videos resume before the script hears of the opening, so its handler finds them already
    // resumed.
    ForEachVideo([](CVideoObject& video) { video.ResumeOnOpen(); });
    if (m_ScriptInput)
        m_ScriptInput->OnSceneEvent(true);
}

// With stopVideos false the videos are left as they are, but the script is told of the closing all
// the same.
void CScene::Close(bool stopVideos)
{
    if (stopVideos)
        ForEachVideo([](CVideoObject& video) { video.CloseForScene(); });
    if (m_ScriptInput)
        m_ScriptInput->OnSceneEvent(false);
}

// Offers the click to each object under the point, front to back, until one takes it. Without
// script input nothing is clickable, not even objects with a handler of their own.
bool CScene::Click(std::int32_t x, std::int32_t y, const char* item)
{
    if (m_ScriptInput == nullptr)
        return false;
    if (item == nullptr)
        item = "";
    constexpr std::uint16_t kInert =
        CSceneObject::kInactive | CSceneObject::kHidden | CSceneObject::kDisabled;
    // Hidden and disabled objects are still hit, so the script decides by its own rules; an
    // object that declines lets the one behind it have the click.
    for (std::size_t i = 0; i < m_DrawList.size(); ++i)
    {
        CSceneObject& object = *m_DrawList[i];
        if (!object.HitTest(x, y))
            continue;
        // The object's own handler comes first and only while it is active, visible and enabled.
        // If it declines, the same object is passed to the script, so it must still exist then.
        if ((object.GetState() & kInert) == 0 && object.OnClick(x, y))
            return true;
        if (m_ScriptInput->OnClick(&object, item))
            return true;
    }
    return false;
}

bool CScene::OverlayClick(std::int32_t x, std::int32_t y)
{
    return m_ScriptInput != nullptr && m_ScriptInput->OverlayClick(x, y);
}

void CScene::SetOverlayEnabled(bool enabled)
{
    if (m_ScriptInput)
        m_ScriptInput->SetOverlayEnabled(enabled);
}

const std::unique_ptr<scripts::CBlockBase>* CScene::GetBlocks() const
{
    return m_ScriptInput ? m_ScriptInput->GetBlocks() : nullptr;
}

std::uint32_t CScene::GetBlockCount() const
{
    return m_ScriptInput ? m_ScriptInput->GetBlockCount() : 0;
}

bool CScene::UpdateHover(std::int32_t x, std::int32_t y, const char* item)
{
    return m_ScriptInput != nullptr && m_ScriptInput->UpdateHover(x, y, item ? item : "");
}

std::int32_t CScene::GetHoverTarget(CSceneObject*& object) const
{
    // Cleared first, so the caller never reads an old pointer when there is no script input to
    // fill it.
    object = nullptr;
    return m_ScriptInput ? m_ScriptInput->GetHoverTarget(object) : 0;
}

CScene* CScene::GetHoverScene() const
{
    return m_ScriptInput ? m_ScriptInput->GetHoverScene() : nullptr;
}

CScene* CScene::FindNearestHintScene(const char* item, std::int32_t* distance) const
{
    if (m_ScriptInput)
        return m_ScriptInput->FindNearestHintScene(item ? item : "", distance);
    // The largest 32-bit value stands for no distance, so a caller looking for the smallest never
    // picks this scene.
    if (distance)
        *distance = 2147483647;
    return nullptr;
}

CSceneObject* CScene::FindHintObject(const char* item, bool searchNeighbours) const
{
    return m_ScriptInput ? m_ScriptInput->FindHintObject(item ? item : "", searchNeighbours) : nullptr;
}

// Shares one query with the location version below; the last argument alone selects which links
// are listed.
std::uint32_t CScene::GetLinkedMinigameScenes(CScene** out, std::uint32_t capacity) const
{
    return m_ScriptInput ? m_ScriptInput->GetLinkedScenes(out, capacity, true) : 0;
}

std::uint32_t CScene::GetLinkedLocationScenes(CScene** out, std::uint32_t capacity) const
{
    return m_ScriptInput ? m_ScriptInput->GetLinkedScenes(out, capacity, false) : 0;
}

// Const because lookups trigger it. It covers the draw list only, so children of groups cannot be
// found by id through the scene.
void CScene::RebuildIndex() const
{
    m_Index.clear();
    m_Index.reserve(m_DrawList.size());
    // The first of an id in draw order stays: the front-most one, as a walk of the list finds it.
    for (const auto& object : m_DrawList)
        m_Index.emplace(object->GetId().View(), object.get());
    m_IndexStale = false;
}

CSceneObject* CScene::FindObject(const hx::NameKey& id) const
{
    // Rebuilding waits for the next lookup, so many swaps in one sort cost a single rebuild. Code
    // that changes the draw list has to set the flag.
    if (m_IndexStale)
        RebuildIndex();
    const auto found = m_Index.find(id.View());
    return found != m_Index.end() ? found->second : nullptr;
}

// An object of another type counts as missing. Both cases show a message box, so this is for ids
// that must exist; TryGetArea is the quiet way to ask.
CSceneObject* CScene::FindTyped(const hx::NameKey& id, int type, const char* typeName) const
{
    CSceneObject* object = FindObject(id);
    if (object && object->GetType() == type)
        return object;
    ReportMissingObject(id, typeName, m_Id.c_str());
    return nullptr;
}

// Null when the scene has no level, in which case the typed getters can return null after all.
const CPlaceholderObjects* PlaceholdersOf(const CScene* scene)
{
    return scene && scene->GetLevel() ? &scene->GetLevel()->GetPlaceholders() : nullptr;
}

// On a miss returns the level's placeholder after the message. It is one shared object, so what a
// caller sets on it is seen by the next failed lookup; the other typed getters work the same way.
CAreaObject* CScene::GetArea(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, CSceneObject::kTypeArea, "Area"))
        return static_cast<CAreaObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(this);
    return placeholders ? placeholders->GetArea() : nullptr;
}

CGroupObject* CScene::GetGroup(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, CSceneObject::kTypeGroup, "Group"))
        return static_cast<CGroupObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(this);
    return placeholders ? placeholders->GetGroup() : nullptr;
}

CImageObject* CScene::GetImage(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, CSceneObject::kTypeImage, "Image"))
        return static_cast<CImageObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(this);
    return placeholders ? placeholders->GetImage() : nullptr;
}

CClipObject* CScene::GetClip(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, CSceneObject::kTypeClip, "Clip"))
        return static_cast<CClipObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(this);
    return placeholders ? placeholders->GetClip() : nullptr;
}

// Asks without a message box. On false, area may still hold the placeholder, so test the return
// value and not the pointer.
bool CScene::TryGetArea(const hx::NameKey& id, CAreaObject*& area) const
{
    CSceneObject* object = FindObject(id);
    if (object && object->GetType() == CSceneObject::kTypeArea)
    {
        area = static_cast<CAreaObject*>(object);
        return true;
    }
    const CPlaceholderObjects* placeholders = PlaceholdersOf(this);
    area = placeholders ? placeholders->GetArea() : nullptr;
    return false;
}

// Copies the as-loaded object and not the live one, so changes made during play are not carried
// over. The copy belongs to the caller and is not in the draw list.
std::unique_ptr<CSceneObject> CScene::CloneObject(const hx::NameKey& id) const
{
    for (const auto& object : m_AsLoaded)
        if (object->GetId().Equals(id))
            return object->Clone();
    return nullptr;
}

std::uint32_t CScene::ObjectStateSize(const CSceneObject& object)
{
    if (object.GetType() != CSceneObject::kTypeGroup)
        return CSceneObject::kBaseStateSize;
    // A group adds 4 bytes of its own and then its children's states: one with two plain children
    // takes three base sizes plus 4.
    std::uint32_t size = CSceneObject::kBaseStateSize + 4;
    for (const auto& child : static_cast<const CGroupObject&>(object).GetChildren())
        size += ObjectStateSize(*child);
    return size;
}

// Has to follow the layout SaveState writes; a field added there must be counted here.
std::uint32_t CScene::GetStateSize() const
{
    // The object count and the open count, 4 bytes each.
    std::uint32_t size = 8;
    // Each object has a guid of 8 bytes and a depth of 4 in the table, then its own state: a scene
    // with one image takes 8 + 12 + the base size.
    for (const auto& object : m_DrawList)
        size += 12 + ObjectStateSize(*object);
    return size;
}

void CScene::SaveState(CStateWriter& writer)
{
    // LoadState sorts by the saved depths before it reads the object states, so the list should be
    // in that order when they are written.
    if (m_DepthSorting)
        SortByDepth();
    writer.WriteInt(std::int32_t(m_DrawList.size()));
    writer.WriteInt(m_OpenCount);
    // All guids and depths go before the first object state, since the loader needs the full table
    // to restore the order.
    for (const auto& object : m_DrawList)
    {
        writer.WriteInt64(object->GetGuid());
        writer.WriteFloat(object->GetDepth());
    }
    for (const auto& object : m_DrawList)
        object->SaveState(writer);
}

// Reads in the order SaveState wrote. A false return undoes nothing: the open count, depths and
// some objects may already hold loaded values.
bool CScene::LoadState(CStateReader& reader)
{
    const std::int32_t count = reader.ReadInt();
    const std::int32_t openCount = reader.ReadInt();
    if (reader.HasFailed())
        return false;
    m_OpenCount = openCount;
    // The states follow one another without guids of their own, so with a different number of
    // objects they could not be matched. A negative count is refused here too.
    if (count != std::int32_t(m_DrawList.size()))
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "scene '%s': %d saved objects for its %zu",
                                   m_Id.c_str(), count, m_DrawList.size());
        return false;
    }
    // Keyed by guid, because the live list may be in another order than the saved one. If a guid
    // repeats, its first depth stays.
    std::unordered_map<std::uint64_t, float> depths;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::uint64_t guid = reader.ReadInt64();
        const float depth = reader.ReadFloat();
        // The comparison is also false for NaN, so that becomes 0 as well as, say, a depth of
        // 2000000; either would upset the sorting.
        depths.emplace(guid, std::fabs(depth) <= kMaxSavedDepth ? depth : 0.0f);
    }
    // Checked once after the loop, before any object's depth is changed.
    if (reader.HasFailed())
        return false;
    for (const auto& object : m_DrawList)
    {
        const auto it = depths.find(object->GetGuid());
        // An object the save does not name gets 0, above the depths Build gives, which start at
        // -1.
        object->SetDepth(it == depths.end() ? 0.0f : it->second);
    }
    // Runs even when depth sorting is off, because it brings back the order in which the states
    // below were saved.
    SortByDepth();
    // Each object must read exactly what it wrote, or the next one starts at the wrong place; the
    // first failure ends the load.
    for (const auto& object : m_DrawList)
        if (!object->LoadState(reader))
            return false;
    return true;
}
} // namespace qe
