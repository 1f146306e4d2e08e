/*
 * Small helpers for scenes that run chains of clips: they look up children by id, rewind or play a
 * clip, advance it against a time the caller owns, and place a hint target with its second mark.
 */
#include "game/hog/kit/HogGroupBinding.h"

#include "engine/core/TimeSystem.h"
#include "engine/misc/FixedString.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

namespace hx::game::hog
{
qe::CSceneObject* ChildImage(const qe::CGroupObject* group, const char* id)
{
    return group != nullptr ? group->GetImage(NameKey(id)) : nullptr;
}

qe::CSceneObject* ChildArea(const qe::CGroupObject* group, const char* id)
{
    return group != nullptr ? group->GetArea(NameKey(id)) : nullptr;
}

qe::CClipObject* ChildClip(const qe::CGroupObject* group, const char* id)
{
    return group != nullptr ? group->GetClip(NameKey(id)) : nullptr;
}

void StopAtStart(qe::CClipObject* clip)
{
    if (clip == nullptr)
        return;
    clip->GetClip().Stop();
    clip->GetClip().SetTime(0);
}

void ShowAndPlay(qe::CClipObject* clip)
{
    kit::Show(clip);
    if (clip != nullptr)
        clip->Play();
}

bool AdvanceClip(qe::CClipObject* clip, std::int32_t& elapsed)
{
    // The time is added before the test, so the frame that reaches the duration does not advance
    // the clip. With a 1000 ms clip, 990 plus a 16 ms frame gives 1006 and false, and the caller's
    // elapsed keeps the 6 ms overshoot.
    elapsed += CTimeSystem::Instance().GetFrameDelta();
    if (clip == nullptr || elapsed >= clip->GetDuration())
        return false;
    clip->GetClip().Update();
    return true;
}

void AimHint(CHintTargets& hints, std::int32_t target, const qe::CSceneObject* at,
             const qe::CSceneObject* secondary, float parked)
{
    const FloatPoint point = kit::PositionOf(at);
    hints.Set(target, point.x, point.y);
    if (secondary == nullptr)
    {
        // The second mark is written even without an object, or it would stay where an earlier aim
        // put it.
        hints.SetSecondary(target, parked, parked);
        return;
    }
    const FloatPoint second = kit::PositionOf(secondary);
    hints.SetSecondary(target, second.x, second.y);
}
} // namespace hx::game::hog
