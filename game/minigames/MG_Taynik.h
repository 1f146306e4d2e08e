#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Four slots, each showing a stage of growth (grain, sprout, tree, apple): a press on a slot's
// area turns it to the next stage. The stages in slot order solve it. It draws the four pictures
// itself, centred on the areas, from 500 ms after each activation on. No saved state: a load
// starts it at its start pattern. Main thread only.
class CMG_Taynik : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1614;
    static constexpr std::int32_t kSlotCount = 4;
    static constexpr std::int32_t kRevealMs = 500;
    static constexpr std::array<const char*, kSlotCount> kPictureNames = {
        "minigame_mg_tainik_zerno", "minigame_mg_tainik_rostok", "minigame_mg_tainik_derevo",
        "minigame_mg_tainik_apple"};
    static constexpr std::array<const char*, kSlotCount> kAreaNames = {"a0", "a1", "a2", "a3"};

    void Init() override;
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    std::int32_t GetPicture(std::int32_t slot) const;
    bool IsRevealed() const { return m_Revealed; }

private:
    struct Slot
    {
        qe::CAreaObject* area = nullptr; // the scene's
        std::int32_t picture = 0;
        FloatPoint point;
    };

    std::array<Slot, kSlotCount> m_Slots;
    std::array<const CImage*, kSlotCount> m_Pictures = {}; // the texture manager's
    std::int32_t m_RevealTimer = 0;
    bool m_Revealed = false;
};
} // namespace hx::game
