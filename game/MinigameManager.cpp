/*
 * Owns the level's minigames and runs the ones whose scene is on top. The registry's create
 * callback brings in each new minigame, which joins the held list and is activated at once if its
 * scene is already showing; otherwise a scene change activates it. The active list holds bare
 * pointers into the held list, so an entry must leave it before its minigame is deleted. Updates
 * and input end with a sweep that deletes completed minigames and asks for a save. Saving and
 * loading match states to minigames purely by order.
 */
#include "game/MinigameManager.h"

#include "engine/core/Log.h"
#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
#include "game/Minigame.h"
#include "game/interface/MinigamePanel.h"
#include "qe/Level.h"
#include "qe/MinigameRegistry.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/SceneScript.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace hx::game
{
namespace
{
// The manager whose address the registry's callback holds. It lets an older manager be destroyed
// without cutting off a newer one.
CMinigameManager* g_Listening = nullptr;

// Completed by the minigame but not yet finished off by its block's update.
bool IsCompletionReported(const CMinigame& minigame)
{
    const qe::scripts::CMinigameBlock* block = minigame.GetOwningBlock();
    return block != nullptr && (block->GetState() & qe::scripts::CMinigameBlock::kCompleted) != 0;
}

// Where the level's first tick after a load makes this minigame again: scenes in record order,
// then the blocks of each scene's script in order. Minigames outside any level sort last.
std::pair<std::int64_t, std::int64_t> RecreationPlace(const CMinigame& minigame)
{
    constexpr std::pair<std::int64_t, std::int64_t> kUnplaced{INT_MAX, INT_MAX};
    const qe::CScene* scene = minigame.GetScene();
    const qe::CLevel* level = scene != nullptr ? scene->GetLevel() : nullptr;
    if (level == nullptr || scene->GetScript() == nullptr)
    {
        // All unplaced minigames share this key, so the stable sort in SaveState leaves them in
        // held order.
        return kUnplaced;
    }
    // A scene the level does not list ends with the scene count as its index, after every listed
    // scene.
    std::int64_t sceneIndex = 0;
    while (sceneIndex < level->GetSceneCount() && level->GetScene(std::int32_t(sceneIndex)) != scene)
    {
        ++sceneIndex;
    }
    const auto* blocks = scene->GetScript()->GetBlocks();
    const std::uint32_t count = scene->GetScript()->GetBlockCount();
    // Compares bare addresses, so it relies on the block's CBlockBase part starting where the
    // block itself starts. Without a match the result is the block count, which sorts after the
    // scene's real blocks.
    const auto* block = std::find_if(
        blocks, blocks + count,
        [&](const std::unique_ptr<qe::scripts::CBlockBase>& b)
        { return static_cast<const void*>(b.get()) == static_cast<const void*>(minigame.GetOwningBlock()); });
    // Pairs compare by scene first: {2, 1} comes before {2, 3}, and both before {3, 0}.
    return {sceneIndex, block - blocks};
}
} // namespace

CMinigameManager::CMinigameManager(CMinigamePanel& panel, qe::CSavableState& captureOwner)
    : m_Panel(panel), m_CaptureOwner(captureOwner)
{
    qe::CMinigameRegistry::Instance().SetCreateCallback(&CMinigameManager::OnMinigameCreated, this);
    g_Listening = this;
}

CMinigameManager::~CMinigameManager()
{
    // The registry must never call back into a manager that is gone.
    if (g_Listening == this)
    {
        qe::CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr);
        g_Listening = nullptr;
    }
    // Reset tells the panel about each held minigame, so the panel must outlive the manager.
    Reset();
}

void CMinigameManager::OnMinigameCreated(const NameKey&, std::unique_ptr<qe::CMinigameBase>& minigame,
                                         void* userData)
{
    static_cast<CMinigameManager*>(userData)->Take(minigame);
}

