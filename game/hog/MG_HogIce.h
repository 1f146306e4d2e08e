#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Watches the scene's twelve word clips, which its own script hides as their items are found,
// and completes once all twelve have a state word of exactly 2 (hidden and nothing else). It draws
// nothing and passes every press to the HUD's hint button without taking it. No saved state: each
// find asks for the save file to be written, since the scene keeps every find.
// Main thread only.
class CMG_HogIce : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kWords = 12;
    static constexpr std::uint16_t kHiddenWord = 2;

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    // The word clips in their order; the ids the scene must hold.
    static const std::array<const char*, kWords>& WordIds();
    std::int32_t CountHiddenWords() const;

private:
    std::array<qe::CSceneObject*, kWords> m_Words{};
    // The hidden words counted at the last frame (-1 before the first): a find since asks for
    // the save.
    std::int32_t m_SeenHidden = -1;
};
} // namespace hx::game
