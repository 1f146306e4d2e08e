#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/hog/kit/ClipTimer.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A hidden-object scene played in reverse: ten hidden items wait in a panel of six cells; the
// player picks one and presses its place in the scene, which shows it there. Items 0, 5 and 7 are
// locked until a small carry in the scene plays its clip; items 8 and 9 live in a zoom window
// opened from "azoom"; items 3 and 5 play a clip when placed. Solved when the panel is empty.
// Mode 3, no saved state; a skip completes. After every placement the panel's locks are dumped
// to the standard output. Points are design pixels. Main thread only.
class CMG_HOG_Kareta : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kSlots = 20;
    static constexpr std::int32_t kCells = 6;
    static constexpr std::int32_t kTipId = 1958;
    static constexpr float kCellX = 345.0f;
    static constexpr float kCellWidth = 583.0f / 6.0f;
    static constexpr float kCellY = 720.0f;
    static constexpr float kCellHeight = 60.0f;
    static constexpr std::int32_t kCursorZoom = 2;

    enum Action : std::int32_t
    {
        kIdle = 0,
        kBirdCage = 1,   // "h5_cz"
        kBirdPlaced = 2, // "h5_cp"
        kItem7Clip = 3,  // "h7_cn"
        kItem0Clip = 5,  // "h0_cr"
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // A picture of that aspect (width / height) in the rect: as wide as the rect when it is at
    // least square, else as tall, centred on the rect's other axis.
    static FloatRect FitInCell(const FloatRect& cell, float aspect);
    static FloatRect CellRect(std::int32_t cell);

    std::int32_t GetSlotCount() const { return m_Count; }
    // The item number in a slot, or -1.
    std::int32_t GetItemInSlot(std::int32_t slot) const;
    bool IsItemLocked(std::int32_t item) const;
    std::int32_t GetPicked() const { return m_Picked; }
    std::int32_t GetAction() const { return m_Action; }
    bool IsZoomOpen() const { return m_ZoomOpen; }
    const qe::CSceneObject* GetCarried() const { return m_Carried; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Slot
    {
        bool locked = true;
        qe::CSceneObject* area = nullptr;
        qe::CSceneObject* image = nullptr;
        std::int32_t number = -1;
        const CImage* picture = nullptr;
        const CImage* override = nullptr;
        float aspect = 1.0f;
        bool* marker = nullptr;
    };

    std::int32_t AddItem(qe::CSceneObject* area, qe::CImageObject* image, const char* texture = nullptr,
                         bool* marker = nullptr);
    void SetLocked(std::int32_t item, bool locked);
    std::int32_t SlotOfItem(std::int32_t item) const;
    // The placement of the picked slot at the point; true when it was placed.
    bool Place(float x, float y);
    void DumpSlots() const;
    void OpenZoom();
    void CloseZoom();
    void Carry(qe::CSceneObject* object, float x, float y);
    // A carried object back where it was taken; the click's sound is the caller's.
    void DropCarried();
    bool ClickHintCorner();
    bool ClickCarried(float x, float y);
    bool ClickFree(float x, float y);
    void StartAction(Action action, CClipTimer& clip);
    const CImage* PictureOf(const Slot& slot) const
    {
        return slot.override != nullptr ? slot.override : slot.picture;
    }
    static void Click();

    std::array<Slot, kSlots> m_Slots{};
    std::int32_t m_Count = 0;
    std::int32_t m_PanelPicked = -1;
    const CImage* m_PanelImage = nullptr;
    FloatRect m_PanelRect{};

    std::int32_t m_Picked = -1;
    FloatPoint m_Drag{};
    qe::CSceneObject* m_Carried = nullptr;
    FloatPoint m_CarriedHome{};
    Action m_Action = kIdle;

    std::int32_t m_Item0 = -1;
    qe::CSceneObject* m_H0_2 = nullptr;
    qe::CSceneObject* m_A0 = nullptr;
    qe::CSceneObject* m_H0_3 = nullptr;
    CClipTimer m_H0Cr;

    bool m_ZoomOpen = false;
    bool m_ZoomPlaced1 = false;
    bool m_ZoomPlaced2 = false;
    qe::CSceneObject* m_Azoom = nullptr;
    qe::CSceneObject* m_K1 = nullptr;
    qe::CSceneObject* m_K2 = nullptr;
    qe::CSceneObject* m_KpFon = nullptr;
    qe::CSceneObject* m_Ramka = nullptr;
    qe::CSceneObject* m_ZoomA1 = nullptr;
    qe::CSceneObject* m_ZoomH1 = nullptr;
    qe::CSceneObject* m_ZoomA2 = nullptr;
    qe::CSceneObject* m_ZoomH2 = nullptr;

    std::int32_t m_Item3 = -1;
    qe::CClipObject* m_C5a = nullptr;

    std::int32_t m_Item5 = -1;
    qe::CSceneObject* m_H5_0 = nullptr;
    qe::CSceneObject* m_H5_1 = nullptr;
    qe::CSceneObject* m_H5_4 = nullptr;
    qe::CSceneObject* m_H5_5 = nullptr;
    qe::CSceneObject* m_A5 = nullptr;
    CClipTimer m_H5Cz;
    CClipTimer m_H5Cp;

    std::int32_t m_Item7 = -1;
    qe::CSceneObject* m_H7_4 = nullptr;
    qe::CSceneObject* m_H7_5 = nullptr;
    qe::CSceneObject* m_A7 = nullptr;
    CClipTimer m_H7Cn;

    CHintTargets m_Hints;
};
} // namespace hx::game
