/*
 * Keeps the points a minigame offers as hints and lights one of them on request. Points live in
 * numbered slots, while a separate order list says which slots may be chosen and in what sequence;
 * a secondary point with the same slot number lights up together with its primary. Showing a hint
 * first tells the host that one is being used, then starts the clips, and Update puts the slot
 * back to listed when its time is up. A host has to be set before anything can be shown, and all
 * instances share it.
 */
#include "game/interface/HintTargets.h"

#include "engine/misc/CodeName.h"
#include "game/interface/HudAssets.h"

#include <algorithm>
#include <cstdlib>

namespace hx::game
{
namespace
{
// Compared with what the host's GetMode returns, so these numbers have to agree with the host's.
constexpr std::int32_t kModeMinigame = 3;
constexpr std::int32_t kModeMinigameInventory = 7;

CHintTargets::IHost* g_Host = nullptr;
} // namespace

void CHintTargets::SetHost(IHost* host)
{
    // Null is allowed and turns showing off: MayShow then refuses, and Show, which uses the host
    // unchecked, is not reached.
    g_Host = host;
}

CHintTargets::CHintTargets()
{
    m_Order.fill(-1);
    // A missing clip is the button's to report; the glows then draw nothing.
    m_Glow.Load(names::Clip("hint_glow").c_str(), true);
    m_SecondaryGlow.Load(names::Clip("hint_glow").c_str(), true);
}

bool CHintTargets::IsListed(std::int32_t slot) const
{
    const auto end = m_Order.begin() + m_Count;
    // Only the first m_Count entries belong to the list; the places behind them hold -1.
    return std::find(m_Order.begin(), end, slot) != end;
}

bool CHintTargets::Add(float x, float y)
{
    // The last slot is reused once reached, but never while it is listed.
    if (m_Count >= kMaxListed || IsListed(m_Next))
        return false;
    const std::int32_t slot = m_Next;
    m_Primary[std::size_t(slot)] = {x, y, 0, kListed};
    m_Order[std::size_t(m_Count++)] = slot;
    // Slots are handed out upwards and a removed one is not given again before Reset: after three
    // adds, removing slot 0 still leaves slot 3 as the next.
    if (m_Next < kCapacity - 1)
        ++m_Next;
    return true;
}

std::int32_t CHintTargets::AddSlot(float x, float y)
{
    // Noted before the call, because a successful Add moves m_Next on.
    const std::int32_t slot = m_Next;
    return Add(x, y) ? slot : -1;
}

// Counts on its own, so a pair shares a slot number only if both kinds are added in step. At the
// end of the array each further call overwrites the last slot.
void CHintTargets::AddSecondary(float x, float y)
{
    m_Secondary[std::size_t(m_NextSecondary)] = {x, y, 0, kListed};
    if (m_NextSecondary < kCapacity - 1)
        ++m_NextSecondary;
}

// Moves a point and ends its glow, but leaves the order list alone: only Add makes a slot eligible
// to be shown.
void CHintTargets::Set(std::int32_t slot, float x, float y)
{
    if (InRange(slot))
        m_Primary[std::size_t(slot)] = {x, y, 0, kListed};
}

void CHintTargets::SetSecondary(std::int32_t slot, float x, float y)
{
    if (InRange(slot))
        m_Secondary[std::size_t(slot)] = {x, y, 0, kListed};
}

void CHintTargets::Remove(std::int32_t slot)
{
    if (!InRange(slot) || m_Count == 0)
        return;
    const auto end = m_Order.begin() + m_Count;
    const auto at = std::find(m_Order.begin(), end, slot);
    if (at == end)
        return;
    m_Primary[std::size_t(slot)].state = kFree;
    // Closes the gap so the sequence holds: removing 1 from 0, 1, 2 gives 0, 2 and a -1 in the
    // freed place.
    std::copy(at + 1, end, at);
    m_Order[std::size_t(--m_Count)] = -1;
}

void CHintTargets::Reset()
{
    for (Slot& s : m_Primary)
    {
        s.elapsed = 0;
        s.state = kFree;
    }
    m_Order.fill(-1);
    m_Count = 0;
    m_Next = 0;
    ResetSecondary();
}

void CHintTargets::ResetSecondary()
{
    for (Slot& s : m_Secondary)
    {
        s.elapsed = 0;
        s.state = kFree;
    }
    m_NextSecondary = 0;
}

void CHintTargets::StopGlows()
{
    for (std::size_t i = 0; i < std::size_t(kCapacity); ++i)
        for (Slot* s : {&m_Primary[i], &m_Secondary[i]})
            if (s->state == kGlowing)
                s->state = kListed;
}

bool CHintTargets::MayShow() const
{
    if (g_Host == nullptr)
        return false;
    const std::int32_t mode = g_Host->GetMode();
    if (g_Host->GetDifficulty() == 1 && (mode == kModeMinigame || mode == kModeMinigameInventory))
        return false;
    // The count test also protects the callers, which read the first entry or divide by m_Count.
    return m_Count > 0 && g_Host->IsHintReady();
}

bool CHintTargets::ShowFirst()
{
    if (!MayShow())
        return false;
    Show(m_Order[0]);
    return true;
}

bool CHintTargets::ShowRandom()
{
    if (!MayShow())
        return false;
    // The remainder picks a place in the order list, not a slot number, so a removed slot cannot
    // come up.
    Show(m_Order[std::size_t(std::rand() % m_Count)]);
    return true;
}

void CHintTargets::Show(std::int32_t slot)
{
    g_Host->StartHintUse();
    // Has to precede the lighting: one clip serves all the primaries and one all the secondaries,
    // and a secondary still glowing would fail the kListed test below and stay unlit.
    StopGlows();
    const auto light = [](Slot& s, misc::anim::CClipInstance& glow)
    {
        s.state = kGlowing;
        // The place is converted once, so a running glow keeps its screen position even if the
        // view moves.
        s.elapsed = 0;
        // Through the view as a whole, so a scaled miniscene puts the glow on its point.
        const FloatPoint at = g_Host->SceneToScreen({s.x, s.y});
        glow.SetTime(0);
        glow.Play();
        glow.SetPosition(at.x, at.y);
    };
    light(m_Primary[std::size_t(slot)], m_Glow);
    Slot& secondary = m_Secondary[std::size_t(slot)];
    if (secondary.state == kListed)
        light(secondary, m_SecondaryGlow);
}

void CHintTargets::Update()
{
    const std::int32_t delta = std::max(hud::FrameDelta(), 0);
    for (std::size_t i = 0; i < std::size_t(kCapacity); ++i)
    {
        const std::pair<Slot*, misc::anim::CClipInstance*> pairs[] = {{&m_Primary[i], &m_Glow},
                                                                      {&m_Secondary[i], &m_SecondaryGlow}};
        for (const auto& [s, glow] : pairs)
        {
            if (s->state != kGlowing)
                continue;
            s->elapsed += delta;
            glow->SetTime(s->elapsed);
            glow->Update();
            // The slot goes dark on the first frame that reaches kGlowMs.
            if (s->elapsed >= kGlowMs)
            {
                s->elapsed = 0;
                s->state = kListed;
            }
        }
    }
}

// Show puts out the old glows before it lights new ones, so each of the two clips is drawn at most
// once per call.
void CHintTargets::Render(CRenderer& renderer)
{
    for (std::size_t i = 0; i < std::size_t(kCapacity); ++i)
    {
        if (m_Primary[i].state == kGlowing)
            m_Glow.Render(renderer);
        if (m_Secondary[i].state == kGlowing)
            m_SecondaryGlow.Render(renderer);
    }
}

CHintTargets::SlotState CHintTargets::GetState(std::int32_t slot) const
{
    return InRange(slot) ? m_Primary[std::size_t(slot)].state : kFree;
}

CHintTargets::SlotState CHintTargets::GetSecondaryState(std::int32_t slot) const
{
    return InRange(slot) ? m_Secondary[std::size_t(slot)].state : kFree;
}

std::int32_t CHintTargets::GetListed(std::int32_t i) const
{
    return i >= 0 && i < m_Count ? m_Order[std::size_t(i)] : -1;
}

// Looks at the primary points only; -1 means that none is glowing.
std::int32_t CHintTargets::GetGlowing() const
{
    for (std::int32_t i = 0; i < kCapacity; ++i)
        if (m_Primary[std::size_t(i)].state == kGlowing)
            return i;
    return -1;
}
} // namespace hx::game
