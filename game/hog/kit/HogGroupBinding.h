#pragma once

// Binding the children of a scene's groups, as the scenes with chains of steps do, the clip
// moves those chains make and their hint aiming. A null group or clip does nothing and gives null,
// so a scene whose group is missing (already reported by the group lookup) goes on without
// crashing.

#include "engine/misc/FloatPoint.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
class CHintTargets;
}

namespace hx::game::hog
{
// The typed child lookups: missing, the author's message and the level's placeholder.
qe::CSceneObject* ChildImage(const qe::CGroupObject* group, const char* id);
qe::CSceneObject* ChildArea(const qe::CGroupObject* group, const char* id);
qe::CClipObject* ChildClip(const qe::CGroupObject* group, const char* id);
// At its first frame, not running.
void StopAtStart(qe::CClipObject* clip);
// Shown, and played from the beginning.
void ShowAndPlay(qe::CClipObject* clip);
// One frame of the engine clock added to elapsed, which the caller resets when a clip starts (a
// chain may carry it on to the next clip); the clip advanced while elapsed is below its
// duration. False once it is not, at once for a null clip.
bool AdvanceClip(qe::CClipObject* clip, std::int32_t& elapsed);

// The hint target at one object, its second mark at another or, without one, parked at
// (parked, parked) off the screen.
void AimHint(CHintTargets& hints, std::int32_t target, const qe::CSceneObject* at,
             const qe::CSceneObject* secondary, float parked);
} // namespace hx::game::hog
