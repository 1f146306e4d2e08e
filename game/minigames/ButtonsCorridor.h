#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Six buttons, each with a green light that a click toggles. Lights on exactly buttons 0, 1, 3 and
// 4 solve it; a fourth light that makes any other set of four puts all six out. On the next frame
// after solving it hides its objects, leaves the win light on and completes. It takes no HUD mode;
// points are taken into the scene through the view given to Activate. No saved state. Main thread
// only.
class CButtonsCorridor : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kButtonCount = 6;
    static constexpr std::array<std::int32_t, 4> kCombination = {0, 1, 3, 4};

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_MainObject; }
    qe::CSceneObject* GetAnchorObject() override { return m_MainObject; }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    bool IsPressed(std::int32_t button) const { return m_Buttons[std::size_t(button)].pressed; }
    std::int32_t GetPressedCount() const { return m_PressedCount; }

private:
    struct Button
    {
        qe::CSceneObject* area = nullptr;  // the scene's
        qe::CSceneObject* light = nullptr; // the scene's
        bool pressed = false;
    };

    bool IsLit(const Button& button) const;
    void AllOff();

    std::array<Button, kButtonCount> m_Buttons;
    std::int32_t m_PressedCount = 0;
    qe::CSceneObject* m_WinLight = nullptr;    // the scene's
    qe::CSceneObject* m_EmptyButton = nullptr; // the scene's
};
} // namespace hx::game
