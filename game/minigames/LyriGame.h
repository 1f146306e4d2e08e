#pragma once

#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A lyre put together from nine details lying in a heap, strictly in order: a glow marks where
// the next one goes. A click picks a detail up (it follows the pointer), a second drops it; only
// the next detail dropped in its glow stays, anything else goes back to the heap. No saved state.
// Main thread only.
class CLyriGame : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 304;
    static constexpr std::int32_t kDetails = 9;
    static constexpr float kHeldDepth = 1000.0f;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_HintOff ? nullptr : m_HintObject; }
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetHeld() const { return m_Held; }
    std::int32_t GetPlacedCount() const { return m_Placed; }

private:
    struct Bound
    {
        qe::CSceneObject* object = nullptr; // the scene's
        FloatRect rect;
    };

    std::int32_t m_Held = -1;
    std::int32_t m_Placed = 0;
    std::array<Bound, kDetails> m_Glows;
    std::array<Bound, kDetails> m_Lying;
    std::array<Bound, kDetails> m_Fitted;
    std::array<float, kDetails> m_Depths = {};
    bool m_HintOff = false;
    qe::CSceneObject* m_HintObject = nullptr; // the scene's "Object1"
};
} // namespace hx::game
