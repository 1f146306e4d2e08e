#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "game/hog/kit/ClipTimer.h"
#include "game/hog/kit/HogEmitter.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A list of item names drawn by the scene itself, one per "hog_" group: a found "imgFind" flies in
// an arc to its name, which is struck out and fades; an "imgTake" goes onto the pointer and, when
// dropped, flies back home. Beside the list a close-up panel opened from "areaKP" takes a lamp and
// a lampshade carried from the scene; once both are in and the last clip has played, the light
// shows and the first entry's group, hidden until then, can be found. Solved when every entry to
// find is finished. Mode 7, no saved state, no skip. Points are design pixels. Main thread only.
class CMG_HogDrovosek : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kMaxRecords = 19;
    static constexpr std::int32_t kTipId = 1957;
    static constexpr std::int32_t kFlightMs = 1000;
    static constexpr std::int32_t kStrikeMs = 900;
    static constexpr std::int32_t kFadeMs = 500;

    enum RecordState : std::int32_t
    {
        kNone = 0,
        kToTake = 1,
        kHeld = 2,
        kToFind = 3,
        kGoingHome = 4,
        kFlying = 5,
        kStriking = 6,
        kFinished = 7,
    };
    enum PanelState : std::int32_t
    {
        kClosed = 0,
        kOpening = 1,
        kOpen = 2,
        kClosing = 3,
    };

    CMG_HogDrovosek();

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetRecordCount() const { return m_Count; }
    RecordState GetRecordState(std::int32_t record) const;
    const WChar* GetName(std::int32_t record) const;
    Color16 GetNameColour(std::int32_t record) const;
    // Centre x and top y of a record's place in the list.
    FloatPoint SlotOf(std::int32_t record) const;
    std::int32_t GetSelected() const { return m_Selected; }
    PanelState GetPanelState() const { return m_PanelState; }
    std::int32_t GetPanelAlpha() const { return m_PanelColour.a; }
    bool IsPanelFinished() const { return m_PanelFinished; }
    std::int32_t GetHeldTool() const { return m_HeldTool; }
    bool IsToolPlaced(std::int32_t tool) const;
    bool IsClipDone(std::int32_t clip) const;
    bool IsClipPlaying() const { return m_ClipPlaying; }
    std::int32_t GetCurrentClip() const { return m_CurrentClip; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Record
    {
        qe::CSceneObject* group = nullptr;
        qe::CImageObject* item = nullptr;
        qe::CSceneObject* shadow = nullptr;
        qe::CSceneObject* area = nullptr;
        const WChar* name = nullptr;
        FloatRect draw{};
        std::int32_t elapsed = 0;
        std::int32_t duration = kFlightMs;
        FloatPoint start{};
        FloatPoint end{};
        FloatPoint home{};
        RecordState state = kNone;
        Color16 itemColour{255, 255, 255, 255};
        Color16 nameColour{255, 255, 255, 255};
        float nameWidth = 0.0f;
        // The hint slot the record was listed in, or -1.
        std::int32_t hint = -1;
    };
    struct Tool
    {
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* placed = nullptr;
        qe::CSceneObject* takeArea = nullptr;
        FloatPoint home{};
        bool isPlaced = false;
    };
    struct Picture
    {
        const CImage* image = nullptr;
        FloatRect rect{};
    };

    bool ClickPanel(float x, float y);
    bool ClickScene(float x, float y);
    // Init's phases: the list's records from the scene's item groups, the clue panel, the tools.
    void BindRecords(const qe::CScene* scene);
    void BindRecord(Record& record, qe::CSceneObject* object);
    void BindPanel(const qe::CScene* scene);
    void BindTools(const qe::CScene* scene);
    void PutTool(std::int32_t tool);
    void ReturnTool();
    bool UpdateClips();
    void UpdatePanelFade();
    void UpdateRecords();
    void UpdateFlight(Record& record);
    void UpdateGoingHome(Record& record);
    void UpdateStrike(Record& record);
    bool GroupHidden(const Record& record) const;
    bool AllFinished() const;
    static Picture PictureOf(qe::CSceneObject* object);

    std::array<Record, kMaxRecords> m_Records{};
    std::int32_t m_Count = 0;
    FloatRect m_ListRect{};
    const graphics::CFont* m_Font = nullptr;
    std::int32_t m_Selected = -1;
    CHogEmitter m_Flight;
    CHogEmitter m_Arrival;
    const CImage* m_Strike = nullptr;
    Picture m_ListPanel;
    FloatRect m_StrikeRect{};
    std::int32_t m_StrikeElapsed = 0;

    std::array<Tool, 2> m_Tools{};
    std::int32_t m_HeldTool = -1;
    qe::CSceneObject* m_Light = nullptr;

    Picture m_KpFon;
    Picture m_KpRama;
    Picture m_KpBtn;
    std::array<CClipTimer, 3> m_Clips{CClipTimer(CClipTimer::Drive::kSetTime),
                                      CClipTimer(CClipTimer::Drive::kSetTime),
                                      CClipTimer(CClipTimer::Drive::kSetTime)};
    qe::CSceneObject* m_OpenArea = nullptr;
    qe::CSceneObject* m_PutArea = nullptr;
    std::int32_t m_CurrentClip = 0;
    bool m_ClipPlaying = false;
    Color16 m_PanelColour{255, 255, 255, 255};
    bool m_PanelFinished = false;
    PanelState m_PanelState = kClosed;
    std::int32_t m_FadeElapsed = 0;

    CHintTargets m_Hints;
    kit::CSeededRandom m_Random;
};
} // namespace hx::game
