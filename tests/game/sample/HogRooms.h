#pragma once

// What the hidden-object rooms' tests share: points found on the scene's own objects (so a room's
// layout can change without its test), and the end popup a solved room shows.

#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <string>
#include <vector>

namespace hx::game::test
{
class HogRoomGame : public SampleGame
{
public:
    // A point where the object takes the pointer: the middle of its hits on a 4-pixel grid, or the
    // first hit when the middle misses.
    static HogPoint PointOn(qe::CSceneObject* object)
    {
        EXPECT_NE(object, nullptr);
        std::vector<HogPoint> hits;
        for (std::int32_t y = 2; object != nullptr && y < 800; y += 4)
            for (std::int32_t x = 2; x < 1280; x += 4)
                if (object->HitTest(x, y))
                    hits.push_back({float(x), float(y)});
        EXPECT_FALSE(hits.empty()) << "nothing of " << object->GetId().View() << " takes the pointer";
        if (hits.empty())
            return {0, 0};
        HogPoint middle{0, 0};
        for (const HogPoint& hit : hits)
            middle = {middle.x + hit.x / float(hits.size()), middle.y + hit.y / float(hits.size())};
        return object->HitTest(std::int32_t(middle.x), std::int32_t(middle.y)) ? middle : hits.front();
    }
    // A child of a top group of the top scene; the same id may stand in two groups.
    qe::CSceneObject* Child(const char* group, const char* id) const
    {
        qe::CGroupObject* parent = Top() != nullptr ? Top()->GetGroup(NameKey(group)) : nullptr;
        EXPECT_NE(parent, nullptr) << group;
        qe::CSceneObject* child = parent != nullptr ? parent->FindChild(NameKey(id)) : nullptr;
        EXPECT_NE(child, nullptr) << group << "/" << id;
        return child;
    }
    HogPoint PointOn(const char* group, const char* id) const { return PointOn(Child(group, id)); }
    // The middle of an object's box, for a thing not drawn yet (a place, a picture shown later).
    HogPoint MiddleOf(const char* group, const char* id) const
    {
        qe::CSceneObject* child = Child(group, id);
        if (child == nullptr)
            return {0, 0};
        const FloatPoint at = child->GetPosition();
        return {at.x, at.y};
    }
    // A solved scene's end popup: drawn in the middle of the screen, its button leaves to the hall.
    void LeaveByTheEndPopup(const char* hall)
    {
        const std::string room = TopScene();
        ASSERT_TRUE(StepUntil([&] { return !Hidden("end_panel"); }, 300)) << "the end popup shows";
        const qe::CSceneObject* panel = Object("end_panel");
        EXPECT_EQ(panel->GetPosition().x, 640.0f);
        EXPECT_EQ(panel->GetPosition().y, 400.0f);
        EXPECT_FALSE(Hidden("end_text"));
        Frames(60);
        EXPECT_EQ(TopScene(), room) << "it waits for its button";
        ClickObject("end_press");
        ASSERT_TRUE(StepUntil([&] { return TopScene() == hall; }, 300));
        SettleScript();
    }
};
} // namespace hx::game::test
