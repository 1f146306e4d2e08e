/*
 * Moves one scene object with the pointer and keeps the place it was taken from, so PutBack relies
 * on an earlier Take.
 */
#include "game/hog/kit/HeldObject.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/SceneObject.h"

namespace hx::game
{
void CHeldObject::Take(qe::CSceneObject* object, float x, float y)
{
    // Taking null leaves the earlier origin unchanged.
    if (object != nullptr)
    {
        const FloatPoint origin = object->GetPosition();
        m_OriginX = origin.x;
        m_OriginY = origin.y;
    }
    kit::Place(object, x, y);
    m_Object = object;
}

void CHeldObject::Follow(float x, float y)
{
    kit::Place(m_Object, x, y);
}

void CHeldObject::PutBack()
{
    kit::Place(m_Object, m_OriginX, m_OriginY);
    m_Object = nullptr;
}
} // namespace hx::game
