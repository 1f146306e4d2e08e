/*
 * Reads and writes scene objects through a null check, so a failed lookup costs a puzzle nothing.
 * Visibility is a bit in the object's state word: some calls change just that bit, others replace
 * the whole word. Rectangles are derived from the object's centre and size, and the point tests
 * work on those rectangles.
 */
#include "game/minigames/kit/ObjectOps.h"

#include "qe/SceneObject.h"

namespace hx::game::kit
{
void Show(qe::CSceneObject* object)
{
    if (object != nullptr)
    {
        // Clears the hidden bit alone, so the other bits of the state word survive.
        object->SetState(std::uint16_t(object->GetState() & ~qe::CSceneObject::kHidden));
    }
}

void Hide(qe::CSceneObject* object)
{
    if (object != nullptr)
    {
        object->SetState(std::uint16_t(object->GetState() | qe::CSceneObject::kHidden));
    }
}

bool IsHidden(const qe::CSceneObject* object)
{
    return object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) != 0;
}

void SetShownWord(qe::CSceneObject* object, bool shown)
{
    if (object != nullptr)
    {
        // Replaces the whole word, so any other bits that were set are lost, unlike Show and Hide.
        object->SetState(shown ? 1 : 2);
    }
}

void Place(qe::CSceneObject* object, float x, float y)
{
    if (object != nullptr)
    {
        object->SetPosition(x, y);
    }
}

void Park(qe::CSceneObject* object)
{
    Place(object, kOffScreen, kOffScreen);
}

FloatRect ObjectRect(const qe::CSceneObject* object)
{
    return GetScaledObjectRect(object, 1.0f);
}

FloatRect GetScaledObjectRect(const qe::CSceneObject* object, float k)
{
    if (object == nullptr)
    {
        return {};
    }
    const FloatPoint at = object->GetPosition();
    const FloatPoint size = object->GetSize();
    // An object at (100, 50) sized 40 by 20 with k 0.5 gives {90, 45, 20, 10}.
    return {at.x - size.x * k / 2.0f, at.y - size.y * k / 2.0f, size.x * k, size.y * k};
}

void SetStateWord(qe::CSceneObject* object, std::uint16_t word)
{
    if (object != nullptr)
        object->SetState(word);
}

bool Contains(const FloatRect& rect, float x, float y)
{
    // The far edges are excluded, so a point on the edge shared by two adjoining rectangles
    // belongs to one of them, and an empty rectangle contains nothing.
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

bool Contains(const FloatRect& rect, FloatPoint p)
{
    return Contains(rect, p.x, p.y);
}

bool HitTest(qe::CSceneObject* object, float x, float y)
{
    return object != nullptr && object->HitTest(std::int32_t(x), std::int32_t(y));
}
FloatPoint PositionOf(const qe::CSceneObject* object)
{
    return object != nullptr ? object->GetPosition() : FloatPoint{};
}
} // namespace hx::game::kit
