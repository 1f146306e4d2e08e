#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 6 x 6 board of coins showing one of two faces. A selected coin jumps, in any of eight
// directions, over one or two coins next to it in a line onto the empty cell behind them, and
// every coin jumped over turns to its other face. A stage is won when every coin shows its second
// face; after the third of three fixed stages the puzzle is solved. A reset button lays the stage
// out again. It draws the coins itself; the next stage is laid out by the drawing after the win.
// Presses are never taken (it plays its own sounds). No saved state. Main thread only.
class CMiDoska1 : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 475;
    static constexpr std::int32_t kStageWonText = 939;
    static constexpr std::int32_t kSize = 6;
    static constexpr std::int32_t kCoinCount = 10;
    static constexpr std::int32_t kStageCount = 3;
    static constexpr std::int32_t kHandCursor = 101;
    static constexpr float kBounceLimit = 5.0f;

    enum class State : std::int32_t
    {
        kPlaying = 0,
        kNextStage = 1,
        kSolved = 2,
    };
    State GetState() const { return m_State; }

    enum Face : std::int32_t
    {
        kVavevo = 0,
        kKruk = 1,
    };

    struct Move
    {
        std::int32_t column = 0;
        std::int32_t row = 0;
        std::int32_t dc = 0;
        std::int32_t dr = 0;
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Skip() override { m_Solved = true; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetStage() const { return m_Stage; }
    // -1 an empty cell, else the face of the coin there.
    std::int32_t GetFace(std::int32_t column, std::int32_t row) const;
    bool IsSelected(std::int32_t column, std::int32_t row) const;
    std::int32_t GetMoveCount() const { return m_MoveCount; }
    const Move& GetMove(std::int32_t i) const { return m_Moves[std::size_t(i)]; }
    std::int32_t GetVavevoCount() const { return m_VavevoCount; }
    // The bounce speed every board shares for the life of the program, px per ms.
    static float GetBounceSpeed() { return s_BounceSpeed; }
    // For tests that need a known start.
    static void ResetBounceSpeed() { s_BounceSpeed = 0.01f; }

private:
    struct Coin
    {
        std::int32_t face = kKruk;
        bool selected = false;
        float bounce = 0.0f;
    };

    static std::size_t Cell(std::int32_t column, std::int32_t row)
    {
        return std::size_t(kSize * column + row);
    }
    static bool OnBoard(std::int32_t column, std::int32_t row)
    {
        return column >= 0 && column < kSize && row >= 0 && row < kSize;
    }
    void LayOut();
    void ClearSelection();
    void FindMoves();
    void Select(std::int32_t column, std::int32_t row);
    // True when the turn won the last stage.
    bool Turn(Coin* coin);
    void DrawCoin(CRenderer& renderer, Coin& coin, float x, float y);

    static inline float s_BounceSpeed = 0.01f;

    std::array<Coin, kCoinCount> m_Coins;
    Coin* m_Selected = nullptr;
    std::int32_t m_SelectedColumn = 0;
    std::int32_t m_SelectedRow = 0;
    const CImage* m_Kruk = nullptr; // the texture manager's, as are the others
    const CImage* m_Vavevo = nullptr;
    const CImage* m_Highlight = nullptr;
    const CImage* m_Mark = nullptr;
    std::int32_t m_Stage = 0;
    std::array<Coin*, kSize* kSize> m_Board = {};
    std::int32_t m_CoinCount = 0;
    std::int32_t m_VavevoCount = 0;
    qe::CAreaObject* m_Reset = nullptr; // the scene's
    std::int32_t m_MoveCount = 0;
    std::array<Move, 8> m_Moves = {};
    qe::CSceneObject* m_HintObject = nullptr; // the scene's
    State m_State = State::kPlaying;
};
} // namespace hx::game
