#pragma once

#include "engine/misc/anim/ClipInstance.h"
#include "game/minigames/kit/SeededRandom.h"

#include <array>
#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace hx::game
{
// The glow targets a scene answers the hint button with: thirty primary slots in the order they
// were listed, thirty secondary ones shown beside the primary of the same index, each glowing for
// 5000 ms under a "hint_glow" clip. Removing a slot that is not listed changes nothing, so the
// count always matches the order list. Main thread only.
class CHintTargets
{
public:
    static constexpr std::int32_t kCapacity = 30;
    static constexpr std::int32_t kGlowMs = 5000;
    enum SlotState : std::uint8_t
    {
        kFree = 0,
        kListed = 1,
        kGlowing = 2,
    };

    CHintTargets();

    // The next free primary slot, listed last; false when all are used.
    bool Add(float x, float y);
    // As Add, giving the slot it used, or -1 when all are used.
    std::int32_t AddSlot(float x, float y);
    bool AddSecondary(float x, float y);
    void Set(std::int32_t slot, float x, float y);
    void SetSecondary(std::int32_t slot, float x, float y);
    void Remove(std::int32_t slot);
    void Reset();
    void ResetSecondary();
    bool IsEmpty() const { return m_Count == 0; }
    std::int32_t GetCount() const { return m_Count; }

    // False at difficulty 1, with nothing listed or while the hint button is not ready; else the
    // button starts its recharge and one listed slot glows.
    bool ShowFirst();
    bool ShowRandom();
    void Update();
    void Render(CRenderer& renderer);

    SlotState GetState(std::int32_t slot) const;
    // The glowing primary slot, or -1.
    std::int32_t GetGlowing() const;
    kit::CSeededRandom& GetRandom() { return m_Random; }

private:
    struct Slot
    {
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t elapsed = 0;
        SlotState state = kFree;
    };

    bool Show(std::int32_t slot);
    static bool InRange(std::int32_t slot) { return slot >= 0 && slot < kCapacity; }

    std::array<Slot, kCapacity> m_Primary{};
    std::array<Slot, kCapacity> m_Secondary{};
    std::array<std::int32_t, kCapacity> m_Order{};
    std::int32_t m_Count = 0;
    std::int32_t m_Next = 0;
    std::int32_t m_SecondaryCount = 0;
    misc::anim::CClipInstance m_Glow;
    misc::anim::CClipInstance m_SecondaryGlow;
    kit::CSeededRandom m_Random;
};
} // namespace hx::game
