#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Three boxes in the scene, each put away by a click on its area: the box is hidden and the next
// "in place" picture shown, always in the order c, b, a whichever box was clicked. All three away
// finishes the minigame. It takes no HUD mode and gives none back. No saved state. Main thread only.
class CMG_Yshik11 : public CPuzzleMinigame
{
public:
    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kOpen = 1,
        kFinished = 5, // the end has run
    };
    State GetState() const { return m_State; }

    static constexpr std::int32_t kBoxCount = 3;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override { ViewOnlyActivate(view); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    bool IsTaken(std::int32_t box) const { return box >= 0 && box < kBoxCount && m_Taken[std::size_t(box)]; }
    std::int32_t GetTakenCount() const { return m_TakenCount; }

private:
    std::array<qe::CImageObject*, kBoxCount> m_Boxes = {};   // the scene's
    std::array<qe::CImageObject*, kBoxCount> m_InPlace = {}; // the scene's, in showing order
    std::array<qe::CAreaObject*, kBoxCount> m_Areas = {};    // the scene's
    std::array<bool, kBoxCount> m_Taken = {};
    std::int32_t m_TakenCount = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
