#pragma once

#include "qe/ScriptDataFormat.h"
// The base reaches everything through its owning block. Its few accessors live here inline, so
// that the scene library needs no link to the script library that holds the block.
#include "qe/scripts/MinigameBlock.h"

#include <cstdint>

namespace qe
{
class CScene;
class CSceneObject;

// The root of every minigame. The registry sets the owning block before Init; the minigame drives
// the objects of that block's scene and reports its completion to the block.
class CMinigameBase
{
public:
    CMinigameBase() = default;
    CMinigameBase(const CMinigameBase&) = delete;
    CMinigameBase& operator=(const CMinigameBase&) = delete;
    virtual ~CMinigameBase() = default;

    // Once, right after creation: bind the scene's objects and read the arguments.
    virtual void Init() = 0;
    // Marks the owning block completed; it finishes the completion off at its next update.
    virtual void Complete() final
    {
        if (m_Block != nullptr)
            m_Block->MarkCompleted();
    }
    // What a hint for that item points at; null when the minigame has nothing for it.
    virtual CSceneObject* GetHintObject(const char* name) = 0;
    // The block was executed directly; a minigame may mark itself solved and Complete.
    virtual void Skip() = 0;
    // The object that stands for the minigame in its scene.
    virtual CSceneObject* GetAnchorObject() { return nullptr; }

    const CommandPair* GetArguments() const { return m_Block != nullptr ? m_Block->GetArguments() : nullptr; }
    std::uint32_t GetArgumentCount() const { return m_Block != nullptr ? m_Block->GetArgumentCount() : 0; }
    CScene* GetScene() const { return m_Block != nullptr ? m_Block->GetScene() : nullptr; }
    // The manager deletes the minigame once this holds.
    bool IsCompleted() const { return m_Block != nullptr && m_Block->IsDone(); }

    void SetOwningBlock(scripts::CMinigameBlock* block) { m_Block = block; }
    scripts::CMinigameBlock* GetOwningBlock() const { return m_Block; }

private:
    scripts::CMinigameBlock* m_Block = nullptr; // not owned
};
} // namespace qe
