#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hx::game
{
// A stained-glass window with four missing panes. The player takes a sheet, clicks its cut points
// one after the other round the outline and back to the first (either way round), and the cut pane
// fades out of the sheet and flies into its place. A wrong order fails after the last click; a
// right click abandons the cut; a press beside the sheet puts it back. The class draws the sheet,
// the cut line and the flying pane; the scene keeps the waiting sheets and the placed panes.
// No saved state. Main thread only.
class CMG_Vetrazi : public CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedCut = "cut off the dots' order";
    std::span<const char* const> GetRefusalKinds() const override;

    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1577;
    static constexpr std::int32_t kPaneCount = 4;
    static constexpr std::int32_t kLinePoints = 20;
    // The height the "line" picture is stretched to along each segment.
    static constexpr float kLineThickness = 6.0f;
    static constexpr std::int32_t kFadeMs = 500;
    static constexpr std::int32_t kCutMs = 2000;
    static constexpr std::int32_t kFlightMs = 1000;

    enum PaneState : std::int32_t
    {
        kWaiting = 0,
        kTaken = 1,
        kCutting = 2,
        kFailed = 3,
        kPutBack = 4,
        kCut = 5,
        kFlying = 6,
        kPlaced = 7,
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnRButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetCurrentPane() const { return m_Current; }
    std::int32_t GetPaneState(std::int32_t pane) const;
    std::int32_t GetClickedCount(std::int32_t pane) const;
    std::int32_t GetSheetAlpha(std::int32_t pane) const;
    std::int32_t GetLineAlpha(std::int32_t pane) const;
    // The cut pane's rectangle, moved and shrunk while it flies.
    FloatRect GetCutRect(std::int32_t pane) const;

private:
    struct Pane
    {
        qe::CSceneObject* take = nullptr;         // the scene's "atake..."
        qe::CSceneObject* place = nullptr;        // the scene's "aput..."
        std::vector<qe::CSceneObject*> cutPoints; // the scene's "pt...", in child order
        qe::CSceneObject* waiting = nullptr;      // "imgtake"
        qe::CImageObject* sheet = nullptr;        // "imgfon"
        qe::CSceneObject* placed = nullptr;       // "imgput"
        qe::CImageObject* target = nullptr;       // "imgtarget"
        qe::CImageObject* cut = nullptr;          // "imgcut"
        qe::CSceneObject* cross = nullptr;        // "cross"
        std::array<FloatPoint, kLinePoints> line = {};
        FloatPoint live;
        std::int32_t clicked = 0;
        std::int32_t clicksNeeded = 1;
        Color16 lineColour;
        std::int32_t state = kWaiting;
        Color16 sheetColour;
        std::int32_t fadeTime = 0;
        std::int32_t lineFadeTime = kFadeMs;
        std::int32_t cutTime = 0;
        std::int32_t flightTime = 0;
        FloatRect sheetRect;
        FloatRect crossRect;
        FloatRect targetRect;
        FloatRect cutRect;
        float cutWidth = 0.0f;
        float cutHeight = 0.0f;
        FloatPoint cutCentre;
        FloatPoint placeAt;
    };

    void BindPane(Pane& pane, const qe::CGroupObject* group);
    bool CheckCut(Pane& pane) const;
    void UpdatePane(Pane& pane, std::int32_t ms);
    void DrawLine(CRenderer& renderer, const Pane& pane) const;

    const CImage* m_LineImage = nullptr; // the scene's "line"
    std::array<Pane, kPaneCount> m_Panes;
    std::int32_t m_Current = -1;
    std::int32_t m_PaneCount = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
