/*
 * Keeps clickable markers for blocks in two sorted lists, ready and not ready, as activity reports
 * come in. SetActive moves a block's marker by removing it from one list and creating a new one in
 * the other. Drawing, hovering and clicking walk the same lists but do nothing while the overlay
 * is disabled, whereas the reports are followed regardless, so enabling it shows the current state
 * at once.
 */
#include "qe/scripts/CheatOverlay.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/FontManager.h"
#include "engine/misc/CodeName.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"

#include <algorithm>
#include <functional>

namespace qe::scripts
{
namespace
{
// Looked up once and kept: a missing font is told once per run, and the overlay goes on without
// tooltips.
const hx::graphics::CFont* GetCheatFont()
{
    static bool looked = false;
    static const hx::graphics::CFont* font = nullptr;
    if (!looked)
    {
        // Set before the lookup, so a failed search is not repeated with each frame or mouse move.
        looked = true;
        font = hx::core::CFontManager::Instance().FindFont(hx::names::Font("cheatfont").View());
        if (font == nullptr)
            hx::ShowMessage("Warning", "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    return font;
}

bool Before(const CCheat& marker, const CBlockBase& block)
{
    // std::less gives a total order even for unrelated pointers, which plain < does not promise;
    // both lists and their binary searches depend on it.
    return std::less<const CBlockBase*>()(&marker.GetBlock(), &block);
}
} // namespace

void CCheatOverlay::SetActionActive(CActionBlock& block, bool active)
{
    SetActive(block, block.GetObject(), active);
}

void CCheatOverlay::SetSceneBlockActive(CSceneBlock& block, bool active)
{
    SetActive(block, block.GetObject(), active);
}

void CCheatOverlay::SetMinigameActive(CMinigameBlock& block, bool active)
{
    // A minigame's marker goes only into the not-ready list; an inactive minigame, or one without
    // an anchor object, loses its marker.
    CSceneObject* anchor = active ? block.GetAnchorObject() : nullptr;
    if (anchor != nullptr)
        Put(m_NotReady, block, anchor, false);
    else
        Remove(m_NotReady, block);
}

void CCheatOverlay::SetActive(CBlockBase& block, CSceneObject* object, bool active)
{
    if (active)
    {
        // Removed before the new marker is made, or CreateMarker would count the old one: a block
        // alone on its object would get stack index 1 instead of 0 and shift aside.
        Remove(m_NotReady, block);
        Put(m_Ready, block, object, true);
    }
    else
    {
        Remove(m_Ready, block);
        Put(m_NotReady, block, object, false);
    }
}

CCheatOverlay::MarkerList::const_iterator CCheatOverlay::Find(const MarkerList& list, const CBlockBase& block)
{
    auto it = std::lower_bound(list.begin(), list.end(), &block,
                               [](const std::unique_ptr<CCheat>& marker, const CBlockBase* b)
                               { return Before(*marker, *b); });
    // lower_bound gives the first marker not before the block, which may belong to another block,
    // so identity is checked as well.
    return it != list.end() && &(*it)->GetBlock() == &block ? it : list.end();
}

void CCheatOverlay::Put(MarkerList& list, CBlockBase& block, CSceneObject* object, bool ready)
{
    // A repeated report keeps the existing marker, with its place and hover state.
    if (Find(list, block) != list.end())
        return;
    std::unique_ptr<CCheat> marker = CreateMarker(block, object, ready);
    auto at = std::lower_bound(list.begin(), list.end(), &block,
                               [](const std::unique_ptr<CCheat>& m, const CBlockBase* b)
                               { return Before(*m, *b); });
    list.insert(at, std::move(marker));
}

void CCheatOverlay::Remove(MarkerList& list, const CBlockBase& block)
{
    auto it = Find(list, block);
    if (it != list.end())
        list.erase(it);
}

std::unique_ptr<CCheat> CCheatOverlay::CreateMarker(CBlockBase& block, CSceneObject* object, bool ready) const
{
    // Both lists count, as their boxes share the screen: with one ready and one not-ready marker
    // on the object, the third gets index 2 and moves 27 to the right.
    std::uint32_t stackIndex = 0;
    for (const MarkerList* list : {&m_Ready, &m_NotReady})
        for (const auto& marker : *list)
            if (marker->GetObject() == object)
                ++stackIndex;
    return std::make_unique<CCheat>(block, object, ready, stackIndex);
}

const CCheat* CCheatOverlay::FindMarker(const CBlockBase& block) const
{
    for (const MarkerList* list : {&m_Ready, &m_NotReady})
    {
        auto it = Find(*list, block);
        if (it != list->end())
            return it->get();
    }
    return nullptr;
}

void CCheatOverlay::Draw(hx::CRenderer& renderer) const
{
    if (!m_Enabled)
        return;
    const hx::graphics::CFont* font = GetCheatFont();
    for (const MarkerList* list : {&m_Ready, &m_NotReady})
    {
        // Boxes first, then tooltips, so that no box of the same list covers a tooltip.
        for (const auto& marker : *list)
            marker->Draw(renderer);
        for (const auto& marker : *list)
            marker->DrawTooltip(renderer, font);
    }
}

bool CCheatOverlay::HoverTest(std::int32_t x, std::int32_t y)
{
    if (!m_Enabled)
        return false;
    const hx::graphics::CFont* font = GetCheatFont();
    // The reverse of the drawing order: not-ready markers are drawn last and lie on top, so they
    // are tested first.
    for (MarkerList* list : {&m_NotReady, &m_Ready})
        for (const auto& marker : *list)
            if (marker->Hover(x, y, font))
                return true;
    return false;
}

bool CCheatOverlay::Click(std::int32_t x, std::int32_t y)
{
    if (!m_Enabled)
        return false;
    // Running a block moves markers between the lists: the loop ends at the first hit.
    for (MarkerList* list : {&m_NotReady, &m_Ready})
        for (const auto& marker : *list)
            if (marker->Click(x, y))
                return true;
    return false;
}
} // namespace qe::scripts
