/*
 * Gives commands their shared helpers: finding a scene object by path, reading numbers out of
 * value texts, and counting time down by the engine's frame delta. Failures are silent here: a
 * lookup that misses gives null and a text without a number gives 0, so callers have to check what
 * they get.
 */
#include "qe/scripts/CommandBase.h"

#include "engine/core/TimeSystem.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"

#include <cstdlib>
#include <limits>

namespace qe::scripts
{
CSceneObject* CCommandBase::FindObject(std::string_view path) const
{
    const CScene* scene = m_Scene;
    if (scene == nullptr)
        return nullptr;
    // The path is cut at the first '/', then the rest at its first '.': "attic/chest.lid" looks in
    // scene "attic" for the group "chest" and its child "lid". A further '.' stays in the child's
    // name.
    const std::size_t slash = path.find('/');
    if (slash != std::string_view::npos)
    {
        const CLevel* level = scene->GetLevel();
        if (level == nullptr)
            return nullptr;
        scene = level->FindScene(hx::NameKey(path.substr(0, slash)));
        if (scene == nullptr)
            return nullptr;
        path.remove_prefix(slash + 1);
    }
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return scene->FindObject(hx::NameKey(path));
    const CSceneObject* parent = scene->FindObject(hx::NameKey(path.substr(0, dot)));
    // The type check is what makes the cast to CGroupObject below valid.
    if (parent == nullptr || parent->GetType() != CSceneObject::kTypeGroup)
        return nullptr;
    return static_cast<const CGroupObject*>(parent)->FindChild(hx::NameKey(path.substr(dot + 1)));
}

float CCommandBase::ReadFloat(const hx::NameKey& value)
{
    return std::strtof(value.c_str(), nullptr);
}

std::int32_t CCommandBase::ReadInt(const hx::NameKey& value)
{
    // strtoll pins to the ends of long long by itself, so a number of any length reaches the
    // checks below with its sign kept.
    const long long read = std::strtoll(value.c_str(), nullptr, 10);
    // Beyond 32 bits a number is pinned to the end it ran past rather than wrapped.
    if (read > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (read < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(read);
}

std::uint32_t CCommandBase::TruncateMs(float ms)
{
    // A float out of the unsigned range has no defined conversion; content can write any number.
    if (!(ms > 0.0f))
        return 0;
    // 4294967296 is 2^32, the first value that no longer fits.
    if (ms >= 4294967296.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(ms);
}

std::uint32_t CCommandBase::FrameTime()
{
    const std::int32_t delta = hx::CTimeSystem::Instance().GetFrameDelta();
    // A negative delta cast to unsigned would be huge and end every countdown at once.
    return delta > 0 ? std::uint32_t(delta) : 0u;
}

std::uint32_t CCommandBase::CountDown(std::uint32_t time)
{
    const std::uint32_t frame = FrameTime();
    // Subtracting the smaller of the two keeps the result from wrapping: with a 16 ms frame, 40
    // becomes 24 and 10 becomes 0.
    return time - (frame < time ? frame : time);
}
} // namespace qe::scripts
