#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// A key and ten cells. A click picks the key up (it follows the pointer inside the working area)
// and a click on a cell tries it there: the fifth cell plays its clip and solves the puzzle, any
// other plays the "wrong" clip beside the cell and the key goes back. Points come through the
// scene view. No saved state. Main thread only.
class CMG_Yacheyki : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1566;
    static constexpr std::int32_t kCells = 10;
    static constexpr std::int32_t kRightCell = 5;
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedCell = "key in a cell it does not open";
    std::span<const char* const> GetRefusalKinds() const override;
    static constexpr float kKeyDx = 60.0f;
    static constexpr float kKeyDy = 45.0f;
    static constexpr float kWrongDx = -53.0f;
    static constexpr float kWrongDy = 62.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kInHand = 1,
        kWrong = 2,
        kRight = 3,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

private:
    // Places the key, then pulls it back inside the working area when there is one.
    void PlaceKey(float x, float y);

    qe::CAreaObject* m_KeyArea = nullptr; // the scene's "Area_Key"
    qe::CImageObject* m_Key = nullptr;    // the scene's "Texture_Key"
    FloatPoint m_KeyHome;
    qe::CClipObject* m_RightClip = nullptr; // the scene's "Clip_True"
    qe::CClipObject* m_WrongClip = nullptr; // the scene's "Clip_False"
    std::array<qe::CAreaObject*, kCells> m_Cells = {};
    std::int32_t m_ClipTime = 0;
    qe::CAreaObject* m_WorkingArea = nullptr; // the scene's, or null when it has none
    State m_State = State::kIdle;
};
} // namespace hx::game
