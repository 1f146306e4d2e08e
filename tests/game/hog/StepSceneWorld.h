#pragma once

// The world of the scenes that play the step clips: the hidden-object world with the clips loaded
// for the suite, and the looks into a scene's groups and the press their tests make.

#include "engine/misc/anim/ClipLibrary.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepClips.h"

namespace hx::game::test
{
class StepSceneWorld : public HogWorld
{
public:
    static void SetUpTestSuite()
    {
        HogWorld::SetUpTestSuite();
        LoadStepClips();
    }
    static void TearDownTestSuite()
    {
        misc::anim::CClipLibrary::Instance().Clear();
        HogWorld::TearDownTestSuite();
    }

    qe::CSceneObject* Child(const char* group, const char* id) const
    {
        auto* holder = dynamic_cast<qe::CGroupObject*>(Object(group));
        return holder != nullptr ? holder->FindChild(NameKey(id)) : nullptr;
    }
    bool ChildHidden(const char* group, const char* id) const
    {
        return (Child(group, id)->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    // Clicks, and a frame for the press's consequences.
    bool Press(HogPoint p)
    {
        const bool taken = Click(p.x, p.y);
        Step();
        return taken;
    }
};
} // namespace hx::game::test
