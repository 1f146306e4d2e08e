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
class CInterface;

// The HUD's hint button in the skin of the world: ready, using a hint, then recharging for a
// time that grows with the profile's difficulty. Its videos and the hint search come later.
// Main thread only.
class CHintButton
{
public:
    // The figure the interface counts for the 16 bytes it writes.
    static constexpr std::uint32_t kStateSize = 13;

    enum State : std::int32_t
    {
        kReady = 0,
        kUsing = 1,
        kRecharging = 2,
    };
    static constexpr std::int64_t kRechargeStepMs = 60000;

    void Init(const CInterface& hud) { m_Hud = &hud; }
    // Ready again, at a level start.
    void Reset();
    void SetSkin(std::int32_t skin);
    std::int32_t GetSkin() const { return m_Skin; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // Forgets the hint it shows.
    void DropHint() {}
    // Ready for a hint: neither using one nor recharging.
    bool IsReady() const { return m_State == 0; }
    // A hint shown by someone else (a minigame's own targets): the button uses it and recharges.
    void StartUse()
    {
        DropHint();
        m_State = 1;
        m_Elapsed = 0;
    }
    void ToggleRecharge() { m_RechargeOff = !m_RechargeOff; }
    bool IsRechargeOff() const { return m_RechargeOff; }

    std::int32_t GetState() const { return m_State; }
    std::int32_t GetElapsed() const { return m_Elapsed; }
    // The recharge in ms: (difficulty + 1) minutes, none while the developer switch is on.
    std::int64_t GetRechargeMs() const;

    void Update();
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
    const CInterface* m_Hud = nullptr;
};
} // namespace hx::game
