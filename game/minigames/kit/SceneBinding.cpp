/*
 * Looks up a puzzle's objects in its scene by name and passes what it finds through
 * CFreshBinding::Restore before the puzzle gets it. FindObject may answer null quietly, while
 * RequireObject builds on it and falls back to the level's placeholder after logging. The typed
 * lookups leave a missing name to the scene's own getters. A null scene is accepted throughout and
 * gives null.
 */
#include "game/minigames/kit/SceneBinding.h"

#include "engine/core/Log.h"
#include "game/minigames/kit/FreshBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/PlaceholderObjects.h"
#include "qe/Scene.h"

#include <cstring>

namespace hx::game::kit
{
namespace
{
template <typename Object> Object* Bound(const qe::CScene* scene, Object* object)
{
    // Runs on every scene lookup here, including one that found nothing, so Restore has to accept
    // a null object.
    CFreshBinding::Restore(scene, object);
    return object;
}
} // namespace

qe::CSceneObject* FindObject(const qe::CScene* scene, const NameKey& name)
{
    return Bound(scene, scene != nullptr ? scene->FindObject(name) : nullptr);
}

qe::CSceneObject* RequireObject(const qe::CScene* scene, const NameKey& name)
{
    if (qe::CSceneObject* found = FindObject(scene, name))
    {
        return found;
    }
    const qe::CLevel* level = scene != nullptr ? scene->GetLevel() : nullptr;
    // The temporary strings live until the end of this statement, which keeps their c_str pointers
    // valid for the call.
    CLog::Instance().Write("game", kLogError, "Minigame object '%s' is missing from scene '%s'",
                           std::string(name.View()).c_str(),
                           scene != nullptr ? std::string(scene->GetId().View()).c_str() : "");
    // The placeholder is returned directly and does not go through Restore.
    return level != nullptr ? level->GetPlaceholders().GetImage() : nullptr;
}

qe::CImageObject* RequireImage(const qe::CScene* scene, const NameKey& name)
{
    return Bound(scene, scene != nullptr ? scene->GetImage(name) : nullptr);
}

qe::CAreaObject* RequireArea(const qe::CScene* scene, const NameKey& name)
{
    return Bound(scene, scene != nullptr ? scene->GetArea(name) : nullptr);
}

qe::CGroupObject* RequireGroup(const qe::CScene* scene, const NameKey& name)
{
    return Bound(scene, scene != nullptr ? scene->GetGroup(name) : nullptr);
}

qe::CClipObject* RequireClip(const qe::CScene* scene, const NameKey& name)
{
    return Bound(scene, scene != nullptr ? scene->GetClip(name) : nullptr);
}

bool StartsWith(const NameKey& id, const char* prefix)
{
    // Compares no further than the prefix, so "Fruit23Move" matches "Fruit2"; a shorter id fails
    // at its terminator, and an empty prefix matches every id.
    return std::strncmp(id.c_str(), prefix, std::strlen(prefix)) == 0;
}

qe::CImageObject* GroupImage(const qe::CGroupObject* group, const NameKey& name)
{
    // Asks the group rather than the scene, and the image is not passed through Restore.
    return group != nullptr ? group->GetImage(name) : nullptr;
}
} // namespace hx::game::kit