void CMinigameManager::Take(std::unique_ptr<qe::CMinigameBase>& made)
{
    // A minigame left in place is refused: the registry deletes it and clears its block.
    auto* minigame = dynamic_cast<CMinigame*>(made.get());
    if (minigame == nullptr)
    {
        CLog::Instance().Write("game", kLogError, "A minigame that is not one of the game's was refused");
        return;
    }
    // Checked before the release below, while the caller's pointer still owns the minigame and can
    // delete it.
    if (m_HeldCount == kMaxHeld)
    {
        CLog::Instance().Write("game", kLogWarning, "More than %u minigames in the level; one is dropped",
                               unsigned(kMaxHeld));
        return;
    }
    // Ownership moves by hand because a pointer to the base cannot be moved into one to CMinigame.
    // The emptied pointer marks the minigame as accepted.
    made.release();
    m_Held[m_HeldCount++].reset(minigame);
    // No scene change will follow for a scene that is already on top, so the minigame is activated
    // here.
    if (m_TopView != nullptr && minigame->GetScene() != nullptr &&
        minigame->GetScene() == m_TopView->GetScene())
    {
        Activate(minigame, m_TopView);
    }
}

void CMinigameManager::Reset()
{
    // The bare pointers go first, before the objects they point to. The remembered top view stays.
    m_Active.fill(nullptr);
    m_ActiveCount = 0;
    for (std::uint32_t i = 0; i < m_HeldCount; ++i)
    {
        m_Panel.ForgetMinigame(m_Held[i].get());
        m_Held[i].reset();
    }
    m_HeldCount = 0;
}

void CMinigameManager::Activate(CMinigame* minigame, qe::CSceneView* view)
{
    // With 5 already active the request is dropped without a log entry: the minigame stays held
    // but gets no frames, drawing or input.
    if (m_ActiveCount == kMaxActive || minigame == nullptr)
    {
        return;
    }
    m_Panel.SetMinigame(minigame);
    minigame->Activate(view);
    minigame->OnActivated();
    // Listed only after both calls return, so during its own activation the minigame is not yet
    // counted as active.
    m_Active[m_ActiveCount++] = minigame;
}

void CMinigameManager::OnSceneChanged(qe::CSceneView* view)
{
    // A solved minigame gave its HUD mode back when it completed; its block may switch scenes in
    // the very frame it is done. Deactivating it would give the mode back a second time.
    RemoveFinished();
    for (std::uint32_t i = 0; i < m_ActiveCount; ++i)
    {
        if (m_Active[i] != nullptr && !IsCompletionReported(*m_Active[i]))
        {
            m_Active[i]->Deactivate();
        }
    }
    m_Active.fill(nullptr);
    m_ActiveCount = 0;
    m_TopView = view;
    const qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene == nullptr)
    {
        return;
    }
    // Held order becomes active order, which decides who draws first and who is offered input
    // first.
    for (std::uint32_t i = 0; i < m_HeldCount; ++i)
    {
        if (m_Held[i]->GetScene() == scene)
        {
            Activate(m_Held[i].get(), view);
        }
    }
}

void CMinigameManager::Update()
{
    for (std::uint32_t i = 0; i < m_ActiveCount; ++i)
    {
        if (m_Active[i] != nullptr)
        {
            m_Active[i]->Update();
        }
    }
    // Removal waits for the loop to end, so this sweep never deletes a minigame that is still
    // inside its own Update.
    RemoveFinished();
}

void CMinigameManager::Draw(CRenderer& renderer)
{
    for (std::uint32_t i = 0; i < m_ActiveCount; ++i)
    {
        if (m_Active[i] != nullptr)
        {
            m_Active[i]->Render(renderer);
        }
    }
}

// Offers the event in active order and stops at the first taker. The handler may have completed
// its minigame, hence the sweep; the answer is already in a local by then.
template <typename Route> bool CMinigameManager::OfferInput(Route route)
{
    bool taken = false;
    for (std::uint32_t i = 0; i < m_ActiveCount && !taken; ++i)
    {
        taken = m_Active[i] != nullptr && route(*m_Active[i]);
    }
    RemoveFinished();
    return taken;
}

bool CMinigameManager::OnClick(std::int32_t x, std::int32_t y)
{
    bool clicked = false;
    const bool taken = OfferInput([&](CMinigame& m) { return clicked = m.OnLButtonDown(x, y); });
    // Tests the local copy, not the minigame, which the sweep may have deleted. The click that
    // solves a minigame therefore still sounds.
    if (clicked)
    {
        AudioManager::Instance().PlaySound(NameKey(names::Sound("click").c_str()));
    }
    return taken;
}

