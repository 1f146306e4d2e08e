#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Sixteen pieces of a picture in four groups of four around the board's centre. A group's area
// turns its four pieces a quarter turn clockwise about the group's centre; the central area turns
// the four innermost pieces (one of each group) a quarter turn about the board's centre. Each turn
// takes a second. A piece standing in the group it belongs to is highlighted; all sixteen there
// finish the puzzle. Points are used as the game window gives them. No saved state. Main thread
// only; every object is the scene's.
class CMG_Image : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1567;
    static constexpr std::int32_t kGroups = 4;
    static constexpr std::int32_t kSlots = 4;
    static constexpr float kCentreX = 650.0f;
    static constexpr float kCentreY = 370.0f;
    static constexpr float kGroupDistance = 273.0f;
    static constexpr float kSlotDistance = 133.0f;
    static constexpr float kInnerDistance = kGroupDistance - kSlotDistance;
    static constexpr float kFirstAngle = 3.925f;
    static constexpr float kQuarterTurn = 1.57f;
    static constexpr float kTurnPerMs = 0.00157f;
    static constexpr const char* kTurnSound = "minigame_parcel_select";

    enum class State : std::int32_t
    {
        kIdle = 0,
        kGroupTurning = 1,
        kInnerTurning = 2,
        kDone = 3,
    };
    State GetState() const { return m_State; }

    struct Slot
    {
        qe::CImageObject* piece = nullptr; // null only when the scene lacks pieces
        float angle = 0.0f;
        std::int32_t value = -1; // the group the piece belongs to
    };

    struct Group
    {
        std::array<Slot, kSlots> slots = {};
        std::int32_t inner = 0; // the slot facing the board's centre
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    const Group& GetGroup(std::int32_t g) const { return m_Groups[std::size_t(g)]; }
    // Pieces standing in their own group.
    std::int32_t CountPlaced() const;

private:
    void PlacePieces();
    void TakePiece(qe::CImageObject* piece, std::int32_t value);
    void EndGroupTurn();
    void EndInnerTurn();
    void TestWin();

    std::array<Group, kGroups> m_Groups = {};
    qe::CAreaObject* m_Centre = nullptr;
    std::array<qe::CAreaObject*, kGroups> m_GroupAreas = {};
    Group* m_Turning = nullptr;
    float m_Progress = 0.0f;
    qe::CImageObject* m_Highlight = nullptr;
    State m_State = State::kIdle;
};
} // namespace hx::game
