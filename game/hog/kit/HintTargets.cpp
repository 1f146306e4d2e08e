/*
 * Keeps paired primary and secondary points under shared slot numbers and lights one pair at a
 * time. Callers list points, then ShowFirst or ShowRandom picks a primary through m_Order and
 * hands it to Show, which starts the glow; Update times it out and Render draws it. One effect
 * serves all primaries and another all secondaries, so only one slot can glow.
 */
#include "game/hog/kit/HintTargets.h"

#include "engine/core/TimeSystem.h"
#include "game/hog/kit/HogHud.h"
#include "game/minigames/kit/MinigameHud.h"

#include <algorithm>

namespace hx::game
{
CHintTargets::CHintTargets()
{
    m_Order.fill(-1);
    m_Glow.Load("hint_glow", true);
    m_SecondaryGlow.Load("hint_glow", true);
}

// Slot numbers come from m_Next, which goes back only in Reset, so a removed slot's number is not
// handed out again and other callers' numbers stay valid.
bool CHintTargets::Add(float x, float y)
{
    if (m_Next >= kCapacity)
        return false;
    const std::int32_t slot = m_Next++;
    m_Primary[std::size_t(slot)] = {x, y, 0, kListed};
    m_Order[std::size_t(m_Count++)] = slot;
    return true;
}

std::int32_t CHintTargets::AddSlot(float x, float y)
{
    const std::int32_t slot = m_Next;
    return Add(x, y) ? slot : -1;
}

bool CHintTargets::AddSecondary(float x, float y)
{
    if (m_SecondaryCount >= kCapacity)
        return false;
    m_Secondary[std::size_t(m_SecondaryCount++)] = {x, y, 0, kListed};
    return true;
}

// Leaves m_Order alone: a slot filled only here is not a choice for ShowFirst or ShowRandom.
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
    m_Primary[std::size_t(slot)].state = kFree;
    if (at == end)
        return;
    // Closes the gap and keeps the order: removing slot 1 from 0, 1, 2 leaves 0, 2 and a count of
    // 2.
    std::copy(at + 1, end, at);
    m_Order[std::size_t(--m_Count)] = -1;
}

void CHintTargets::Reset()
{
    m_Primary.fill({});
    m_Secondary.fill({});
    m_Order.fill(-1);
    m_Count = 0;
    m_Next = 0;
    m_SecondaryCount = 0;
}

void CHintTargets::ResetSecondary()
{
    m_Secondary.fill({});
    m_SecondaryCount = 0;
}

bool CHintTargets::ShowFirst()
{
    return m_Count > 0 && Show(m_Order[0]);
}

bool CHintTargets::ShowRandom()
{
    return m_Count > 0 && Show(m_Order[std::size_t(m_Random.Below(m_Count))]);
}

// Gives false and changes nothing at difficulty 1 or while the hint is not ready; otherwise the
// hint is spent.
bool CHintTargets::Show(std::int32_t slot)
{
    CHogHud& hud = CHogHud::Get();
    if (CMinigameHud::Get().GetDifficulty() == 1 || !hud.IsHintReady())
        return false;
    hud.StartHintUse();
    // Any earlier glow goes back to listed first, since the shared effect is about to move to the
    // new point.
    for (std::int32_t i = 0; i < kCapacity; ++i)
    {
        for (Slot* s : {&m_Primary[std::size_t(i)], &m_Secondary[std::size_t(i)]})
            if (s->state == kGlowing)
                s->state = kListed;
    }
    Slot& primary = m_Primary[std::size_t(slot)];
    primary.state = kGlowing;
    primary.elapsed = 0;
    m_Glow.SetPosition(primary.x, primary.y);
    m_Glow.SetTime(0);
    m_Glow.Play();
    Slot& secondary = m_Secondary[std::size_t(slot)];
    // The partner is optional: a free secondary slot leaves the primary glowing alone.
    if (secondary.state == kListed)
    {
        secondary.state = kGlowing;
        secondary.elapsed = 0;
        m_SecondaryGlow.SetPosition(secondary.x, secondary.y);
        m_SecondaryGlow.SetTime(0);
        m_SecondaryGlow.Play();
    }
    return true;
}

void CHintTargets::Update()
{
    const std::int32_t delta = CTimeSystem::Instance().GetFrameDelta();
    bool glowing = false;
    for (std::size_t i = 0; i < std::size_t(kCapacity); ++i)
    {
        for (Slot* s : {&m_Primary[i], &m_Secondary[i]})
        {
            if (s->state != kGlowing)
                continue;
            s->elapsed += delta;
            // A finished glow returns to listed, not free, so the same point can be shown again.
            if (s->elapsed >= kGlowMs)
                s->state = kListed;
            else
                glowing = true;
        }
    }
    // Outside the loop, so each shared effect advances once a frame however many slots glow.
    if (glowing)
    {
        m_Glow.Update();
        m_SecondaryGlow.Update();
    }
}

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

std::int32_t CHintTargets::GetGlowing() const
{
    for (std::int32_t i = 0; i < kCapacity; ++i)
        if (m_Primary[std::size_t(i)].state == kGlowing)
            return i;
    return -1;
}
} // namespace hx::game
