#include "game/interface/ActiveObject.h"

#include "qe/Level.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstring>

namespace hx::game
{
namespace
{
// Saves must be the same bytes for the same game: nothing after the terminator may be left over
// from whatever memory the key was built in.
NameKey SavedKey(std::string_view text)
{
    NameKey key;
    std::memset(key.TextBytes(), 0, NameKey::kCapacity);
    key.Set(text);
    return key;
}
} // namespace

void CActiveObject::Take(qe::CSceneObject* object, qe::CSceneObject* form, bool hide)
{
    Release();
    if (object == nullptr || form == nullptr)
    {
        return;
    }
    if (hide)
    {
        object->SetState(object->GetState() | qe::CSceneObject::kHidden);
    }
    m_HidInScene = hide;
    m_Form = form;
    if (form->GetType() == qe::CSceneObject::kTypeImage || form->GetType() == qe::CSceneObject::kTypeClip)
    {
        m_Object = object;
    }
}

qe::CSceneObject* CActiveObject::Release()
{
    qe::CSceneObject* held = m_Object;
    if (held != nullptr && m_HidInScene)
    {
        held->SetState(held->GetState() & ~std::uint16_t(qe::CSceneObject::kHidden));
    }
    m_Object = nullptr;
    m_Form = nullptr;
    m_HidInScene = false;
    return held;
}

bool CActiveObject::RemoveIfHeld(const qe::CSceneObject* object)
{
    if (m_Object == nullptr || object == nullptr || !m_Object->GetPath().Equals(object->GetPath()))
    {
        return false;
    }
    m_Object = nullptr;
    m_Form = nullptr;
    m_HidInScene = false;
    return true;
}

NameKey CActiveObject::GetName() const
{
    return m_Object != nullptr ? m_Object->GetPath() : NameKey();
}

void CActiveObject::SaveState(qe::CStateWriter& writer) const
{
    const bool kept = m_Object != nullptr && m_HidInScene;
    writer.WriteString(SavedKey(kept ? m_Object->GetPath().View() : std::string_view()));
    writer.WriteString(SavedKey(kept && m_Form != nullptr ? m_Form->GetPath().View() : std::string_view()));
}

bool CActiveObject::LoadState(qe::CStateReader& reader, qe::CLevel& level)
{
    const NameKey objectPath(reader.ReadString()->View());
    const NameKey formPath(reader.ReadString()->View());
    if (reader.HasFailed())
    {
        return false;
    }
    if (objectPath.Empty())
    {
        return true;
    }
    qe::CSceneObject* object = level.FindObjectByPath(objectPath);
    if (object == nullptr)
    {
        return false;
    }
    qe::CSceneObject* form = formPath.Empty() ? nullptr : level.FindObjectByPath(formPath);
    Take(object, form != nullptr ? form : object, true);
    Release();
    return true;
}
} // namespace hx::game
