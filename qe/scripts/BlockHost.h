#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CScene;
class CSceneObject;
struct CommandRecord;
} // namespace qe

namespace qe::scripts
{
class CActionBlock;
class CMinigameBlock;
class CSceneBlock;
class ICommand;

// What a block needs from the scene script that owns it: the pending count of the level, the
// activity reports for the hint finder and the overlay, its scene, and command trees built from
// the script data with the scene and the game's context.
class IBlockHost
{
public:
    virtual ~IBlockHost() = default;

    virtual void CommandStarted() = 0;
    virtual void CommandFinished() = 0;
    // Command trees of the level now running; a host without a level counts none.
    virtual std::int32_t GetPendingCount() const { return 0; }
    virtual void SetActionActive(const CActionBlock& block, bool active) = 0;
    // A host that keeps no hint finder or overlay has nothing to do with these reports.
    virtual void SetMinigameActive(const CMinigameBlock& block, bool active)
    {
        (void)block;
        (void)active;
    }
    // Scene blocks report to the same listeners; a host without them may ignore the reports.
    virtual void SetSceneBlockActive(const CSceneBlock& block, bool active)
    {
        (void)block;
        (void)active;
    }
    virtual CScene* GetScene() const = 0;
    // The scene's object with that id, or null.
    virtual CSceneObject* FindObject(const hx::NameKey& id) const = 0;
    // Null when the tree names a command that does not exist (the registry has told the author).
    virtual std::unique_ptr<ICommand> CreateTree(const CommandRecord& tree, void* context) = 0;
};
} // namespace qe::scripts
