#include "game/minigames/kit/SceneBinding.h"

#include "engine/core/Log.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/PlaceholderObjects.h"
#include "qe/Scene.h"

namespace hx::game::kit
{
qe::CSceneObject* FindObject(const qe::CScene* scene, const NameKey& name)
{
    return scene != nullptr ? scene->FindObject(name) : nullptr;
}

qe::CSceneObject* RequireObject(const qe::CScene* scene, const NameKey& name)
{
    if (qe::CSceneObject* found = FindObject(scene, name))
    {
        return found;
    }
    const qe::CLevel* level = scene != nullptr ? scene->GetLevel() : nullptr;
    CLog::Instance().Write("game", kLogError, "Minigame object '%s' is missing from scene '%s'",
                           std::string(name.View()).c_str(),
                           scene != nullptr ? std::string(scene->GetId().View()).c_str() : "");
    return level != nullptr ? level->GetPlaceholders().GetImage() : nullptr;
}

qe::CImageObject* RequireImage(const qe::CScene* scene, const NameKey& name)
{
    return scene != nullptr ? scene->GetImage(name) : nullptr;
}

qe::CAreaObject* RequireArea(const qe::CScene* scene, const NameKey& name)
{
    return scene != nullptr ? scene->GetArea(name) : nullptr;
}

qe::CGroupObject* RequireGroup(const qe::CScene* scene, const NameKey& name)
{
    return scene != nullptr ? scene->GetGroup(name) : nullptr;
}
} // namespace hx::game::kit
