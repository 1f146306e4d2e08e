#pragma once

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
// The HUD's hint button in the skin of the world. For now it keeps its skin, its state and its
// recharge time, and whether it is enabled; the videos, the recharge and the hint search come
// later. Main thread only.
class CHintButton
{
public:
    // The figure the interface counts for the 16 bytes it writes.
    static constexpr std::uint32_t kStateSize = 13;

    // Ready again, at a level start.
    void Reset();
    void SetSkin(std::int32_t skin);
    std::int32_t GetSkin() const { return m_Skin; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // Forgets the hint it shows.
    void DropHint() {}
    void ToggleRecharge() { m_RechargeOff = !m_RechargeOff; }
    bool IsRechargeOff() const { return m_RechargeOff; }

    void Update() {}
    void Render(CRenderer&) {}
    bool OnMouseDown(std::int32_t, std::int32_t) { return false; }
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False for a skin other than 1 or 2 or a state outside 0..2; nothing is applied then.
    bool LoadState(qe::CStateReader& reader);

private:
    bool m_RealWorldSeen = false;
    std::int32_t m_Skin = 2;
    std::int32_t m_State = 0;
    std::int32_t m_Elapsed = 0;
    bool m_Enabled = true;
    bool m_RechargeOff = false;
};
} // namespace hx::game
