#include "game/minigames/kit/FreshBinding.h"

#include "qe/GroupObject.h"
#include "qe/ObjectLooks.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"

namespace hx::game::kit
{
namespace
{
// The open binding's set of objects restored so far; null while none is open. Each object is
// restored once per binding: a puzzle that looks an object up again after laying it out keeps
// its own look.
std::unordered_set<const qe::CSceneObject*>* s_Restored = nullptr;
bool* s_MovedDepths = nullptr;

void RestoreTree(qe::CSceneObject& object)
{
    if (!s_Restored->insert(&object).second)
    {
        return;
    }
    // The level's placeholder has no record: it is nobody's to reset.
    if (const qe::ObjectRecord* record = object.GetRecord())
    {
        object.SetState(std::uint16_t(record->flags));
        // A save keeps where play moved an object; a puzzle that starts afresh starts from the
        // scene's own layout.
        qe::CObjectLooks::GiveBuiltLook(object);
    }
    if (object.GetType() == qe::CSceneObject::kTypeGroup)
    {
        for (const auto& child : static_cast<qe::CGroupObject&>(object).GetChildren())
        {
            RestoreTree(*child);
        }
    }
}
} // namespace

CFreshBinding::CFreshBinding()
{
    if (s_Restored == nullptr)
    {
        m_Restored = std::make_unique<std::unordered_set<const qe::CSceneObject*>>();
        s_Restored = m_Restored.get();
        s_MovedDepths = &m_MovedDepths;
    }
}

CFreshBinding::~CFreshBinding()
{
    if (m_Restored != nullptr)
    {
        s_Restored = nullptr;
        s_MovedDepths = nullptr;
    }
}

void CFreshBinding::Restore(const qe::CScene* scene, qe::CSceneObject* object)
{
    if (s_Restored == nullptr || object == nullptr || s_Restored->contains(object))
    {
        return;
    }
    // Its depth too: a piece the puzzle brought to the front would otherwise start there.
    float depth = 0.0f;
    if (scene != nullptr && scene->GetBuiltDepth(*object, depth) && depth != object->GetDepth())
    {
        object->SetDepth(depth);
        *s_MovedDepths = true;
    }
    RestoreTree(*object);
}
} // namespace hx::game::kit
