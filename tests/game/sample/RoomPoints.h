#pragma once

// Points of the open room's objects, read from the scene the game loaded: a solver that plays a
// sample room by these follows its content wherever the room's author moves things.

#include "engine/misc/FloatRect.h"
#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/game/hog/HogListSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace hx::game::test
{
inline qe::CScene* OpenRoom()
{
    CGameWindow* window = CGameWindow::Instance();
    qe::CSceneView* view = window != nullptr ? window->GetSceneStack().GetTopView() : nullptr;
    return view != nullptr ? view->GetScene() : nullptr;
}

// The object of the open room, or null with a failure naming it.
inline qe::CSceneObject* RoomObject(const std::string& id)
{
    qe::CScene* room = OpenRoom();
    qe::CSceneObject* object = room != nullptr ? room->FindObject(NameKey(id.c_str())) : nullptr;
    if (object == nullptr)
        ADD_FAILURE() << "the open room has no object " << id;
    return object;
}

// Where a press reaches the object: the middle of an area's outline (or, for an outline that
// bends away from its middle, its point nearest the middle), anything else its position (its centre).
inline HogPoint ObjectPoint(const qe::CSceneObject* object)
{
    if (object == nullptr)
        return {0, 0};
    if (const auto* area = dynamic_cast<const qe::CAreaObject*>(object))
    {
        const qe::CAreaObject::Bounds b = area->GetBounds();
        const HogPoint middle{(b.left + b.right) / 2.0f, (b.top + b.bottom) / 2.0f};
        auto& shape = const_cast<qe::CAreaObject&>(*area);
        if (shape.HitTest(std::int32_t(middle.x), std::int32_t(middle.y)))
            return middle;
        HogPoint nearest = middle;
        float best = -1.0f;
        // A point a few pixels inside the rim, so that a press rounded to a pixel still lands in it.
        // A thin outline has no such point: any point of it then.
        for (const std::int32_t rim : {3, 0})
        {
            const auto within = [&](std::int32_t x, std::int32_t y)
            {
                return shape.HitTest(x, y) && shape.HitTest(x - rim, y) && shape.HitTest(x + rim, y) &&
                       shape.HitTest(x, y - rim) && shape.HitTest(x, y + rim);
            };
            for (float y = std::floor(b.top); y <= b.bottom; y += 2.0f)
                for (float x = std::floor(b.left); x <= b.right; x += 2.0f)
                {
                    const float d = (x - middle.x) * (x - middle.x) + (y - middle.y) * (y - middle.y);
                    if ((best < 0.0f || d < best) && within(std::int32_t(x), std::int32_t(y)))
                    {
                        best = d;
                        nearest = {x, y};
                    }
                }
            if (best >= 0.0f)
                break;
        }
        return nearest;
    }
    const FloatPoint at = object->GetPosition();
    return {at.x, at.y};
}

inline HogPoint RoomPoint(const std::string& id)
{
    return ObjectPoint(RoomObject(id));
}

// The object's box in the room {left, top, width, height}: centred on its position.
inline FloatRect RoomBox(const std::string& id)
{
    const qe::CSceneObject* object = RoomObject(id);
    if (object == nullptr)
        return {};
    const FloatPoint at = object->GetPosition();
    const FloatPoint size = object->GetSize();
    return {at.x - size.x / 2.0f, at.y - size.y / 2.0f, size.x, size.y};
}
} // namespace hx::game::test
