#pragma once

// Finding a minigame's scene objects by name. Names are built from parts ("Fruit2", 3, "Move"
// gives "Fruit23Move"), with no shared buffer. A required object that the scene lacks is logged
// once, under "game", and stood in for by the level's placeholder image, so the puzzle goes on
// driving an invisible object instead of crashing; only a scene of no level gives null.

#include "engine/misc/FixedString.h"
#include "qe/QuestFwd.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace hx::game::kit
{
namespace detail
{
inline void AppendPart(std::string& to, std::string_view part)
{
    to += part;
}
template <typename Number>
requires std::is_integral_v<Number>
void AppendPart(std::string& to, Number part)
{
    to += std::to_string(part);
}
} // namespace detail

template <typename... Parts> NameKey ObjectName(const Parts&... parts)
{
    std::string text;
    (detail::AppendPart(text, parts), ...);
    return NameKey(text.c_str());
}

// The front-most object with the name, or null (no message): for objects a scene may leave out.
qe::CSceneObject* FindObject(const qe::CScene* scene, const NameKey& name);
// An object the puzzle cannot do without, of any kind: missing, it is logged and the level's
// placeholder image stands in.
qe::CSceneObject* RequireObject(const qe::CScene* scene, const NameKey& name);
// The typed lookup: missing or of another kind, the author's "Error" box and the placeholder.
qe::CImageObject* RequireImage(const qe::CScene* scene, const NameKey& name);
qe::CAreaObject* RequireArea(const qe::CScene* scene, const NameKey& name);
qe::CGroupObject* RequireGroup(const qe::CScene* scene, const NameKey& name);
qe::CClipObject* RequireClip(const qe::CScene* scene, const NameKey& name);
// Whether the id begins with the prefix, as a scene's families of objects are named.
bool StartsWith(const NameKey& id, const char* prefix);
// The group's image of that name, or null (no message), also for a null group.
qe::CImageObject* GroupImage(const qe::CGroupObject* group, const NameKey& name);
} // namespace hx::game::kit
