#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Two door leaves, each with a column of ten picture halves. Two halves of one column are swapped
// by clicking one and then the other; the move area closes the doors, which slide 67 px toward
// each other in 250 ms and mark every row whose halves belong together. Ten matching rows finish
// the puzzle with the doors closed; otherwise the move area opens them again. Points are used as
// the game window gives them. No saved state. Main thread only; every object is the scene's.
class CMG_Instr : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5101;
    static constexpr std::int32_t kRows = 10;
    static constexpr float kFirstRowY = 220.0f;
    static constexpr float kRowStep = 45.0f;
    static constexpr float kLeftInset = 11.0f;
    static constexpr float kTravel = 67.0f;
    static constexpr float kSpeedPerMs = 0.268f;
    static constexpr std::int32_t kMoveMs = 250;
    static constexpr const char* kMoveSound = "minigame_parcel_select";

    enum class State : std::int32_t
    {
        kOpen = 0,
        kClosing = 1,
        kClosed = 2,
        kOpening = 3,
    };
    State GetState() const { return m_State; }

    struct Row
    {
        qe::CImageObject* half = nullptr;
        qe::CImageObject* select = nullptr;
        qe::CImageObject* ok = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t value = -1; // the picture the half belongs to
        float xCopy = 0.0f;
    };

    struct Door
    {
        qe::CImageObject* image = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        std::array<Row, kRows> rows = {};
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // Solved, the mode was given back at the end of the closing already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    const Door& GetLeft() const { return m_Left; }
    const Door& GetRight() const { return m_Right; }
    // -1 none; 0 left, 1 right.
    std::int32_t GetSelectedDoor() const;
    std::int32_t GetSelectedRow() const { return m_SelectedRow; }

private:
    void BindLeft();
    void BindRight();
    bool ClickOpen(float x, float y);
    void StartMove(State state);
    void ClearSelection();
    void Swap(Door& door, std::int32_t a, std::int32_t b);
    void PlaceDoors(float d);
    void EndClosing();

    qe::CImageObject* m_Key = nullptr;
    qe::CAreaObject* m_MoveArea = nullptr;
    Door m_Left;
    Door m_Right;
    std::int32_t m_MoveTime = 0;
    Door* m_SelectedDoor = nullptr;
    std::int32_t m_SelectedRow = -1;
    State m_State = State::kOpen;
};
} // namespace hx::game
