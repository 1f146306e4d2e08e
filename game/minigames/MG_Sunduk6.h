#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Three buttons, each showing one of three pictures: a click on a button's area cross-fades it to
// its next picture over 500 ms; clicks during a fade are ignored. Left on 0, middle on 1 and
// right on 2 at the end of a fade solve it. The panel shows with no title and no skip. It fades
// the scene's pictures by their colour and draws nothing. Presses are never taken. No saved state.
// Main thread only.
class CMG_Sunduk6 : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kButtonCount = 3;
    static constexpr std::int32_t kPictureCount = 3;
    static constexpr std::int32_t kFadeMs = 500;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kWaiting = 1,
        kFading = 2,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    // 0 left, 1 middle, 2 right.
    std::int32_t GetShown(std::int32_t button) const;

private:
    struct Button
    {
        std::array<qe::CImageObject*, kPictureCount> pictures = {}; // the scene's, as is the area
        qe::CAreaObject* area = nullptr;
        std::int32_t from = 0;
        std::int32_t to = 1;
        std::int32_t shown = 0;
    };

    std::array<Button, kButtonCount> m_Buttons;
    // 1..3 the button fading (left, middle, right); 0 none.
    std::int32_t m_Fading = 0;
    std::int32_t m_FadeTimer = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
