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
// The item panel with click areas plus two actions, each with a task line removed by its last
// click: shears dragged onto a bush that is cut, chalk dragged onto the wall that draws a cross,
// then the cross; a wedge set on a statue, a hammer dragged onto it that breaks the head, then
// the statue. A dragged image follows the pointer and the next press drops it; a miss puts it
// back. The panel's items take presses first. Solved once every item is found and both lines are
// removed. Mode 7, no saved state. Points are design pixels, used unconverted. Main thread only.
class CMG_HOG_Ulica : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTipId = 1957;
    static constexpr std::array<names::StringId, 2> kTaskIds{1473, 1477};
    static constexpr float kParked = 1500.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kHoldShears = 1,
        kBushClip = 2,
        kHoldChalk = 3,
        kDrawClip = 4,
        kHoldWedge = 5,
        kHoldHammer = 6,
        kBreakClip = 7,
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
    bool IsCut() const { return m_Cut; }
    bool IsDrawn() const { return m_Drawn; }
    bool IsPlaced() const { return m_Placed; }
    bool IsBroken() const { return m_Broken; }
    bool IsActionDone(std::int32_t action) const;

private:
    bool ClickIdle(float x, float y);
    bool Drop(float x, float y);
    // Dragged from where the press took it, its picture left behind hidden.
    void Lift(qe::CSceneObject* picture, qe::CSceneObject* dragged, float x, float y, State state);
    void SetTarget(std::int32_t target, const qe::CSceneObject* at, const qe::CSceneObject* secondary);

    HogInventoryAreas m_Panel;
    std::int32_t m_Timer = 0;
    std::array<std::int32_t, 2> m_Tasks{-1, -1};
    CHeldObject m_Held;

    // "superhog_0"
    qe::CSceneObject* m_Tkrest = nullptr;
    qe::CClipObject* m_Ccust = nullptr;
    qe::CSceneObject* m_Tmelten = nullptr;
    qe::CSceneObject* m_Tmelmove = nullptr;
    bool m_Cut = false;
    qe::CSceneObject* m_Tnojn = nullptr;
    qe::CSceneObject* m_Tnojnmove = nullptr;
    qe::CSceneObject* m_Akust = nullptr;
    bool m_Drawn = false;
    qe::CSceneObject* m_Ameldraw = nullptr;
    qe::CClipObject* m_Cmeldraw = nullptr;
    bool m_Done0 = false;
    qe::CClipObject* m_Cmelend = nullptr;
    // "superhog_1"
    bool m_Placed = false;
    qe::CSceneObject* m_Tstames = nullptr;
    qe::CSceneObject* m_Tstamesmove = nullptr;
    qe::CSceneObject* m_Aleo = nullptr;
    bool m_Broken = false;
    qe::CSceneObject* m_Tmol = nullptr;
    qe::CClipObject* m_Cgolov = nullptr;
    bool m_Done1 = false;
    qe::CSceneObject* m_Tleo = nullptr;

    CHintTargets m_Hints;
    State m_State = State::kIdle;
};
} // namespace hx::game
