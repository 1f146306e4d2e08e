#pragma once

#include "game/hog/HogInventory.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <cstdint>

namespace hx::game
{
// The plainest special hidden-object scene: the groups "hog_..." are its items, named on the
// fading item panel; the last item's removal solves it. The HUD stays in mode 7 with the
// inventory live and the hint button on; the hint points at "tfon". No saved state: a loaded game
// shows every item again. Points are design pixels, used unconverted. Main thread only.
class CMG_HOG_Palatka : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTipId = 1957;

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override { m_Panel.Render(renderer); }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    HogInventory& GetPanel() { return m_Panel; }

private:
    HogInventory m_Panel;
};
} // namespace hx::game
