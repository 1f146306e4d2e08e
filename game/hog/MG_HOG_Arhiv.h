#pragma once

#include "engine/misc/CodeName.h"
#include "game/hog/HogInventoryAreas.h"
#include "game/hog/kit/HeldObject.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The item panel with click areas plus three small actions, each with a task line removed by its
// last click: a switch that powers a lamp, then the lamp; a broom dragged onto a cobweb that
// reveals a sign, then the sign; a card dragged onto its slot, then the slot again. A dragged
// image follows the pointer and the next press drops it; a miss puts it back. Solved once every
// item is found and every task line removed. Mode 3, no saved state. Points are design pixels,
// used unconverted. Main thread only.
class CMG_HOG_Arhiv : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTipId = 1957;
    static constexpr std::array<names::StringId, 3> kTaskIds{1488, 1489, 1490};
    static constexpr float kParked = 1500.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kPowerClip = 1,
        kLampClip = 2,
        kHoldBroom = 3,
        kBroomClip = 4,
        kHoldCard = 5,
        kCardClip = 6,
    };
    State GetState() const { return m_State; }

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    HogInventoryAreas& GetPanel() { return m_Panel; }
    CHintTargets& GetHintTargets() { return m_Hints; }
    bool IsStepDone(std::int32_t action, std::int32_t step) const;

private:
    bool Drop(float x, float y, qe::CSceneObject* area);
    bool ClickIdle(float x, float y);
    // The last click of an action; nothing changes when the line cannot start going.
    bool EndAction(std::int32_t action, qe::CSceneObject* at);

    HogInventoryAreas m_Panel;
    std::int32_t m_Timer = 0;
    CHeldObject m_Held;
    std::array<std::int32_t, 3> m_Tasks{-1, -1, -1};
    // Per action, its first and its last step.
    std::array<std::array<bool, 2>, 3> m_Steps{};

    // The switch that powers the lamp, then the lamp ("superhog_0").
    qe::CClipObject* m_LampLightClip = nullptr;
    qe::CSceneObject* m_Switch = nullptr;
    qe::CClipObject* m_FlickerClip = nullptr;
    qe::CClipObject* m_PowerClip = nullptr;
    qe::CSceneObject* m_LampArea = nullptr;
    // The broom that sweeps the cobweb off the sign, then the sign ("superhog_1").
    qe::CClipObject* m_SweepClip = nullptr;
    qe::CSceneObject* m_Cobweb = nullptr;
    qe::CSceneObject* m_Broom = nullptr;
    qe::CSceneObject* m_Sign = nullptr;
    qe::CSceneObject* m_CobwebArea = nullptr;
    // The card that goes into its slot, then the slot ("superhog_2").
    qe::CClipObject* m_CardClip = nullptr;
    qe::CSceneObject* m_Card = nullptr;
    qe::CSceneObject* m_SlotArea = nullptr;
    qe::CSceneObject* m_Slot = nullptr;

    CHintTargets m_Hints;
    State m_State = State::kIdle;
};
} // namespace hx::game
