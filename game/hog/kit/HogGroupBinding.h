#pragma once

// Binding the children of a scene's groups, as the scenes with chains of steps do, and the clip
// moves those chains make. A null group or clip does nothing and gives null, so a scene whose
// group is missing (already reported by the group lookup) goes on without crashing.

namespace qe
{
class CClipObject;
class CGroupObject;
class CSceneObject;
} // namespace qe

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
} // namespace hx::game::hog
