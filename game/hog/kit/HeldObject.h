#pragma once

#include "qe/QuestFwd.h"

namespace hx::game
{
// The scene object a player has taken: it follows the pointer, and a missed drop puts it back
// where it was taken. Holds the scene's object, owns nothing. Main thread only.
class CHeldObject
{
public:
    // Remembers where the object stands and moves it to the point.
    void Take(qe::CSceneObject* object, float x, float y);
    // Holds the object where it is, keeping the remembered origin.
    void Hold(qe::CSceneObject* object) { m_Object = object; }
    void Follow(float x, float y);
    // Back to the origin, no longer held.
    void PutBack();
    void Release() { m_Object = nullptr; }
    qe::CSceneObject* Get() const { return m_Object; }
    bool IsHolding() const { return m_Object != nullptr; }
    float GetOriginX() const { return m_OriginX; }
    float GetOriginY() const { return m_OriginY; }

private:
    qe::CSceneObject* m_Object = nullptr; // the scene's
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
};
} // namespace hx::game
