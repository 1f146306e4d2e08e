#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace hx::game
{
// Twenty-three stacked blocks in two grid areas of 10 x 4 cells. A block no other block in front
// of it covers can be picked up (a press), dragged and put down (a press) on a free snapped place
// inside an area; a press over a taken or outside place lets it glide back. A reset button lays
// the blocks out again. Block 0 uncovered (only block 0 or 1 at its centre, block 1 itself
// uncovered) solves it. Each block has two tinted copies of its own: a glow (can it be taken, is
// the place free) and a ghost where it was taken. Presses are never taken; it plays its own
// clicks. No saved state. Main thread only.
class CMGSunduk : public CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedPut = "plank where it does not fit";
    std::span<const char* const> GetRefusalKinds() const override;

    static constexpr std::int32_t kTitleId = 303;
    static constexpr std::int32_t kBlockCount = 23;
    static constexpr std::int32_t kColumns = 10;
    static constexpr float kUnplacedDepth = -1000.0f;
    static constexpr std::int32_t kRows = 4;
    static constexpr float kGlideSpeed = 15.0f;
    static constexpr std::int32_t kHandCursor = 101;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kDragging = 2,
        kGliding = 3,
        kSolved = 5,
    };
    State GetState() const { return m_State; }

    CMGSunduk();
    ~CMGSunduk() override;

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetDragged() const { return m_Dragged; }
    FloatPoint GetBlockPosition(std::int32_t block) const;
    // What the copies show: hovered, and whether the block may be taken (or dropped where it is).
    bool IsHovered(std::int32_t block) const;
    bool IsFree(std::int32_t block) const;
    const qe::CImageObject* GetGlow(std::int32_t block) const;
    const qe::CImageObject* GetGhost(std::int32_t block) const;
    // -1 when no block's reduced box holds the point.
    std::int32_t BlockAt(float x, float y) const;
    bool IsUncovered(std::int32_t block) const;

private:
    struct Block
    {
        qe::CImageObject* object = nullptr; // the scene's
        std::unique_ptr<qe::CSceneObject> glowCopy;
        std::unique_ptr<qe::CSceneObject> ghostCopy;
        qe::CImageObject* glow = nullptr; // views of the copies above
        qe::CImageObject* ghost = nullptr;
        FloatPoint position;
        FloatPoint lastValid;
        FloatPoint start;
        bool hovered = false;
        bool free = false;
        bool returning = false;
    };

    FloatRect ReducedBox(std::int32_t block) const;
    FloatRect FullRect(std::int32_t block) const;
    bool OverlapsDropBlocker(const FloatRect& box, std::int32_t except) const;
    bool IsInsideArea(const FloatRect& rect) const;
    bool IsOnResetButton() const;
    void Snap(qe::CAreaObject* area, Block& block);
    void Reset();
    void TestWin();

    std::int32_t m_Dragged = -1;
    std::array<Block, kBlockCount> m_Blocks;
    std::array<qe::CAreaObject*, 2> m_Areas = {}; // the scene's
    qe::CSceneObject* m_ResetButton = nullptr;    // the scene's
    const CImage* m_Cell = nullptr;               // the texture manager's
    State m_State = State::kNotStarted;
};
} // namespace hx::game
