#pragma once

#include "game/hog/kit/TakeClip.h"
#include "game/hog/kit/TakeFlyMinigame.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Fifteen items, each taken by a click on its "AreaTake" area under the pointer: the item leaves
// the scene and a carried picture of it flies to its place in the fountain picture, taking that
// place's size; a short clip plays where it was taken and again where it lands. Solved once every
// item has landed and its clip is over. Mode 7, the taken items saved. Points are design pixels,
// used unconverted. Main thread only.
class CMGHogFontan : public CTakeFlyMinigame
{
public:
    static constexpr std::int32_t kItemCount = 15;
    // Its own line: nothing here is named on a panel, the wall's sockets show what to find.
    static constexpr std::int32_t kTipId = 7630;
    static constexpr float kSpeed = 300.0f; // scene units per second

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    qe::CSceneObject* GetAnchorObject() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override { m_Hints.Render(renderer); }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }
    void SaveState(qe::CStateWriter& writer) override;
    bool LoadState(qe::CStateReader& reader) override;

    std::int32_t GetRemaining() const { return m_Remaining; }
    bool IsTaken(std::int32_t i) const { return m_Items[std::size_t(i)].taken; }
    bool IsFlying(std::int32_t i) const { return m_Items[std::size_t(i)].flying; }
    bool IsOverItem() const { return m_OverItem; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Item
    {
        qe::CSceneObject* take = nullptr;
        qe::CSceneObject* carried = nullptr;
        qe::CSceneObject* put = nullptr;
        qe::CSceneObject* area = nullptr;
        FloatPoint putAt;
        FloatPoint carriedAt;
        CTakeClip clip;
        bool flying = false;
        bool taken = false;
    };

    // The carried picture on its place, at the place's size.
    static void Settle(Item& item);

    std::array<Item, kItemCount> m_Items{};
    std::int32_t m_Remaining = kItemCount;
    bool m_OverItem = false;
    CHintTargets m_Hints;
    kit::CSeededRandom m_Random;
};
} // namespace hx::game
