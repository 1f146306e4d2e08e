#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/anim/ClipInstance.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The glow targets a minigame answers a hint with: thirty primary slots listed in the order they
// were added (at most 29 counted), thirty secondary ones shown beside the primary of the same
// index, each glowing for 5000 ms under a "hint_glow" clip. A shown hint costs the hint button
// its recharge. Points are in the minigame scene's coordinates. Removing a slot that is not listed
// changes nothing, and a slot still listed is never written by Add, so the count always matches
// the order list. Main thread only.
class CHintTargets
{
public:
    // What the targets ask of the running game: whether a hint may show, the hint button, and
    // where a scene point lies on the screen. Installed by the minigames' HUD; without one every
    // hint is refused.
    class IHost
    {
    public:
        virtual ~IHost() = default;
        virtual std::int32_t GetDifficulty() const = 0;
        // The interface mode on top of the stack.
        virtual std::int32_t GetMode() const = 0;
        virtual bool IsHintReady() const = 0;
        // The hint button drops its own hint, uses this one and recharges.
        virtual void StartHintUse() = 0;
        // The top scene view's screen point of the scene point.
        virtual FloatPoint SceneToScreen(FloatPoint scene) const = 0;
    };
    // null: no host. The caller keeps host alive while it is installed.
    static void SetHost(IHost* host);

    static constexpr std::int32_t kCapacity = 30;
    // Entries of the order list that count; the last one never does.
    static constexpr std::int32_t kMaxListed = kCapacity - 1;
    static constexpr std::int32_t kGlowMs = 5000;
    enum SlotState : std::uint8_t
    {
        kFree = 0,
        kListed = 1,
        kGlowing = 2,
    };

    CHintTargets();

    // The next primary slot, listed last; false when 29 are listed (nothing changes then).
    bool Add(float x, float y);
    // As Add, giving the slot it used, or -1 when nothing was added.
    std::int32_t AddSlot(float x, float y);
    // The secondary slot after the last one added; the last slot is written again once reached.
    void AddSecondary(float x, float y);
    // A slot's point, listed or not; indices outside 0..29 are ignored.
    void Set(std::int32_t slot, float x, float y);
    void SetSecondary(std::int32_t slot, float x, float y);
    // Takes a listed slot out of the order list; any other index changes nothing.
    void Remove(std::int32_t slot);
    void Reset();
    void ResetSecondary();
    void StopGlows();
    bool IsEmpty() const { return m_Count == 0; }
    std::int32_t GetCount() const { return m_Count; }

    // False at difficulty 1 inside a minigame, with nothing listed, without a host or while the
    // hint button is not ready; else the button starts its use and one listed slot glows.
    bool ShowFirst();
    // As ShowFirst, with a listed slot chosen by the C library's rand.
    bool ShowRandom();
    void Update();
    void Render(CRenderer& renderer);

    SlotState GetState(std::int32_t slot) const;
    SlotState GetSecondaryState(std::int32_t slot) const;
    // The listed slot at position i of the order list, or -1.
    std::int32_t GetListed(std::int32_t i) const;
    // The glowing primary slot, or -1.
    std::int32_t GetGlowing() const;
    const misc::anim::CClipInstance& GetGlow() const { return m_Glow; }
    const misc::anim::CClipInstance& GetSecondaryGlow() const { return m_SecondaryGlow; }

private:
    struct Slot
    {
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t elapsed = 0;
        SlotState state = kFree;
    };

    bool MayShow() const;
    void Show(std::int32_t slot);
    bool IsListed(std::int32_t slot) const;
    static bool InRange(std::int32_t slot) { return slot >= 0 && slot < kCapacity; }

    misc::anim::CClipInstance m_Glow;
    misc::anim::CClipInstance m_SecondaryGlow;
    std::array<Slot, kCapacity> m_Primary{};
    std::array<Slot, kCapacity> m_Secondary{};
    std::array<std::int32_t, kCapacity> m_Order{};
    std::int32_t m_Count = 0;
    std::int32_t m_Next = 0;
    std::int32_t m_NextSecondary = 0;
};
} // namespace hx::game
