#pragma once

#include "game/minigames/PlanetMiniGame.h"

// The rocket board with four fixed planets, on which the player first picks the rocket's start on
// a free border cell. It runs with the inventory live and has sounds of its own: at the start and
// the reset, once each time the rocket comes to rest on an unfinished board, at the solve and at
// a skip. "Reset" returns to choosing a start. No saved state. Main thread only.
class CPlanetMiniGame2 : public CPlanetMiniGame
{
public:
    void Init() override;
    void Activate(qe::CSceneView* view) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

protected:
    void UpdateWaiting() override;
    void OnSkip() override;

private:
    void Reset();
    // State 0: a free border cell becomes the start.
    bool TryChooseStart(std::int32_t cell);
};
