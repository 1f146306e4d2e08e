/*
 * Treats several scene objects as one by handing calls on to the children it owns. LoadFromRecord
 * or the copy constructor fills m_Children, and its order matters from then on: the first child
 * answers the getters, is asked first for clicks and is drawn last, on top. Saving and loading
 * walk the same order, so a saved state fits only a group built with matching children. Typed
 * lookups fall back on the level's placeholders.
 */
#include "qe/GroupObject.h"

#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/PlaceholderObjects.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace qe
{

CGroupObject::~CGroupObject() = default;

// Children are cloned because each has a single owner; changing the copy's children leaves the
// originals alone.
CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    m_Children.reserve(other.m_Children.size());
    for (const auto& child : other.m_Children)
        m_Children.push_back(child->Clone());
}

std::unique_ptr<CSceneObject> CGroupObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CGroupObject(*this));
}

void CGroupObject::LoadFromRecord(const ObjectRecord* record)
{
    SetRecord(record);
    // Cleared before the early return, so a reload replaces the old children, and a null record or
    // a missing scene leaves the group empty.
    m_Children.clear();
    if (!record || !GetScene())
        return;
    const GroupPayload& payload = record->GetPayload<GroupPayload>();
    m_Children.reserve(payload.childCount);
    const ObjectRecord* cursor = payload.childCount ? payload.FirstChild() : nullptr;
    for (std::uint32_t i = 0; i < payload.childCount && cursor; ++i)
    {
        const ObjectRecord* next = payload.NextChild(cursor);
        // Refused records leave no gap: with 3 records and one refused, GetCount gives 2.
        if (std::unique_ptr<CSceneObject> child = GetScene()->CreateObjectFromRecord(cursor))
            m_Children.push_back(std::move(child));
        cursor = next;
    }
}

CSceneObject* CGroupObject::FindChild(const hx::NameKey& id) const
{
    for (const auto& child : m_Children)
        if (child->GetId().Equals(id))
            return child.get();
    return nullptr;
}

// Looks only at the first child with the id: if that one is of another type the lookup fails, even
// when a later child shares the id. The type check is what makes the static_casts in the callers
// valid.
CSceneObject* CGroupObject::FindTyped(const hx::NameKey& id, int type, const char* typeName) const
{
    CSceneObject* child = FindChild(id);
    if (child && child->GetType() == type)
        return child;
    ReportMissingObject(id, typeName, GetId().c_str());
    return nullptr;
}

CAreaObject* CGroupObject::GetArea(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, kTypeArea, "Area"))
        return static_cast<CAreaObject*>(found);
    // Without placeholders the result is null, so callers cannot count on getting an object.
    const CPlaceholderObjects* placeholders = PlaceholdersOf(GetScene());
    return placeholders ? placeholders->GetArea() : nullptr;
}

CClipObject* CGroupObject::GetClip(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, kTypeClip, "Clip"))
        return static_cast<CClipObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(GetScene());
    return placeholders ? placeholders->GetClip() : nullptr;
}

CImageObject* CGroupObject::GetImage(const hx::NameKey& id) const
{
    if (CSceneObject* found = FindTyped(id, kTypeImage, "Image"))
        return static_cast<CImageObject*>(found);
    const CPlaceholderObjects* placeholders = PlaceholdersOf(GetScene());
    return placeholders ? placeholders->GetImage() : nullptr;
}

void CGroupObject::Update()
{
    for (const auto& child : m_Children)
        child->Update();
}

bool CGroupObject::HitTest(std::int32_t x, std::int32_t y)
{
    for (const auto& child : m_Children)
    {
        // Inactive children take no clicks, although Draw still shows them.
        if (child->GetState() & (kInactive | kHidden | kDisabled))
            continue;
        if (child->HitTest(x, y))
            return true;
    }
    return false;
}

// Each child gets the same absolute position, not a shift by the same amount. Areas ignore the
// call and stay where they are.
void CGroupObject::SetPosition(float x, float y)
{
    for (const auto& child : m_Children)
        child->SetPosition(x, y);
}

void CGroupObject::SetSize(float width, float height)
{
    for (const auto& child : m_Children)
        child->SetSize(width, height);
}

void CGroupObject::SetAngle(float radians)
{
    for (const auto& child : m_Children)
        child->SetAngle(radians);
}

hx::FloatPoint CGroupObject::GetPosition() const
{
    return m_Children.empty() ? hx::FloatPoint{0.0f, 0.0f} : m_Children.front()->GetPosition();
}

hx::FloatPoint CGroupObject::GetSize() const
{
    return m_Children.empty() ? hx::FloatPoint{0.0f, 0.0f} : m_Children.front()->GetSize();
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SaveState(CStateWriter& writer) const
{
    CSceneObject::SaveState(writer);
    // The count goes ahead of the children so that LoadState can refuse a mismatch before it reads
    // any of them.
    writer.WriteInt(std::int32_t(m_Children.size()));
    for (const auto& child : m_Children)
        child->SaveState(writer);
}

bool CGroupObject::LoadState(CStateReader& reader)
{
    if (!CSceneObject::LoadState(reader))
        return false;
    const std::int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count != std::int32_t(m_Children.size()))
        return false;
    // Stops at the first failure; the children before it have already taken their saved state.
    for (const auto& child : m_Children)
        if (!child->LoadState(reader))
            return false;
    return true;
}

void CGroupObject::Draw(hx::CRenderer& renderer)
{
    // The reverse walk paints the first child over the others, which agrees with HitTest asking it
    // first.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        if (((*it)->GetState() & (kHidden | kDisabled)) == 0)
            (*it)->Render(renderer);
}
} // namespace qe
