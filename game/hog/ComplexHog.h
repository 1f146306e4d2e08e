#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "game/hog/kit/HogEmitter.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A scene whose "hog_" groups are each collected from their "area_start" into the scene's own bar
// (a particle stream carries them to their cell), then picked from the bar and used on their
// "area_end", which plays the item's clip and shows its result. Three items carry rules: the
// magnifier is refused until the introduction (from the area "ars") has run, the corrugated tube
// starts the clip "ccc" unless the hose was used first, the hose stops it. The introduction runs
// once per program run. It completes on the frame after the last use. No saved state. Main thread
// only.
class CComplexHog : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kMaxRecords = 20;
    static constexpr float kCellX = 360.0f;
    static constexpr float kCellStep = 95.0f;
    static constexpr float kCellY = 720.0f;
    static constexpr float kCellSize = 70.0f;
    static constexpr float kFlightSpeed = 0.8f; // pixels per ms
    static constexpr std::int32_t kRefusedTextId = 10;
    // A text of its own: 11 names a first profile.
    static constexpr std::int32_t kIntroTextId = 1098;

    enum Stage : std::int32_t
    {
        kStageIntro = 0,
        kStageWaiting = 1,
        kStageUsing = 2,
        kStageCollecting = 3,
        kStageFlying = 4,
        kStageHolding = 5,
        kStageFinal = 6,
        kStageDone = 7,
    };
    enum RecordState : std::int32_t
    {
        kEmpty = 0,
        kInScene = 1,
        kInInventory = 2,
        kUsed = 3,
    };
    enum class Rule
    {
        kNone,
        kMagnifier,
        kGofra,
        kHose,
    };

    struct Record
    {
        std::int32_t state = kEmpty;
        qe::CGroupObject* group = nullptr;
        qe::CImageObject* start = nullptr;
        qe::CImageObject* end = nullptr;
        qe::CAreaObject* areaStart = nullptr;
        qe::CAreaObject* areaEnd = nullptr;
        qe::CSceneObject* inventory = nullptr;
        qe::CClipObject* clipStart = nullptr;
        qe::CClipObject* clipEnd = nullptr;
        qe::CSceneObject* objAddStart = nullptr;
        qe::CSceneObject* objAddEnd = nullptr;
        qe::CSceneObject* ico = nullptr;
        qe::CSceneObject* obvEnd = nullptr;
        qe::CSceneObject* ten = nullptr;
        float startX = 0.0f;
        float startY = 0.0f;
        float startW = 0.0f;
        float startH = 0.0f;
        float endW = 0.0f;
        float endH = 0.0f;
        float cellCentreX = 0.0f;
        float cellCentreY = 0.0f;
        float cellX = 0.0f;
        float cellY = 0.0f;
        float cellW = 0.0f;
        float cellH = 0.0f;
        float endX = 0.0f;
        float endY = 0.0f;
        std::int32_t number = 0;
        bool markerShown = true;
        Rule rule = Rule::kNone;
    };

    CComplexHog();

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    // The HUD mode the activation took is given back when the player leaves unsolved.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The program-run flags back to a fresh run, as a new process has them.
    static void ResetRunFlags();
    static bool IntroDone();
    static bool HoseUsed();

    std::int32_t GetStage() const { return m_Stage; }
    std::int32_t GetRecordCount() const { return m_RecordCount; }
    const Record& GetRecord(std::int32_t index) const { return m_Records[std::size_t(index)]; }
    std::int32_t GetSelected() const { return m_Selected; }
    float GetMovingX() const { return m_MovingX; }
    float GetMovingY() const { return m_MovingY; }

private:
    void PlaceCells();
    void BindRecord(qe::CGroupObject* group);
    void BindWind();
    bool RuleAllows(const Record& record);
    bool StepUse(Record& record);
    void RemoveRecord(std::int32_t index);
    void RenderRecords(CRenderer& renderer, std::int32_t except);
    void RenderBar(CRenderer& renderer, std::int32_t skipped);
    void RenderHeld(CRenderer& renderer, bool faded);
    void UpdateEmitters();

    std::int32_t m_Timer = 0;
    CImage* m_Bar = nullptr;
    std::array<Record, kMaxRecords> m_Records{};
    std::int32_t m_Selected = 0;
    std::int32_t m_RecordCount = 0;
    std::int32_t m_Stage = kStageWaiting;
    float m_MovingX = 0.0f;
    float m_MovingY = 0.0f;
    float m_FlightX = 0.0f;
    float m_FlightY = 0.0f;
    float m_DirX = 0.0f;
    float m_DirY = 0.0f;
    float m_FlightLength = 0.0f;
    CHogEmitter m_Collect;
    CHogEmitter m_Stream;
    bool m_FinalPhase = false;
    qe::CClipObject* m_Key = nullptr;
    qe::CAreaObject* m_IntroArea = nullptr;
    qe::CClipObject* m_IntroClip = nullptr;
    // Of the latest Init's scene; the tube and the hose rules drive it.
    qe::CClipObject* m_Ccc = nullptr;
};
} // namespace hx::game
