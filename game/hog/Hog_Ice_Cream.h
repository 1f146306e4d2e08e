#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "game/hog/HogCodeLock.h"
#include "game/hog/HogInventory.h"
#include "game/hog/kit/HeldObject.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The item panel plus three chains of take-and-drop steps, one per group "superhog_0/1/2", each
// with a task line that its last click removes: a cloth and a stick on a tray, a spike into a
// ball whose note opens a three-wheel lock on a bag, and a brush dipped in paint, a box painted and
// a ribbon laid on it. A taken object follows the pointer and the next press drops it; a miss puts
// it back. Solved once every item is found and every task line removed. Mode 7, no saved state.
// Points are design pixels, used unconverted. Main thread only.
class CHog_Ice_Cream : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTipId = 1957;
    static constexpr std::array<names::StringId, 3> kTaskIds{1073, 1075, 1074};
    static constexpr std::int32_t kFrameSize = 616;
    static constexpr std::int32_t kHandCursor = 101;
    static constexpr float kParked = 1500.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kHoldCloth = 1,
        kClothClip = 2,
        kHoldStick = 3,
        kStickClip = 4,
        kHoldSpike = 5,
        kBallClip = 6,
        kHoldNote = 7,
        kBagClip = 8,
        kHoldBrush = 9,
        kColourClip = 10,
        kHoldDippedBrush = 11,
        kPaintClip = 12,
        kHoldRibbon = 13,
        kRibbonClip = 14,
        kPanelBusy = 15,
    };
    State GetState() const { return m_State; }

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnLButtonUp(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    HogInventory& GetPanel() { return m_Panel; }
    HogCodeLock& GetLock() { return m_Lock; }
    CHintTargets& GetHintTargets() { return m_Hints; }
    bool IsFrameShown() const { return m_FrameShown; }
    const IntRect& GetFrameRect() const { return m_FrameRect; }
    const FloatRect& GetCloseRect() const { return m_CloseRect; }
    std::int32_t GetCloseImage() const { return m_CloseImage; }
    bool IsTaskDone(std::int32_t task) const;

private:
    // Takes the object to the point, remembering where it came from.
    void Take(qe::CSceneObject* object, float x, float y, State state);
    bool DropBack();
    // The dipped brush is not put back: the dip is undone.
    bool DropBrushMiss();
    // The held object, dropped as a miss would drop it.
    bool DropMissed();
    bool Drop(float x, float y);
    // Drop's outcomes on a hit, one per held object; each returns Drop's answer.
    bool PutCloth();
    bool PutStick();
    bool PutSpike();
    bool PutNote();
    bool DipBrush();
    bool Paint();
    bool PutRibbon();
    bool DropRibbonMiss();
    bool ReleaseHeld();
    bool ClickIdle(float x, float y);
    // The last click of a chain: the task line starts going; nothing changes when it cannot.
    bool EndTask(std::int32_t task, qe::CSceneObject* shownObject);
    void CloseLock();
    void StepClip(qe::CClipObject* clip, std::int32_t& timer);
    void ClipEnded();
    qe::CSceneObject* HeldImage() const;
    void MoveTarget(std::int32_t target, const qe::CSceneObject* at, const qe::CSceneObject* secondary);

    HogCodeLock m_Lock;
    HogInventory m_Panel;
    std::int32_t m_Timer = 0;
    std::array<std::int32_t, 3> m_Tasks{-1, -1, -1};
    CHeldObject m_Held;

    // "superhog_0"
    bool m_ClothUsed = false;
    qe::CSceneObject* m_Platok = nullptr;
    qe::CSceneObject* m_Ashlapa = nullptr;
    qe::CClipObject* m_Cplatok = nullptr;
    bool m_StickUsed = false;
    qe::CSceneObject* m_Tpalocka = nullptr;
    qe::CSceneObject* m_Apalocka = nullptr;
    qe::CClipObject* m_Cpalocka = nullptr;
    qe::CSceneObject* m_Tplatokend = nullptr;
    qe::CSceneObject* m_Tcrol = nullptr;
    // "superhog_1"
    bool m_SpikeUsed = false;
    qe::CSceneObject* m_Tspica = nullptr;
    qe::CSceneObject* m_Aspica = nullptr;
    qe::CSceneObject* m_Aball = nullptr;
    qe::CClipObject* m_Cball = nullptr;
    qe::CClipObject* m_Cballspica = nullptr;
    bool m_NoteUsed = false;
    qe::CSceneObject* m_Tcod = nullptr;
    qe::CSceneObject* m_Asumka = nullptr;
    qe::CClipObject* m_Csumka = nullptr;
    qe::CClipObject* m_Csumkaa = nullptr;
    qe::CSceneObject* m_Truchka = nullptr;
    // "superhog_2"
    bool m_BrushDipped = false;
    qe::CSceneObject* m_Akistochka = nullptr;
    qe::CSceneObject* m_Tkistochka = nullptr;
    qe::CSceneObject* m_Acolor = nullptr;
    qe::CClipObject* m_Ccolor = nullptr;
    qe::CClipObject* m_Ckistrgb = nullptr;
    bool m_Painted = false;
    qe::CSceneObject* m_Tyashik = nullptr;
    qe::CClipObject* m_Cpodkras = nullptr;
    qe::CSceneObject* m_Apod = nullptr;
    qe::CSceneObject* m_Tyashcol = nullptr;
    bool m_RibbonPlaced = false;
    qe::CSceneObject* m_Tlenta = nullptr;
    qe::CSceneObject* m_Tmovelenta = nullptr;
    qe::CClipObject* m_Tpodlenta = nullptr;
    qe::CSceneObject* m_Tpodok = nullptr;
    std::array<bool, 3> m_TaskDone{};

    CHintTargets m_Hints;
    bool m_FrameShown = false;
    IntRect m_FrameRect;
    FloatRect m_CloseRect;
    std::int32_t m_CloseImage = 0;
    const CImage* m_FrameImage = nullptr;
    std::array<const CImage*, 3> m_CloseImages{};
    State m_State = State::kIdle;
};
} // namespace hx::game
