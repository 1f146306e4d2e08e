#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hx::game
{
// A journal page with a grid of 5 rows of 7 cells. One row is open at a time: its cells fade in
// a minus mark each and a click toggles a tick at the pointer. A row ticked exactly as its
// solution makes its card glow for 1500 ms and vanish, and the next row opens; after the fifth
// the completed page is shown. The class draws the minus marks (copies it owns), the open row's
// card and the pen. No saved state. Main thread only.
class CMGZhurnal : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 299;
    static constexpr std::int32_t kRows = 5;
    static constexpr std::int32_t kColumns = 7;
    static constexpr std::int32_t kCells = kRows * kColumns;
    static constexpr std::int32_t kGlowMs = 1500;
    static constexpr std::int32_t kStartDelayMs = 200;
    static constexpr float kPenDx = 115.0f;
    static constexpr float kPenDy = -155.0f;

    enum class State : std::int32_t
    {
        kWaiting = 0,
        kPlaying = 1,
        kGlowing = 2,
        kDone = 3,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    CMGZhurnal();
    ~CMGZhurnal() override;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override;
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetCurrentRow() const { return m_CurrentRow; }
    bool IsTicked(std::int32_t row, std::int32_t column) const;
    bool IsRowDone(std::int32_t row) const;
    // The minus mark of a cell, as drawn; null outside the grid.
    const qe::CImageObject* GetMinusMark(std::int32_t row, std::int32_t column) const;

    // The start delay is shared by every journal of a run, so only the first one waits; tests
    // put it back to make their order not matter.
    static void RestartStartDelayForTests();

private:
    struct Sprite
    {
        qe::CImageObject* primary = nullptr;   // the scene's
        qe::CImageObject* secondary = nullptr; // a cell's minus mark, owned by minus
        std::unique_ptr<qe::CSceneObject> minus;
        bool shown = false;
        FloatPoint position;
        std::int32_t value = 255;
        std::int32_t minimum = 0;
        std::int32_t maximum = 255;
        std::int32_t speed = 0;
        bool pulse = false;
        std::int32_t fadeTime = 0;
        std::int32_t fadeLength = 0;
        std::int32_t fadeDelay = 0;
        bool tick = false;
        // For cards: done.
        bool solution = false;
    };

    static void Bind(Sprite& sprite, qe::CImageObject* image, bool shown);
    static void UpdateSprite(Sprite& sprite, std::int32_t ms);
    bool IsInside(const Sprite& cell, float x, float y) const;
    void OpenRow(std::int32_t row);
    void UpdatePlay(std::int32_t ms);
    void UpdateGlow(std::int32_t ms);

    qe::CImageObject* m_Minus = nullptr;    // the scene's "imgMinus"
    qe::CImageObject* m_Complete = nullptr; // the scene's "background2"
    std::array<Sprite, kCells> m_Cells;
    std::array<Sprite, kRows> m_Cards;
    Sprite m_On;
    Sprite m_No;
    Sprite m_Pen;
    Sprite m_Cell;
    std::int32_t m_CurrentRow = 0;
    std::int32_t m_GlowTime = 0;
    qe::CSceneObject* m_HintObject = nullptr; // the scene's
    State m_State = State::kWaiting;
};
} // namespace hx::game
