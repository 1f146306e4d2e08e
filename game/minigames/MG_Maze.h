#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// One of the two tokens: its image, where it is, where it is going and where it started.
struct MazeToken
{
    qe::CImageObject* image = nullptr;
    std::int32_t firstNode = 0; // its maze's first node position
    FloatPoint at;
    FloatPoint target;
    FloatPoint start;
    float speed = 80.0f; // px per second
    bool hasKey = false;
    bool moving = false;
};

// Two tokens walk two mazes at once: an arrow click moves the clicked token that way and the
// other token the same way with left and right exchanged, when its node has such a way. Each must
// walk over its key and stand on its goal. "reset" puts both back at any time. The node positions
// come from the scene's markers; the links between them are fixed here. Clicks are never taken,
// so they reach the scene script too. No saved state. Main thread only; every object is the
// scene's.
class CMG_Maze : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5108;
    static constexpr std::int32_t kNodeCount = 47;
    static constexpr std::int32_t kFirstMazeNodes = 23;
    static constexpr std::int32_t kSlots = 4;
    static constexpr float kArrowDistance = 35.0f;
    static constexpr float kKeyLift = 15.0f;
    static constexpr float kHalfTurn = 3.1415f;

    enum class State : std::int32_t
    {
        kLayOut = 0,
        kWaiting = 1,
        kMoving = 2,
        kWon = 3,
        kFinished = 4,
    };
    State GetState() const { return m_State; }

    // The neighbour positions of a node by slot (-1 none): slots 0 and 2 are opposite ways, as
    // are 1 and 3; the mirrored way exchanges 1 and 3.
    using Links = std::array<std::int32_t, kSlots>;
    static const std::array<Links, kNodeCount>& GetLinks();
    static std::int32_t MirroredSlot(std::int32_t slot) { return slot == 1 ? 3 : (slot == 3 ? 1 : slot); }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // Solved, the mode was given back at the finish already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The node position token t stands on or walks to.
    std::int32_t GetNode(std::int32_t t) const;
    const MazeToken& GetToken(std::int32_t t) const { return m_Tokens[std::size_t(t)]; }

private:
    qe::CImageObject* Arrow(std::int32_t t, std::int32_t slot) const
    {
        return m_Arrows[std::size_t(t)][std::size_t(slot)];
    }
    void PlaceArrows();
    void HideArrows();
    // Which node each token goes to for the arrow under the point; false when no arrow is hit.
    bool FindClickedArrow(float x, float y, std::array<std::int32_t, 2>& targets) const;
    void StepToken(MazeToken& token);
    void CarryKeys();
    void ResetMaze();

    std::array<MazeToken, 2> m_Tokens = {};
    std::array<std::array<qe::CImageObject*, kSlots>, 2> m_Arrows = {};
    std::array<std::array<bool, kSlots>, 2> m_ArrowEnabled = {};
    std::array<std::int32_t, 2> m_Current = {}; // node indices within each maze
    std::array<FloatPoint, kNodeCount> m_Nodes = {};
    qe::CImageObject* m_Reset = nullptr;
    qe::CImageObject* m_DoorOpen = nullptr;
    std::array<qe::CImageObject*, 2> m_Keys = {};
    std::array<FloatPoint, 2> m_KeyStarts = {};
    State m_State = State::kLayOut;
};
} // namespace hx::game
