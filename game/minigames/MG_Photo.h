#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SparkleRing.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// A strip of film frames shown one at a time and paged with a left and a right arrow. Every frame
// lacks two pieces that lie loose around it. A click takes a loose piece, which follows the
// pointer inside a pulsing ring of sparkles; a click on its own gap while its frame is shown puts
// it in, a click elsewhere sends it flying back. A full frame shows the check mark and the film
// moves on after a second; every frame full solves it. The frames come from the image children of
// the group "photo" ("kadr_" frame, then its two "kadrtake" pieces and two "kadrput" gaps), at most
// seven. It owns the sparkle ring and draws it and the carried piece; points are taken unconverted.
// No saved state. Main thread only.
class CMG_Photo : public CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedPut = "piece beside its own hole";
    std::span<const char* const> GetRefusalKinds() const override;

    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1584;
    static constexpr std::int32_t kMaxFrames = 7;
    static constexpr std::int32_t kPressedMs = 300;
    static constexpr std::int32_t kCompletingMs = 1000;
    static constexpr float kRingRadius = 45.0f;
    // Where the right arrow is pressed when the film moves on by itself.
    static constexpr float kAutoPressX = 929.0f;
    static constexpr float kAutoPressY = 491.0f;

    enum Mode : std::int32_t
    {
        kIdle = 0,
        kCarrying = 1,
        kFlyingBack = 3,
        kCompleting = 4,
        kCompleted = 5,
        kAllComplete = 6,
    };

    CMG_Photo();

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    Mode GetMode() const { return m_Mode; }
    std::int32_t GetCurrentFrame() const { return m_Current; }
    std::int32_t GetFrameCount() const { return m_Last + 1; }
    bool IsFrameComplete(std::int32_t frame) const;
    bool IsGapFilled(std::int32_t frame, std::int32_t gap) const;
    // Where the carried or flying piece is drawn.
    const FloatRect& GetDragRect() const { return m_DragRect; }
    std::int32_t GetFlightDuration() const { return m_AnimDuration; }
    const CSparkleRing& GetRing() const { return m_Ring; }

private:
    struct ArrowButton
    {
        qe::CImageObject* normal = nullptr;
        qe::CImageObject* pressed = nullptr;
        qe::CImageObject* first = nullptr;
        qe::CImageObject* second = nullptr;
        std::int32_t state = 0; // 0 not bound, 1 ready, 2 pressed
        qe::CAreaObject* area = nullptr;
        std::int32_t pressedTime = 0;
    };

    struct Frame
    {
        qe::CImageObject* image = nullptr;
        std::array<qe::CImageObject*, 2> pieces = {};
        std::array<qe::CImageObject*, 2> gaps = {};
        FloatRect rect;
        std::array<FloatRect, 2> pieceRects = {};
        std::array<FloatRect, 2> gapRects = {};
        bool complete = false;
        std::array<bool, 2> filled = {};
    };

    void BindButton(ArrowButton& button, const char* area, const char* pressed, const char* normal);
    void BuildFilm();
    void ShowCurrentFrame();
    void Press(ArrowButton& button);
    void StepButton(ArrowButton& button, std::int32_t ms);
    bool PressFilm(float x, float y);
    bool TakePiece(float x, float y);
    bool PutPiece(float x, float y);
    void StepFilm(std::int32_t ms);
    void StepFlight(std::int32_t ms);

    ArrowButton m_Left;
    ArrowButton m_Right;
    Mode m_Mode = kIdle;
    std::int32_t m_Current = 0;
    std::int32_t m_Last = 0;
    std::array<Frame, kMaxFrames> m_Frames;
    const CImage* m_Carried = nullptr;
    FloatRect m_DragRect;
    FloatPoint m_PieceSize;
    FloatPoint m_Origin;
    std::int32_t m_CarriedFrame = -1;
    std::int32_t m_CarriedPiece = -1;
    std::int32_t m_AnimTime = 0;
    std::int32_t m_AnimDuration = kCompletingMs;
    CSparkleRing m_Ring;
    FloatPoint m_DragPoint;
    qe::CImageObject* m_Check = nullptr;
    std::array<qe::CImageObject*, kMaxFrames> m_Counters = {};
    State m_State = State::kNotStarted;
};
} // namespace hx::game
