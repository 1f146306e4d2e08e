#pragma once

#include <cstdint>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{
class CActionBlock;
class CMinigameBlock;
class CQuestScript;
class CSceneBlock;
class CSceneScript;

// The active action, scene and minigame blocks of one scene, kept up to date by their activity
// reports, and what follows from them: the feedback the cursor deserves over a point, where a
// hint for an item points in this scene, and the nearest neighbouring scene that has one. Main
// thread only.
class CHintFinder
{
public:
    enum HoverKind : std::int32_t
    {
        kHoverNone = 0,
        kHoverOtherItem = 1,
        kHoverHeldItem = 2,
        kHoverNoItem = 3,
        kHoverPassage = 4,
        kHoverMinigame = 5,
    };
    static constexpr std::int32_t kUnreachable = 2147483647;

    // questScript may be null: then no neighbouring scene is ever nearest.
    CHintFinder(const CSceneScript& owner, CQuestScript* questScript)
        : m_Owner(owner), m_QuestScript(questScript)
    {
    }
    void Reserve(std::size_t entries);

    // Active adds a block not yet listed, inactive removes a listed one; anything else is no change.
    void SetActionActive(const CActionBlock& block, bool active);
    void SetMinigameActive(const CMinigameBlock& block, bool active);
    void SetSceneBlockActive(const CSceneBlock& block, bool active);

    // item "" finds the objects of actions that need no item.
    CSceneObject* FindHintTarget(const char* item) const;
    // distance (optional) gets kUnreachable when no passage leads to a hint.
    CScene* FindNearestHintScene(const char* item, std::int32_t* distance) const;
    void UpdateHover(std::int32_t x, std::int32_t y, const char* item);

    std::int32_t GetHoverKind() const { return m_HoverKind; }
    CSceneObject* GetHoverObject() const { return m_HoverObject; }
    CScene* GetHoverScene() const { return m_HoverScene; }
    const std::vector<const CActionBlock*>& GetActiveActions() const { return m_Actions; }
    const std::vector<const CSceneBlock*>& GetActiveSceneBlocks() const { return m_SceneBlocks; }
    const std::vector<const CMinigameBlock*>& GetActiveMinigames() const { return m_Minigames; }

private:
    const CSceneScript& m_Owner;
    CQuestScript* m_QuestScript;
    // By the needed item's name, bytes unsigned, so the blocks that need none come first.
    std::vector<const CActionBlock*> m_Actions;
    std::vector<const CSceneBlock*> m_SceneBlocks;
    std::vector<const CMinigameBlock*> m_Minigames;
    CSceneObject* m_HoverObject = nullptr;
    CScene* m_HoverScene = nullptr;
    std::int32_t m_HoverKind = kHoverNone;
};
} // namespace qe::scripts
