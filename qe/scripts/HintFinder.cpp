/*
 * Keeps lists of the active action, minigame and scene blocks and answers from them where a hint
 * should point and what lies under the cursor. The lists hold plain pointers and own nothing, so a
 * block must be set inactive before it is destroyed. Actions are sorted by the item they need and
 * then by index, the other two lists by index alone, and the searches rely on that order to choose
 * between candidates. UpdateHover leaves its answer in the hover members instead of returning it.
 */
#include "qe/scripts/HintFinder.h"

#include "engine/misc/FixedString.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneBlock.h"

#include <algorithm>
#include <cstring>

namespace qe::scripts
{
namespace
{
// By the block's place in its scene script, so the order does not depend on when blocks became
// active: a loaded game lists them as the game that saved it did.
template <typename T> void SetListed(std::vector<const T*>& list, const T& block, bool active)
{
    // Looking the block up first makes repeated calls harmless: a listed block is not added twice,
    // and removing an unlisted one does nothing.
    auto at = std::find(list.begin(), list.end(), &block);
    if (active && at == list.end())
        list.insert(std::upper_bound(list.begin(), list.end(), &block,
                                     [](const T* a, const T* b) { return a->GetIndex() < b->GetIndex(); }),
                    &block);
    else if (!active && at != list.end())
        list.erase(at);
}
} // namespace

void CHintFinder::Reserve(std::size_t entries)
{
    // Each list gets room for the full number, so inserting up to that many blocks does not
    // reallocate.
    m_Actions.reserve(entries);
    m_SceneBlocks.reserve(entries);
    m_Minigames.reserve(entries);
}

void CHintFinder::SetActionActive(const CActionBlock& block, bool active)
{
    // Searched by address, not by sort key, so a block is found for removal even if the item it
    // needs has changed since.
    auto at = std::find(m_Actions.begin(), m_Actions.end(), &block);
    if (!active)
    {
        if (at != m_Actions.end())
            m_Actions.erase(at);
        return;
    }
    // A listed block is not moved. If the item it needs changes, it has to be set inactive and
    // active again, or the list is no longer sorted for the search below.
    if (at != m_Actions.end())
        return;
    // Blocks needing the same item keep their order in the scene script, whenever each became
    // active, so a loaded game points its hints where the saved one did.
    auto place = std::upper_bound(m_Actions.begin(), m_Actions.end(), &block,
                                  [](const CActionBlock* a, const CActionBlock* b)
                                  {
                                      const char* x = a->GetActiveObject().c_str();
                                      const char* y = b->GetActiveObject().c_str();
                                      const int order = std::strcmp(x, y); // as unsigned char
                                      return order != 0 ? order < 0 : a->GetIndex() < b->GetIndex();
                                  });
    m_Actions.insert(place, &block);
}

void CHintFinder::SetMinigameActive(const CMinigameBlock& block, bool active)
{
    SetListed(m_Minigames, block, active);
}

void CHintFinder::SetSceneBlockActive(const CSceneBlock& block, bool active)
{
    SetListed(m_SceneBlocks, block, active);
}

CSceneObject* CHintFinder::FindHintTarget(const char* item) const
{
    if (item == nullptr)
        item = "";
    // The first match that hints do not ignore ends the search, even if its GetObject() gives
    // null. Minigames are asked only when no action matches.
    for (const CActionBlock* block : m_Actions)
        if (!block->IsIgnoredByHint() && std::strcmp(block->GetActiveObject().c_str(), item) == 0)
            return block->GetObject(); // only the first of the run counts
    for (const CMinigameBlock* block : m_Minigames)
    {
        if (block->IsIgnoredByHint())
            continue;
        if (CSceneObject* object = block->GetHintObject(item))
            return object;
    }
    return nullptr;
}

CScene* CHintFinder::FindNearestHintScene(const char* item, std::int32_t* distance) const
{
    std::int32_t best = kUnreachable;
    CScene* result = nullptr;
    // Without a quest script the result is null and the distance stays kUnreachable.
    if (m_QuestScript)
    {
        for (const CSceneBlock* block : m_SceneBlocks)
        {
            const std::int32_t d = m_QuestScript->HintDistance(m_Owner, block->GetTargetSceneName(), item);
            // Strictly less, so the earliest passage wins a tie: distances 3, 2, 2 choose the
            // second.
            if (d < best)
            {
                best = d;
                result = m_QuestScript->FindScene(hx::NameKey(block->GetTargetSceneName()));
            }
            // A distance of 1 is taken as good enough to skip the remaining passages.
            if (best == 1)
                break;
        }
    }
    if (distance)
        *distance = best;
    return result;
}

void CHintFinder::UpdateHover(std::int32_t x, std::int32_t y, const char* item)
{
    if (item == nullptr)
        item = "";
    const bool holding = item[0] != '\0';
    // Cleared up front, so a miss leaves nothing from the previous call.
    m_HoverKind = kHoverNone;
    m_HoverObject = nullptr;
    m_HoverScene = nullptr;
    // Actions that need no item have an empty key and sort first. With empty hands the first of
    // them that is hit wins at once. With an item in hand the order of preference is an action
    // needing that item, then the last hit that needs another item, then the first hit that needs
    // none.
    for (const CActionBlock* block : m_Actions)
    {
        CSceneObject* object = block->GetObject();
        if (object == nullptr || !object->HitTest(x, y))
            continue;
        const char* needs = block->GetActiveObject().c_str();
        if (needs[0] != '\0' && std::strcmp(needs, item) != 0)
        {
            // With empty hands the first hit stays; with an item in hand a later one replaces it,
            // including an earlier hit that needs no item.
            if (holding || m_HoverObject == nullptr)
            {
                m_HoverObject = object;
                m_HoverKind = kHoverOtherItem;
            }
            continue;
        }
        if (needs[0] != '\0')
        {
            // An action needing the held item cannot be bettered, so the search ends here.
            m_HoverObject = object;
            m_HoverKind = kHoverHeldItem;
            return;
        }
        if (holding && m_HoverObject != nullptr)
            continue;
        m_HoverObject = object;
        m_HoverKind = kHoverNoItem;
        // While an item is held the search goes on, because actions that need it come later in the
        // list.
        if (!holding)
            return;
    }
    // Passages count only when no action was hit, not even one that needs another item.
    if (m_HoverKind != kHoverNone)
        return;
    for (const CSceneBlock* block : m_SceneBlocks)
    {
        CSceneObject* object = block->GetObject();
        if (object == nullptr || !object->HitTest(x, y))
            continue;
        m_HoverObject = object;
        const CScene* owner = object->GetScene();
        CLevel* level = owner ? owner->GetLevel() : nullptr;
        m_HoverScene = level ? level->FindScene(hx::NameKey(block->GetTargetSceneName())) : nullptr;
        // A target scene that is not found still counts as a passage, with m_HoverScene left null.
        m_HoverKind = m_HoverScene && m_HoverScene->HasFlag(2) ? kHoverMinigame : kHoverPassage;
        return;
    }
}
} // namespace qe::scripts