bool CMinigameManager::OnMouseMove(std::int32_t x, std::int32_t y)
{
    return OfferInput([&](CMinigame& m) { return m.OnMouseMove(x, y); });
}

bool CMinigameManager::OnLButtonUp(std::int32_t x, std::int32_t y)
{
    return OfferInput([&](CMinigame& m) { return m.OnLButtonUp(x, y); });
}

bool CMinigameManager::OnRButtonDown(std::int32_t x, std::int32_t y)
{
    return OfferInput([&](CMinigame& m) { return m.OnRButtonDown(x, y); });
}

// Closes the gap and keeps the order: with three active, removing the second leaves first, third,
// null and a count of 2. The pointer is only compared, never followed.
void CMinigameManager::ClearActive(const CMinigame* minigame)
{
    const auto end = m_Active.begin() + m_ActiveCount;
    const auto kept = std::remove(m_Active.begin(), end, minigame);
    std::fill(kept, end, nullptr);
    m_ActiveCount = std::uint32_t(kept - m_Active.begin());
}

void CMinigameManager::RemoveFinished()
{
    // The index stands still after a removal, because the next minigame slides into the freed
    // slot.
    std::uint32_t i = 0;
    while (i < m_HeldCount)
    {
        if (!m_Held[i]->IsCompleted())
        {
            ++i;
            continue;
        }
        ClearActive(m_Held[i].get());
        m_Panel.ForgetMinigame(m_Held[i].get());
        m_Held[i].reset();
        // With 4 held and slot 1 freed, slots 2 and 3 move to 1 and 2, leaving slot 3 empty.
        std::move(m_Held.begin() + i + 1, m_Held.begin() + m_HeldCount, m_Held.begin() + i);
        --m_HeldCount;
        // Asked for only when list and count agree again, so a capture that saves this manager
        // sees a consistent state. Two minigames finished together cause two requests.
        m_CaptureOwner.SaveState();
    }
}

bool CMinigameManager::IsOwnedByMinigame(const qe::CScene* scene) const
{
    // Without this test, a null scene would match an active minigame that has no scene.
    if (scene == nullptr)
    {
        return false;
    }
    for (std::uint32_t i = 0; i < m_ActiveCount; ++i)
    {
        if (m_Active[i] != nullptr && m_Active[i]->GetScene() == scene)
        {
            return true;
        }
    }
    return false;
}

CMinigame* CMinigameManager::GetHeld(std::uint32_t index) const
{
    return index < m_HeldCount ? m_Held[index].get() : nullptr;
}

CMinigame* CMinigameManager::GetActive(std::uint32_t index) const
{
    return index < m_ActiveCount ? m_Active[index] : nullptr;
}

void CMinigameManager::SaveState(qe::CStateWriter& writer)
{
    // Blocks become ready in play order but are made again in script order on load: saving in
    // held order would hand each minigame another's bytes whenever the two differ.
    std::vector<CMinigame*> order;
    for (std::uint32_t i = 0; i < m_HeldCount; ++i)
    {
        order.push_back(m_Held[i].get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const CMinigame* a, const CMinigame* b)
                     { return RecreationPlace(*a) < RecreationPlace(*b); });
    // No name or length is written between the states, so only the count and the order tell a load
    // which bytes belong to whom.
    writer.WriteInt(std::int32_t(m_HeldCount));
    for (CMinigame* minigame : order)
    {
        minigame->SaveState(writer);
    }
}

// Fills minigames that already exist and creates none, so the level's blocks must have made them
// first. With 3 held, a saved count of 2 fails before any state is read. After a later failure,
// the minigames already loaded keep what they read.
bool CMinigameManager::LoadState(qe::CStateReader& reader)
{
    const std::int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count != std::int32_t(m_HeldCount))
    {
        return false;
    }
    for (std::uint32_t i = 0; i < m_HeldCount; ++i)
    {
        // The reader is asked as well, in case a minigame accepts its bytes although a read
        // failed.
        if (!m_Held[i]->LoadState(reader) || reader.HasFailed())
        {
            return false;
        }
    }
    return true;
}
} // namespace hx::game
