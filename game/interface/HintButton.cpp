#include "game/interface/HintButton.h"

#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"

#include <algorithm>

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
void CHintButton::Reset()
{
    m_State = 0;
    m_Elapsed = 0;
}

void CHintButton::SetSkin(std::int32_t skin)
{
    m_Skin = skin;
    if (skin == 1)
    {
        m_RealWorldSeen = true;
    }
}

std::int64_t CHintButton::GetRechargeMs() const
{
    if (m_RechargeOff)
    {
        return 0;
    }
    // A damaged profile's difficulty word cannot stretch the recharge past the hardest one.
    const std::int64_t difficulty = m_Hud != nullptr ? std::min<std::int64_t>(m_Hud->GetDifficulty(), 2) : 0;
    return (difficulty + 1) * kRechargeStepMs;
}

void CHintButton::Update()
{
    const std::int32_t dt = std::max(hud::FrameDelta(), 0);
    if (m_State == kUsing)
    {
        // The use lasts as long as its video; without one it ends at once.
        m_State = kRecharging;
        m_Elapsed = 0;
        return;
    }
    if (m_State == kRecharging)
    {
        const std::int64_t recharge = GetRechargeMs();
        const std::int64_t elapsed = std::int64_t(m_Elapsed) + dt;
        // No fraction of the recharge is taken here, so a recharge of 0 ends at once without a
        // division by it.
        if (elapsed >= recharge)
        {
            m_State = kReady;
            m_Elapsed = 0;
            hud::PlaySound("hint_ready");
            return;
        }
        m_Elapsed = std::int32_t(elapsed);
    }
}

void CHintButton::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_RealWorldSeen ? 1 : 0);
    writer.WriteInt(m_Skin);
    writer.WriteInt(m_State);
    writer.WriteInt(m_Elapsed);
}

bool CHintButton::LoadState(qe::CStateReader& reader)
{
    const bool seen = reader.ReadInt() != 0;
    const std::int32_t skin = reader.ReadInt();
    const std::int32_t state = reader.ReadInt();
    const std::int32_t elapsed = reader.ReadInt();
    if (reader.HasFailed() || (skin != 1 && skin != 2) || state < 0 || state > 2 || elapsed < 0)
    {
        return false;
    }
    m_Skin = skin;
    m_RealWorldSeen = seen;
    // A use that was running goes straight to a fresh recharge.
    m_State = state == kUsing ? kRecharging : state;
    m_Elapsed = state == kUsing ? 0 : elapsed;
    return true;
}
} // namespace hx::game
