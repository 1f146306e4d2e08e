#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/interface/InventoryFlight.h"
#include "game/interface/InventoryParticles.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <optional>

namespace hx::game
{
class CInterface;

// The bottom panel of the interface: twenty inventory cells (seven in view, with scroll arrows), a
// pin that keeps it open, the task icon that switches to the two newest targets, the box that
// announces a new task, and the flights that carry a picked-up item from the scene into its cell.
// Closed, a 43-pixel strip shows; it slides open when the pointer comes near and closes four
// seconds after the pointer left. Items are scene objects owned by their scenes; the panel only
// points at them. Main thread only.
class CInventoryPanel
{
public:
    static constexpr std::int32_t kCellCount = 20;
    static constexpr std::int32_t kVisibleCells = 7;
    static constexpr std::int32_t kFlightCount = 4;
    // The figure the interface counts for the 24 + 100 x items bytes it writes.
    static constexpr std::uint32_t kStateSize = 1936;
    static constexpr std::int32_t kClosedStrip = 43;
    static constexpr std::int32_t kSlideMs = 500;
    static constexpr std::int32_t kCloseDelayMs = 4000;
    static constexpr std::int32_t kTooltipDelayMs = 200;
    static constexpr float kFlightSpeed = 700.0f;

    // The numbers are the saved ones.
    enum class SlideState : std::int32_t
    {
        kOpen = 0,
        kClosed = 1,
        kClosing = 2,
        kOpening = 3,
    };

    struct Cell
    {
        qe::CSceneObject* form = nullptr; // what is drawn
        bool flying = false;
        std::int32_t textId = -1;
        qe::CSceneObject* object = nullptr; // the item; null: a free cell
        std::int32_t clipTime = -1;
    };

    CInventoryPanel();

    void Init(CInterface& hud);
    // 1 the real world, 2 the dream world; the same skin again does nothing.
    void SetSkin(std::int32_t world);
    std::int32_t GetSkin() const { return m_Skin; }
    void OnShow();

    // The item goes into the first free cell, with its fly-in when asked. False, with the message
    // box "No free cells left in inventory.", when all twenty are taken: the caller keeps the item.
    bool AddItem(qe::CSceneObject* object, std::int32_t textId, bool flyIn);
    // False when the object is not in the inventory; an item held on the pointer is dropped first.
    bool RemoveItem(qe::CSceneObject* object);
    void SetTask(std::int32_t textId);
    std::int32_t GetTask() const { return m_TaskId; }
    qe::CSceneObject* GetItem(std::int32_t index) const;
    std::int32_t GetCount() const { return m_Count; }
    const Cell& GetCell(std::int32_t index) const { return m_Cells[std::size_t(index)]; }
    FloatPoint RevealCell(std::int32_t index);
    FloatPoint GetCellCenter(std::int32_t index) const;
    // Whether the cell of that item index lies in the scrolled window; a centre asked for any other
    // is only the nearest edge cell's.
    bool IsCellVisible(std::int32_t index) const
    {
        return index >= m_FirstVisible && index < m_FirstVisible + kVisibleCells;
    }
    void Open(bool keepOpen);
    void Close();
    bool ConsumeRemovalMark();
    // The object itself, or a group's "__inv" child (null, with a message box, when it has none).
    static qe::CSceneObject* GetInventoryForm(qe::CSceneObject* object);
    void PickCell(std::int32_t cell);
    // All cells free and every flight idle: the level's items are let go.
    void Empty();

    void Update();
    void Render(CRenderer& renderer);
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    std::uint32_t GetStateSize() const { return kStateSize; }
    std::uint32_t GetRecordLength() const { return 24u + 100u * std::uint32_t(m_Count); }
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing applied, for a skin other than 1 or 2, more than 20 items, a path the
    // level cannot resolve, a slide state outside 0..3 or a flag other than 0 or 1.
    bool LoadState(qe::CStateReader& reader, qe::CLevel& level);

