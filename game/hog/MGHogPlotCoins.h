#pragma once

#include "game/hog/kit/TakeClip.h"
#include "game/hog/kit/TakeFlyMinigame.h"
#include "game/interface/HintTargets.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Eleven coins, each taken by a click on its "AreaTake" area under the pointer: the coin flies to
// a point above the inventory bar and vanishes there, a short clip playing where it was taken and
// where it vanished; the panel's title counts the coins and a star clip follows the pointer.
// Solved once every coin has arrived and its clip is over. Mode 3, nothing saved. Points are
// design pixels, used unconverted. Main thread only.
class CMGHogPlotCoins : public CTakeFlyMinigame
{
public:
    static constexpr std::int32_t kCoinCount = 11;
    // Its own line: the panel counts the coins, it names nothing to find.
    static constexpr std::int32_t kTipId = 7640;
    static constexpr std::int32_t kFirstTitleId = 613;
    static constexpr float kSpeed = 300.0f; // scene units per second
    static constexpr const char* kBarImage = "gui_gui_velmoria_real_hoginventary";

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override { m_Hints.Render(renderer); }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetCollected() const { return m_Collected; }
    bool IsTaken(std::int32_t i) const { return m_Coins[std::size_t(i)].taken; }
    bool IsFlying(std::int32_t i) const { return m_Coins[std::size_t(i)].flying; }
    FloatPoint GetTarget() const { return m_Target; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Coin
    {
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* area = nullptr;
        FloatPoint at;
        CTakeClip clip;
        bool flying = false;
        bool taken = false;
    };

    std::array<Coin, kCoinCount> m_Coins{};
    FloatPoint m_Target{640.0f, 800.0f};
    qe::CClipObject* m_Stars = nullptr; // the scene's
    std::int32_t m_Collected = 0;
    std::int32_t m_Remaining = kCoinCount;
    bool m_OverItem = false;
    CHintTargets m_Hints;
};
} // namespace hx::game
