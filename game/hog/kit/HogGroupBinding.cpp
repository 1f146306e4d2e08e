#include "game/hog/kit/HogGroupBinding.h"

#include "engine/misc/FixedString.h"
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
} // namespace hx::game::hog
