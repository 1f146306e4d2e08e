#pragma once

#include "engine/misc/FixedString.h"
#include "qe/scripts/Command.h"

#include <cstdint>
#include <string_view>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{
// Every script command: created from its record with the scene whose script started the tree and
// the game's opaque context, then ticked by its owner until it reports finished. Once finished it
// never runs again. Main thread only.
class CCommandBase : public ICommand
{
public:
    CCommandBase(CScene* scene, void* context) : m_Scene(scene), m_Context(context) {}
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    bool IsFinished() const override { return m_Finished; }

    // "[scene/]object[.child]" from this command's scene; null, without a message, when any part
    // names nothing or the part before '.' is not a group.
    CSceneObject* FindObject(std::string_view path) const;

    CScene* GetScene() const { return m_Scene; }
    void* GetContext() const { return m_Context; }

    // Value texts as the scripts write numbers: leading blanks skipped, reading stops at the first
    // character that does not belong to the number, no number at all reads as 0.
    static float ReadFloat(const hx::NameKey& value);
    static std::int32_t ReadInt(const hx::NameKey& value);
    // Milliseconds read as a float, truncated toward zero; negative and NaN give 0, values past
    // the 32-bit range its top.
    static std::uint32_t TruncateMs(float ms);
    // The engine clock's last frame time (0 while paused).
    static std::uint32_t FrameTime();
    // time - min(time, FrameTime()).
    static std::uint32_t CountDown(std::uint32_t time);

protected:
    void Finish() { m_Finished = true; }

private:
    bool m_Finished = false;
    CScene* m_Scene;
    void* m_Context;
};
} // namespace qe::scripts