    // --- what tests and the hint search observe
    SlideState GetSlideState() const { return m_SlideState; }
    std::int32_t GetOffset() const { return m_Offset; }
    bool IsPinned() const { return m_Pinned; }
    bool IsKeptOpen() const { return m_KeepOpen; }
    bool IsTargetsView() const { return m_TargetsView; }
    std::int32_t GetFirstVisible() const { return m_FirstVisible; }
    std::int32_t GetCountdown() const { return m_Countdown; }
    std::int32_t GetHoveredCell() const { return m_HoveredCell; }
    const CInventoryParticles& GetTaskBox() const { return m_TaskBox; }
    const CInventoryFlight& GetFlight(std::int32_t index) const { return m_Flights[std::size_t(index)]; }
    // Where the panel's parts lie on the screen now (the slide offset applied).
    FloatRect GetPanelRect() const { return Raised(m_PanelRect); }
    FloatRect GetCellRect(std::int32_t visibleIndex) const
    {
        return Raised(m_CellRects[std::size_t(visibleIndex)]);
    }
    FloatRect GetLeftArrowRect() const { return Raised(m_LeftArrow.rect); }
    FloatRect GetRightArrowRect() const { return Raised(m_RightArrow.rect); }
    FloatRect GetPinRect() const { return Raised(m_PinRect); }
    FloatRect GetTaskRect() const { return Raised(m_TaskRect); }
    FloatRect GetTargetsRect() const { return Raised(m_TargetsRect); }
    FloatPoint GetFlightTarget() const;

private:
    struct Arrow
    {
        const CImage* normal = nullptr;
        const CImage* lit = nullptr;
        FloatRect rect;
        bool hover = false;
    };

    FloatRect Raised(FloatRect rect) const
    {
        rect.y -= float(m_Offset);
        return rect;
    }
    bool HitPanel(std::int32_t x, std::int32_t y) const;
    // No cell is hovered until the pointer next moves over one.
    void ForgetHover();
    void UpdateSlide();
    void UpdateFlights();
    void UpdateCellClips();
    void UpdateAutoTutorial();
    void StartCountdown();
    // The panel opens as the pointer comes over it and starts its closing countdown once the
    // pointer has left; a move this decides gets its result, any other move is left to the caller.
    std::optional<bool> FollowPointer(bool open, bool over);
    void HoverCells(std::int32_t x, std::int32_t y, bool open);
    // True when the pointer is on the pin; the pin and a usable arrow show the hand.
    bool HoverControls(std::int32_t x, std::int32_t y, bool open) const;
    void StartClosing();
    bool IsHeldItem() const;
    std::int32_t FindCell(const qe::CSceneObject* object) const;
    FloatPoint TaskPoint() const;
    void RenderTargets(CRenderer& renderer);
    void RenderCells(CRenderer& renderer);
    void RenderTooltip(CRenderer& renderer);
    void DrawCellItem(CRenderer& renderer, qe::CSceneObject* form, const FloatRect& rect,
                      const Color16& colour);
    void DrawItemAt(CRenderer& renderer, qe::CSceneObject* form, FloatPoint point);

    std::int32_t m_Skin = 0;
    FloatRect m_PanelRect;
    const CImage* m_PinOpen = nullptr;
    const CImage* m_PinClose = nullptr;
    FloatRect m_PinRect;
    bool m_TargetsView = false;
    const CImage* m_TargetsImage = nullptr;
    FloatRect m_TargetsRect;
    Arrow m_LeftArrow;
    Arrow m_RightArrow;
    const graphics::CFont* m_PanelFont = nullptr;
    const graphics::CFont* m_ListFont = nullptr;
    std::int32_t m_HoveredCell = -1;
    std::int32_t m_HoverTime = 0;
    const CImage* m_TaskImage = nullptr;
    FloatRect m_TaskRect;
    const WChar* m_PanelCaption = nullptr;
    const WChar* m_TaskCaption = nullptr;
    const WChar* m_TargetsCaption = nullptr;
    std::int32_t m_TaskId = -1;
    WString m_TaskText;
    misc::anim::CClipInstance m_GetClip;
    bool m_GetClipLoaded = false;
    std::array<Cell, kCellCount> m_Cells;
    std::int32_t m_Count = 0;
    std::array<CInventoryFlight, kFlightCount> m_Flights;
    std::int32_t m_NextFlight = 0;
    std::int32_t m_AnchorX = 0;
    std::int32_t m_AnchorY = 0;
    const CImage* m_PanelImage = nullptr;
    bool m_Pinned = false;
    bool m_KeepOpen = false;
    std::int32_t m_Countdown = 0;
    std::int32_t m_FirstVisible = 0;
    std::array<FloatRect, kVisibleCells> m_CellRects;
    float m_PanelHeight = 0.0f;
    std::int32_t m_SlideStart = 0;
    std::int32_t m_Offset = 0;
    SlideState m_SlideState = SlideState::kClosed;
    std::int32_t m_RemovalMark = -1;
    float m_AnchorScale = 1.0f;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds this panel
    const CImage* m_TooltipFrame = nullptr;
    misc::anim::CClipInstance m_CeliClip;
    bool m_CeliClipLoaded = false;
    std::int32_t m_CeliTime = -1;
    CInventoryParticles m_TaskBox;
    bool m_AutoTutorialShown = false;
};
} // namespace hx::game
