/*
 * Runs the inventory bar at the bottom of the screen: a sliding row of item cells, a task tab and
 * a second view that lists open targets. AddItem fills the next cell and may send the item there
 * through a flight; Update advances slide, flights, flashes and timers by the frame time, and
 * Render draws the result. Mouse moves open the panel or start its closing countdown, and clicks
 * scroll, pin or pick. The layout is stored for the closed panel and raised by m_Offset, so input
 * and drawing follow the same slide. Init supplies the interface pointer and the clips.
 */
#include "game/interface/InventoryPanel.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/ActiveObject.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "game/interface/Notepad.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/Tutorial.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hx::game
{
namespace
{
constexpr float kCellSize = 78.0f;
// Cells are 78 wide but stand 85 apart, which leaves a gap of 7 between the drawn items.
constexpr float kCellStep = 85.0f;
constexpr std::int32_t kCellClipMs = 2000;
constexpr std::int32_t kCeliClipMs = 4000;
constexpr std::int32_t kHeldItemAlpha = 120;
constexpr std::int32_t kAutoTutorialText = 1042;
constexpr std::int32_t kPanelCaptionText = 911;
constexpr std::int32_t kTaskCaptionText = 915;
constexpr std::int32_t kTargetsCaptionText = 362;
constexpr std::uint32_t kCentredWrap = graphics::kTextCenter | graphics::kTextWordWrap;
constexpr std::uint32_t kCentred = 0x40;
constexpr std::uint32_t kLeftWrap = 0x28;
constexpr std::uint32_t kLeft = 0x20;
const Color16 kWhite{255, 255, 255, 255};

// The asset names of one skin. kSkins fills it by position, so a field added or moved here must
// change in both rows there too.
struct SkinImages
{
    names::Image pinOpen;
    names::Image pinClose;
    names::Image panel;
    names::Image task;
    names::Image targets;
    names::Image left;
    names::Image leftLit;
    names::Image right;
    names::Image rightLit;
    names::Font font;
};

// Indexed by world - 1: world 1 takes the first row, world 2 the second.
constexpr SkinImages kSkins[2] = {
    {"gui_gui_velmoria_real_open", "gui_gui_velmoria_real_close", "gui_gui_velmoria_real_inventar",
     "gui_gui_velmoria_real_task", "gui_gui_velmoria_real_hog", "gui_gui_velmoria_real_strelka_left",
     "gui_gui_velmoria_real_strelka_left_svet", "gui_gui_velmoria_real_strelka_right",
     "gui_gui_velmoria_real_strelka_right_svet", "interface_real"},
    {"gui_gui_velmoria_son_open", "gui_gui_velmoria_son_close", "gui_gui_velmoria_son_inventar",
     "gui_gui_velmoria_son_task", "gui_gui_velmoria_son_hog", "gui_gui_velmoria_son_strelka_left",
     "gui_gui_velmoria_son_strelka_left_svet", "gui_gui_velmoria_son_strelka_right",
     "gui_gui_velmoria_son_strelka_right_svet", "interface_son"},
};

// A null image counts as zero wide, so the layout made from it shrinks to an empty rectangle
// instead of reading through null.
float Width(const CImage* image)
{
    return image != nullptr ? float(image->GetWidth()) : 0.0f;
}

float Height(const CImage* image)
{
    return image != nullptr ? float(image->GetHeight()) : 0.0f;
}

bool IsFlag(std::int32_t value)
{
    return value == 0 || value == 1;
}

// The type is checked before the cast; a null form or one of another type gives null.
const CImage* ImageOf(qe::CSceneObject* form)
{
    return form != nullptr && form->GetType() == qe::CSceneObject::kTypeImage
               ? static_cast<qe::CImageObject*>(form)->GetImageHandle()
               : nullptr;
}

// The cast is unchecked, so the argument must be a group; GetInventoryForm tests the type before
// it calls this.
qe::CSceneObject* InventoryChild(qe::CSceneObject* group)
{
    static const NameKey kInventoryChild("__inv");
    return static_cast<qe::CGroupObject*>(group)->FindChild(kInventoryChild);
}
} // namespace

CInventoryPanel::CInventoryPanel()
{
    // Has to come before the loop below: the cell rectangles are built from m_PanelRect, which
    // SetSkin computes.
    SetSkin(2);
    Empty();
    for (std::int32_t i = 0; i < kVisibleCells; ++i)
    {
        // Each hit area is a full step wide, so neighbours touch without a gap. Cell 2 starts at
        // 197 + 85 * 2 = 367 from the panel's left edge.
        m_CellRects[std::size_t(i)] = {m_PanelRect.x + 197.0f + kCellStep * float(i), m_PanelRect.y + 45.0f,
                                       kCellStep, kCellSize};
    }
    m_SlideState = SlideState::kClosed;
    m_TooltipFrame = hud::Image("gui_gui_velmoria_dialog");
}

void CInventoryPanel::Init(CInterface& hud)
{
    m_Hud = &hud;
    // A failed load is only remembered here; the clip is then skipped wherever it would be played
    // or drawn.
    m_GetClipLoaded = m_GetClip.Load(names::Clip("inv_get").c_str(), true);
    m_CeliClipLoaded = m_CeliClip.Load(names::Clip("celi").c_str(), true);
    if (m_CeliClipLoaded)
    {
        m_CeliClip.Stop();
        m_CeliClip.SetTime(0);
    }
    // -1 means the clip is not running. Setting the time to 1 starts a run, since Update advances
    // positive times only.
    m_CeliTime = -1;
    m_PanelCaption = hud::String(kPanelCaptionText);
    m_TaskCaption = hud::String(kTaskCaptionText);
    m_TargetsCaption = hud::String(kTargetsCaptionText);
    m_TaskBox.SetInactive();
}

// Loads the images of one world and rebuilds the layout from their sizes. A repeated world, or a
// number other than 1 and 2, changes nothing, which also keeps the index into kSkins in range.
void CInventoryPanel::SetSkin(std::int32_t world)
{
    if (world == m_Skin || (world != 1 && world != 2))
    {
        return;
    }
    const SkinImages& skin = kSkins[world - 1];
    m_PinOpen = hud::Image(skin.pinOpen);
    m_PinClose = hud::Image(skin.pinClose);
    m_PanelImage = hud::Image(skin.panel);
    m_TaskImage = hud::Image(skin.task);
    m_TargetsImage = hud::Image(skin.targets);
    m_LeftArrow.normal = hud::Image(skin.left);
    m_LeftArrow.lit = hud::Image(skin.leftLit);
    m_RightArrow.normal = hud::Image(skin.right);
    m_RightArrow.lit = hud::Image(skin.rightLit);
    m_PanelFont = hud::Font(skin.font);
    m_ListFont = hud::Font("forum_18");

    const float width = float(hud::kDesignWidth);
    const float height = float(hud::kDesignHeight);
    const float strip = float(kClosedStrip);
    // The top is placed so that just the closed strip shows at the bottom of the design area. The
    // task and arrow rectangles are derived from this one, so it has to be set first.
    m_PanelRect = {width / 2.0f - Width(m_PanelImage) / 2.0f, height - strip, Width(m_PanelImage),
                   Height(m_PanelImage)};
    m_PanelHeight = Height(m_PanelImage);
    m_PinRect = {m_PanelRect.width - 19.0f, m_PanelRect.y + 23.0f, Width(m_PinOpen), Height(m_PinOpen)};
    m_TargetsRect = {width / 2.0f - Width(m_TargetsImage) / 2.0f, height - strip, Width(m_TargetsImage),
                     Height(m_TargetsImage)};
    // The tab's lower edge ends 52 below the panel's top edge, so the two overlap.
    m_TaskRect = {m_PanelRect.x + 120.0f, height - strip - Height(m_TaskImage) + 52.0f, Width(m_TaskImage),
                  Height(m_TaskImage)};
    m_LeftArrow.rect = {m_PanelRect.x + 150.0f, m_PanelRect.y + 45.0f, Width(m_LeftArrow.normal),
                        Height(m_LeftArrow.normal)};
    m_RightArrow.rect = {m_PanelRect.x + 785.0f, m_PanelRect.y + 45.0f, Width(m_RightArrow.normal),
                         Height(m_RightArrow.normal)};
    m_LeftArrow.hover = false;
    m_RightArrow.hover = false;
    m_TaskBox.SetInactive();
    m_Skin = world;
}

void CInventoryPanel::OnShow()
{
    // GetFlightTarget reads m_AnchorY, so the anchor has to be set before items fly.
    m_AnchorX = hud::kDesignWidth / 2 - 370;
    m_AnchorY = hud::kDesignHeight - 105;
    m_AnchorScale = 1.0f;
}

// --- items ---------------------------------------------------------------------------------------

qe::CSceneObject* CInventoryPanel::GetInventoryForm(qe::CSceneObject* object)
{
    // A plain object is its own form, while a group is shown through its __inv child. A group
    // without that child is reported and gives null; its item can still occupy a cell but is
    // neither drawn nor picked.
    if (object == nullptr || object->GetType() != qe::CSceneObject::kTypeGroup)
    {
        return object;
    }
    qe::CSceneObject* form = InventoryChild(object);
    if (form == nullptr)
    {
        ShowMessageBox("Error", "__inv state is not found in group '%s'.", object->GetId().c_str());
    }
    return form;
}

bool CInventoryPanel::AddItem(qe::CSceneObject* object, std::int32_t textId, bool flyIn)
{
    if (object == nullptr)
    {
        return false;
    }
    // The cells in use are packed at the front, so m_Count is both the number of items and the
    // index of the next free cell.
    if (m_Count >= kCellCount)
    {
        ShowMessageBox("Error", "No free cells left in inventory.");
        return false;
    }
    Cell& cell = m_Cells[std::size_t(m_Count)];
    cell.object = object;
    cell.form = GetInventoryForm(object);
    cell.textId = textId;
    // While this is set, RenderCells leaves the cell empty and the flight draws the item instead.
    cell.flying = true;
    cell.clipTime = -1;
    hud::PlaySound("brushing_part_1");
    // Without a fly-in, or without a form to draw in the air, the item shows in its cell at once
    // and gets no flash.
    if (!flyIn || cell.form == nullptr)
    {
        cell.flying = false;
    }
    else
    {
        // Flights are reused in rotation, so the one taken here may still carry an earlier item.
        CInventoryFlight& flight = m_Flights[std::size_t(m_NextFlight)];
        m_NextFlight = (m_NextFlight + 1) % kFlightCount;
        // A fifth item in the air lands the oldest one at once.
        const std::int32_t previous = FindCell(flight.GetObject());
        if (previous >= 0)
        {
            m_Cells[std::size_t(previous)].flying = false;
        }
        flight.Start(object);
        object->SetState(object->GetState() & ~std::uint16_t(qe::CSceneObject::kHidden));
        bool placed = true;
        FloatPoint at{};
        // A group starts from the position of its __inv form, the part that is seen flying; images
        // and clips use their own.
        switch (object->GetType())
        {
        case qe::CSceneObject::kTypeImage:
        case qe::CSceneObject::kTypeClip:
            at = object->GetPosition();
            break;
        case qe::CSceneObject::kTypeGroup:
            at = cell.form->GetPosition();
            break;
        default:
            placed = false;
            break;
        }
        qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
        if (placed)
        {
            // The flight moves in screen coordinates, so the scene position is converted first.
            // With no view it is used as it stands.
            const FloatPoint screen = view != nullptr ? view->SceneToScreen(at) : at;
            flight.SetStart(screen.x, screen.y);
        }
    }
    ++m_Count;
    return true;
}

std::int32_t CInventoryPanel::FindCell(const qe::CSceneObject* object) const
{
    // Free cells hold null, so without this check a null argument would match the first free cell.
    if (object == nullptr)
    {
        return -1;
    }
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        if (m_Cells[std::size_t(i)].object == object)
        {
            return i;
        }
    }
    return -1;
}

bool CInventoryPanel::RemoveItem(qe::CSceneObject* object)
{
    const std::int32_t index = FindCell(object);
    if (index < 0)
    {
        return false;
    }
    // The pointer must not go on holding an item that is leaving the inventory.
    if (m_Hud != nullptr && m_Hud->GetActiveObject().GetObject() == object)
    {
        m_Hud->GetActiveObject().Release();
    }
    // A flight still carrying the item would land it in a cell that no longer holds it.
    for (CInventoryFlight& flight : m_Flights)
    {
        if (flight.GetObject() == object)
        {
            flight.Drop();
        }
    }
    // The whole cell moves forward, its fly-in and its flash with it, so nothing is drawn twice.
    for (std::int32_t i = index; i + 1 < m_Count; ++i)
    {
        m_Cells[std::size_t(i)] = m_Cells[std::size_t(i + 1)];
    }
    m_Cells[std::size_t(m_Count - 1)] = Cell{};
    --m_Count;
    // Pulls the scroll position back when the row has become too short for it; if the remaining
    // items fit in the visible cells, it becomes 0.
    m_FirstVisible = std::clamp(m_FirstVisible, 0, std::max(0, m_Count - kVisibleCells));
    m_RemovalMark = index;
    // The pointer is over another item now, or over none: its name is not the one to show.
    ForgetHover();
    return true;
}

qe::CSceneObject* CInventoryPanel::GetItem(std::int32_t index) const
{
    return index >= 0 && index < kCellCount ? m_Cells[std::size_t(index)].object : nullptr;
}

// Unlike LoadState, which only restores the id and the text, this also starts the celi clip and
// the task box, so a new task is announced.
void CInventoryPanel::SetTask(std::int32_t textId)
{
    m_TaskId = textId;
    const WChar* text = hud::ContentString(textId);
    m_TaskText = text != nullptr ? WString(text) : WString();
    m_CeliTime = 1;
    m_TaskBox.Start(text);
}

FloatPoint CInventoryPanel::RevealCell(std::int32_t index)
{
    // Scrolls by the least amount that brings the cell into view: past the right end it becomes
    // the last visible cell, before the left end the first. The centre is taken afterwards because
    // it depends on m_FirstVisible.
    if (index >= m_FirstVisible + kVisibleCells)
    {
        m_FirstVisible = index - (kVisibleCells - 1);
    }
    else if (index < m_FirstVisible)
    {
        m_FirstVisible = index;
    }
    return GetCellCenter(index);
}

FloatPoint CInventoryPanel::GetCellCenter(std::int32_t index) const
{
    // An index that is scrolled out of view is clamped to the nearest visible cell, which keeps
    // the array index valid. The 39 below is half of the cell size of 78.
    const std::int32_t visible = std::clamp(index - m_FirstVisible, 0, kVisibleCells - 1);
    const FloatRect& rect = m_CellRects[std::size_t(visible)];
    return {rect.x + 39.0f, rect.y - float(m_Offset) + 39.0f};
}

void CInventoryPanel::Open(bool keepOpen)
{
    m_KeepOpen = keepOpen;
    // A panel that is already open only takes the new keepOpen value. From the other states the
    // slide starts anew, even if it was already opening.
    if (m_SlideState != SlideState::kOpen)
    {
        m_SlideState = SlideState::kOpening;
        m_SlideStart = hud::Now();
    }
}

void CInventoryPanel::Close()
{
    m_KeepOpen = false;
    StartClosing();
}

void CInventoryPanel::StartClosing()
{
    // A pin holds the panel in place even when Close asks, although Close has cleared m_KeepOpen
    // by then.
    if (m_SlideState != SlideState::kClosed && !m_Pinned)
    {
        m_SlideState = SlideState::kClosing;
        m_SlideStart = hud::Now();
    }
}

// Reports the mark left by RemoveItem once: reading it also resets it.
bool CInventoryPanel::ConsumeRemovalMark()
{
    const bool marked = m_RemovalMark != -1;
    m_RemovalMark = -1;
    return marked;
}

// True only if the active object sits in a cell; one held from elsewhere is not found. With
// nothing held, FindCell gets null and answers -1.
bool CInventoryPanel::IsHeldItem() const
{
    return m_Hud != nullptr && FindCell(m_Hud->GetActiveObject().GetObject()) >= 0;
}

void CInventoryPanel::PickCell(std::int32_t cell)
{
    if (m_Hud == nullptr || cell < 0 || cell >= kCellCount)
    {
        return;
    }
    CActiveObject& active = m_Hud->GetActiveObject();
    qe::CSceneObject* held = active.GetObject();
    // held keeps the old pointer after Release, so the test below still sees that the same cell
    // was clicked: the item is put back and not taken again. A click on an empty cell also just
    // puts the held item back.
    if (held != nullptr && IsHeldItem())
    {
        active.Release();
    }
    const Cell& picked = m_Cells[std::size_t(cell)];
    if (picked.object == nullptr || picked.object == held || picked.form == nullptr)
    {
        return;
    }
    // A group is taken together with its __inv form; an object of another type fills both roles.
    active.Take(picked.object,
                picked.object->GetType() == qe::CSceneObject::kTypeGroup ? picked.form : picked.object,
                false);
    hud::PlaySound("click");
}

void CInventoryPanel::Empty()
{
    m_NextFlight = 0;
    m_Count = 0;
    m_FirstVisible = 0;
    ForgetHover();
    for (Cell& cell : m_Cells)
    {
        cell = Cell{};
    }
    // Flights are dropped too, or they would go on carrying items that no longer have a cell.
    for (CInventoryFlight& flight : m_Flights)
    {
        flight.Drop();
    }
}

// --- input ---------------------------------------------------------------------------------------

void CInventoryPanel::ForgetHover()
{
    m_HoveredCell = -1;
    m_HoverTime = 0;
}

bool CInventoryPanel::HitPanel(std::int32_t x, std::int32_t y) const
{
    const std::int32_t px = std::int32_t(m_PanelRect.x);
    const std::int32_t py = std::int32_t(m_PanelRect.y - float(m_Offset));
    const std::int32_t width = std::int32_t(Width(m_PanelImage)) + 10;
    // The box reaches 5 beyond the panel on the left, right and top. An opening panel counts as
    // missed, so moves during that slide do not reach Open through FollowPointer and restart it.
    switch (m_SlideState)
    {
    case SlideState::kOpening:
        return false;
    case SlideState::kClosed:
        return IntRect{px - 5, py - 5, width, 100}.Contains(x, y);
    case SlideState::kOpen:
    case SlideState::kClosing:
        return IntRect{px - 5, py - 5, width, 170}.Contains(x, y);
    }
    return false;
}

void CInventoryPanel::StartCountdown()
{
    // A countdown that is already running is left alone, so further moves off the panel do not put
    // off the closing.
    if (m_Countdown == 0 && !m_KeepOpen)
    {
        m_Countdown = kCloseDelayMs;
    }
}

bool CInventoryPanel::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const bool over = HitPanel(x, y);
    // An active task box takes every move before hover, slide or cursor are touched.
    if (m_TaskBox.IsActive())
    {
        return true;
    }
    if (m_Hud != nullptr && m_Hud->GetNotepad().HasOpenTarget() && GetTaskRect().Contains(x, y))
    {
        // The clip starts only when it is not running, so moving across the tab does not restart
        // it.
        if (m_CeliTime <= 0)
        {
            m_CeliTime = 1;
        }
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    const bool open = m_SlideState == SlideState::kOpen;
    if (m_TargetsView)
    {
        // The two targets have no cells to hover: only the slide follows the pointer.
        const std::optional<bool> decided = m_Pinned ? std::nullopt : FollowPointer(open, over);
        return decided.value_or(over);
    }
    // Runs before FollowPointer because it clears m_KeepOpen when the pointer is off the panel,
    // and StartCountdown begins only once that is cleared.
    HoverCells(x, y, open);
    if (m_SlideState == SlideState::kClosed)
    {
        // A closed panel loses its pin; otherwise the check below would keep the pointer from
        // opening it.
        m_Pinned = false;
    }
    if (!m_Pinned)
    {
        if (const std::optional<bool> decided = FollowPointer(open, over))
        {
            return *decided;
        }
    }
    return HoverControls(x, y, open) || over;
}

// An empty result means the slide decides nothing and the caller goes on with its own checks. Over
// a closed or closing panel it opens the panel and answers true; off an open one it starts the
// countdown and answers false. Coming back over the panel cancels the countdown.
std::optional<bool> CInventoryPanel::FollowPointer(bool open, bool over)
{
    if (over)
    {
        m_Countdown = 0;
        if (open)
        {
            return std::nullopt;
        }
        Open(false);
        return true;
    }
    if (open)
    {
        StartCountdown();
        return false;
    }
    return std::nullopt;
}

void CInventoryPanel::HoverCells(std::int32_t x, std::int32_t y, bool open)
{
    m_LeftArrow.hover = GetLeftArrowRect().Contains(x, y);
    m_RightArrow.hover = GetRightArrowRect().Contains(x, y);
    std::int32_t hovered = -1;
    if (open && GetPanelRect().Contains(x, y))
    {
        for (std::int32_t i = 0; i < kVisibleCells; ++i)
        {
            const std::int32_t cell = m_FirstVisible + i;
            // Cells are packed, so the first empty one ends the search.
            if (cell >= kCellCount || m_Cells[std::size_t(cell)].object == nullptr)
            {
                break;
            }
            if (GetCellRect(i).Contains(x, y))
            {
                hovered = cell;
                break;
            }
        }
    }
    else
    {
        m_KeepOpen = false;
    }
    if (hovered != m_HoveredCell)
    {
        // Moving to another cell starts the tooltip delay over, so a name appears only after the
        // pointer has rested on its own item.
        m_HoverTime = 0;
    }
    m_HoveredCell = hovered;
}

// Only the pin claims the move. The arrows just change the cursor, and only when there is
// something to scroll to on their side.
bool CInventoryPanel::HoverControls(std::int32_t x, std::int32_t y, bool open) const
{
    if (open && GetPinRect().Contains(x, y))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    if ((m_LeftArrow.hover && m_FirstVisible > 0) ||
        (m_RightArrow.hover && m_Count - m_FirstVisible > kVisibleCells))
    {
        hud::SetCursor(hud::kHandCursor);
    }
    return false;
}

bool CInventoryPanel::OnMouseDown(std::int32_t x, std::int32_t y)
{
    // While the task box is active, a press goes to it alone and does not reach the panel beneath.
    if (m_TaskBox.IsActive())
    {
        m_TaskBox.OnPress();
        return true;
    }
    if (m_SlideState == SlideState::kClosed)
    {
        return false;
    }
    // The tab overlaps the top of the panel, so it is tested first; the other way round, a click
    // on the shared strip would not switch the view.
    if (GetTaskRect().Contains(x, y))
    {
        m_TargetsView = !m_TargetsView;
        return true;
    }
    // A click outside also switches from the targets back to the cells, and is reported as not
    // handled.
    if (!GetPanelRect().Contains(x, y))
    {
        m_TargetsView = false;
        return false;
    }
    if (m_TargetsView)
    {
        return true;
    }
    if (GetLeftArrowRect().Contains(x, y))
    {
        if (m_FirstVisible > 0)
        {
            --m_FirstVisible;
            hud::PlaySound("click");
        }
        return true;
    }
    if (GetRightArrowRect().Contains(x, y))
    {
        // The same condition as for the hand cursor in HoverControls: at least one item has to lie
        // beyond the last visible cell.
        if (m_Count - m_FirstVisible >= kVisibleCells + 1)
        {
            ++m_FirstVisible;
            hud::PlaySound("click");
        }
        return true;
    }
    if (GetPinRect().Contains(x, y))
    {
        // The pin works only on a fully open panel; during a slide the click is not claimed.
        if (m_SlideState != SlideState::kOpen)
        {
            return false;
        }
        m_Pinned = !m_Pinned;
        hud::PlaySound("click");
        return true;
    }
    for (std::int32_t i = 0; i < kVisibleCells; ++i)
    {
        if (GetCellRect(i).Contains(x, y))
        {
            // The index may lie past the last item: PickCell checks the range and copes with empty
            // cells.
            PickCell(m_FirstVisible + i);
            return true;
        }
    }
    return false;
}

// --- frame ---------------------------------------------------------------------------------------

FloatPoint CInventoryPanel::TaskPoint() const
{
    return {m_TaskRect.x + 32.0f, m_TaskRect.y - float(m_Offset) + 15.0f};
}

FloatPoint CInventoryPanel::GetFlightTarget() const
{
    // The midpoint of the arrows' left edges: their offsets of 150 and 785 give 467.5 from the
    // panel's left edge. m_Offset is left out, so the target stays put while the panel slides.
    return {(m_LeftArrow.rect.x + m_RightArrow.rect.x) / 2.0f, float(m_AnchorY) + 39.0f};
}

void CInventoryPanel::UpdateSlide()
{
    if (m_SlideState != SlideState::kClosing && m_SlideState != SlideState::kOpening)
    {
        return;
    }
    const std::int32_t elapsed = hud::Now() - m_SlideStart;
    const float travel = m_PanelHeight - float(kClosedStrip);
    if (elapsed < kSlideMs)
    {
        // A quarter of a sine wave makes the slide fast at first and slow at the end. Halfway
        // through, t is pi / 4 and the sine about 0.71, so an opening panel has covered 71 percent
        // of its travel and a closing one still stands at 29 percent.
        const double t = double(std::max(0, elapsed)) * (std::numbers::pi / 2.0) / double(kSlideMs);
        const double f = m_SlideState == SlideState::kClosing ? 1.0 - std::sin(t) : std::sin(t);
        m_Offset = std::int32_t(double(travel) * f);
        return;
    }
    // The end positions are set outright, so a long frame cannot leave the panel short of its
    // stop.
    if (m_SlideState == SlideState::kClosing)
    {
        m_SlideState = SlideState::kClosed;
        m_Offset = 0;
    }
    else
    {
        m_SlideState = SlideState::kOpen;
        m_Offset = std::int32_t(travel);
    }
}

void CInventoryPanel::UpdateFlights()
{
    const FloatPoint target = GetFlightTarget();
    const float step = kFlightSpeed * float(std::max(0, hud::FrameDelta())) / 1000.0f;
    for (CInventoryFlight& flight : m_Flights)
    {
        // Comes before the idle check so that the trails of a landed item go on fading.
        flight.UpdateEmitters();
        if (flight.IsIdle())
        {
            continue;
        }
        const float dx = target.x - flight.GetX();
        const float dy = target.y - flight.GetY();
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The item lands as soon as the remaining way is shorter than one step, so it does not fly
        // past the target.
        if (distance < step)
        {
            // The cell is looked up at landing because RemoveItem may have shifted the cells
            // during the flight.
            const std::int32_t cell = FindCell(flight.GetObject());
            if (cell >= 0)
            {
                // From here on RenderCells draws the item in its cell, and a time of 0 starts that
                // cell's flash.
                m_Cells[std::size_t(cell)].flying = false;
                m_Cells[std::size_t(cell)].clipTime = 0;
            }
            if (m_GetClipLoaded)
            {
                m_GetClip.SetTime(0);
                m_GetClip.Play();
            }
            flight.Land(target.x, target.y);
        }
        else
        {
            flight.MoveTo(flight.GetX() + dx / distance * step, flight.GetY() + dy / distance * step);
        }
    }
}

void CInventoryPanel::UpdateCellClips()
{
    const std::int32_t delta = std::max(0, hud::FrameDelta());
    bool playing = false;
    for (Cell& cell : m_Cells)
    {
        // -1 marks a cell without a flash. A time of 1990 plus a frame of 16 ms gives 2006, past
        // the limit of 2000, so that flash ends.
        if (cell.clipTime == -1)
        {
            continue;
        }
        cell.clipTime += delta;
        if (cell.clipTime >= kCellClipMs)
        {
            cell.clipTime = -1;
        }
        else
        {
            playing = true;
        }
    }
    // The cells share one clip: it advances once a frame, not once per cell.
    if (m_GetClipLoaded)
    {
        if (playing)
        {
            m_GetClip.Update();
        }
        else
        {
            m_GetClip.Stop();
        }
    }
}

void CInventoryPanel::UpdateAutoTutorial()
{
    // The hint is shown once, and it waits until there is a first target, the task box has reached
    // stage 3 and the scene is local, with neither the person dialog nor the notepad in the way.
    if (m_AutoTutorialShown || m_Hud == nullptr || !m_Hud->GetNotepad().HasFirstTarget() ||
        m_TaskBox.GetStage() < 3 || !m_Hud->IsLocalScene() || m_Hud->GetPersonDialog().IsRunning() ||
        m_Hud->GetMode() == CInterface::kModeNotepad)
    {
        return;
    }
    m_AutoTutorialShown = true;
    m_Hud->GetTutorial().Show(640.0f, 400.0f, 100.0f, 700.0f, kAutoTutorialText, true);
    // Open has to follow at once: a mouse move handled while the panel is still closed would clear
    // the pin.
    m_Pinned = true;
    Open(false);
}

void CInventoryPanel::Update()
{
    // A negative frame time counts as zero, so the timers below do not run backwards.
    const std::int32_t delta = std::max(0, hud::FrameDelta());
    if (m_CeliClipLoaded)
    {
        const FloatPoint point = TaskPoint();
        // Placed anew on each update because the task point moves with m_Offset.
        m_CeliClip.SetPosition(point.x + 23.0f, point.y);
    }
    if (m_CeliTime > 0)
    {
        m_CeliTime += delta;
        if (m_CeliClipLoaded)
        {
            m_CeliClip.SetTime(m_CeliTime);
            m_CeliClip.Play();
            m_CeliClip.Update();
        }
        if (m_CeliTime > kCeliClipMs)
        {
            if (m_CeliClipLoaded)
            {
                m_CeliClip.Stop();
            }
            m_CeliTime = -1;
        }
    }
    // Counting stops once the delay is reached, since RenderTooltip only asks whether it has
    // passed.
    if (m_HoveredCell != -1 && m_HoverTime < kTooltipDelayMs)
    {
        m_HoverTime += delta;
    }
    if (m_Countdown > 0)
    {
        // Held at 0, the value that StartCountdown reads as not running. Closing goes through
        // StartClosing, so a pin set in the meantime still holds the panel.
        m_Countdown = std::max(0, m_Countdown - delta);
        if (m_Countdown == 0)
        {
            m_KeepOpen = false;
            StartClosing();
        }
    }
    UpdateSlide();
    UpdateFlights();
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        if (qe::CSceneObject* object = m_Cells[std::size_t(i)].object)
        {
            object->Update();
        }
    }
    UpdateCellClips();
    // The task box stands still while the notepad is open. Its target is refreshed before each of
    // its updates because the slide may have moved the tab.
    if (m_TaskBox.IsActive() && (m_Hud == nullptr || m_Hud->GetMode() != CInterface::kModeNotepad))
    {
        const FloatPoint point = TaskPoint();
        m_TaskBox.SetTarget(point.x, point.y);
        m_TaskBox.Update();
    }
    UpdateAutoTutorial();
}

// --- drawing -------------------------------------------------------------------------------------

void CInventoryPanel::DrawCellItem(CRenderer& renderer, qe::CSceneObject* form, const FloatRect& rect,
                                   const Color16& colour)
{
    if (form == nullptr)
    {
        return;
    }
    // Images fill the rectangle and take the colour. Clips are placed at its top left corner
    // without the colour, so the fading of a held item shows on images only.
    if (form->GetType() == qe::CSceneObject::kTypeImage)
    {
        renderer.DrawImageFrame(ImageOf(form), rect, 0, &colour);
    }
    else if (form->GetType() == qe::CSceneObject::kTypeClip)
    {
        hud::RenderClipAt(renderer, static_cast<qe::CClipObject*>(form)->GetClip(), rect.x, rect.y);
    }
}

void CInventoryPanel::DrawItemAt(CRenderer& renderer, qe::CSceneObject* form, FloatPoint point)
{
    if (form == nullptr)
    {
        return;
    }
    // The point is the centre of an image, so half a cell is taken off: x = 100 puts the left edge
    // at 61. A clip is placed on the point itself.
    if (form->GetType() == qe::CSceneObject::kTypeImage)
    {
        const float half = kCellSize / 2.0f;
        renderer.DrawImageFrame(ImageOf(form),
                                FloatRect{point.x - half, point.y - half, kCellSize, kCellSize}, 0, &kWhite);
    }
    else if (form->GetType() == qe::CSceneObject::kTypeClip)
    {
        hud::RenderClipAt(renderer, static_cast<qe::CClipObject*>(form)->GetClip(), point.x, point.y);
    }
}

void CInventoryPanel::RenderTargets(CRenderer& renderer)
{
    const FloatRect rect = Raised(m_TargetsRect);
    renderer.DrawImageFrame(m_TargetsImage, rect, 0, &kWhite);
    hud::DrawText(renderer, m_PanelFont, m_TargetsCaption, IntRect{579, 772 - m_Offset, 112, 22}, kCentred,
                  kWhite);
    if (m_Hud == nullptr)
    {
        return;
    }
    CNotepad& notepad = m_Hud->GetNotepad();
    IntRect line{std::int32_t(rect.x) + 205, std::int32_t(rect.y) + 45, 550, 40};
    // The first call passes true, the later ones false, and -1 ends the list. At most two targets
    // are drawn, 40 apart.
    for (std::int32_t id = notepad.NextOpenTarget(true), shown = 0; id != -1 && shown < 2;
         id = notepad.NextOpenTarget(false), ++shown)
    {
        hud::DrawText(renderer, m_ListFont, hud::ContentString(id), line, kLeftWrap, kWhite);
        line.y += 40;
    }
}

void CInventoryPanel::RenderCells(CRenderer& renderer)
{
    const FloatRect panel = GetPanelRect();
    renderer.DrawImageFrame(m_PanelImage, panel, 0, &kWhite);
    hud::DrawText(renderer, m_PanelFont, m_PanelCaption,
                  IntRect{std::int32_t(panel.x) - 7, std::int32_t(panel.y) + 15, std::int32_t(panel.width),
                          std::int32_t(panel.height)},
                  kCentredWrap, kWhite);
    // Flights are drawn before the cells, so an item in the air passes beneath those in the row.
    for (CInventoryFlight& flight : m_Flights)
    {
        flight.RenderEmitters(renderer);
        if (!flight.IsIdle())
        {
            const std::int32_t cell = FindCell(flight.GetObject());
            // If the item has no cell, only the trails are drawn: DrawItemAt ignores a null form.
            DrawItemAt(renderer, cell >= 0 ? m_Cells[std::size_t(cell)].form : nullptr,
                       {flight.GetX(), flight.GetY()});
        }
    }
    const qe::CSceneObject* held = m_Hud != nullptr ? m_Hud->GetActiveObject().GetObject() : nullptr;
    for (std::int32_t i = 0; i < kVisibleCells; ++i)
    {
        const std::int32_t index = m_FirstVisible + i;
        if (index >= m_Count)
        {
            break;
        }
        Cell& cell = m_Cells[std::size_t(index)];
        const FloatRect rect = GetCellRect(i);
        // The one shared clip is moved to each flashing cell in turn, and drawn before the item so
        // that it lies behind it.
        if (cell.clipTime != -1 && m_GetClipLoaded)
        {
            m_GetClip.SetPosition(rect.x + 39.0f, rect.y + 39.0f);
            m_GetClip.Render(renderer);
        }
        if (cell.flying || cell.form == nullptr)
        {
            continue;
        }
        Color16 colour = kWhite;
        if (cell.object == held)
        {
            colour.a = kHeldItemAlpha;
        }
        DrawCellItem(renderer, cell.form, FloatRect{rect.x, rect.y, kCellSize, kCellSize}, colour);
    }
    const FloatRect left = GetLeftArrowRect();
    const FloatRect right = GetRightArrowRect();
    renderer.DrawImageFrame(m_LeftArrow.hover ? m_LeftArrow.lit : m_LeftArrow.normal, left, 0, &kWhite);
    renderer.DrawImageFrame(m_RightArrow.hover ? m_RightArrow.lit : m_RightArrow.normal, right, 0, &kWhite);
    const CImage* pin = m_Pinned ? m_PinClose : m_PinOpen;
    const FloatRect pinRect = GetPinRect();
    // Uses the size of the pin image being shown, since m_PinRect was measured from the open one.
    renderer.DrawImageFrame(pin, FloatRect{pinRect.x - 3.0f, pinRect.y - 11.0f, Width(pin), Height(pin)}, 0,
                            &kWhite);
}

void CInventoryPanel::RenderTooltip(CRenderer& renderer)
{
    if (m_TargetsView || m_HoveredCell < 0 || m_HoverTime < kTooltipDelayMs || m_PanelFont == nullptr ||
        m_Cells[std::size_t(m_HoveredCell)].object == nullptr)
    {
        return;
    }
    const WChar* text = hud::ContentString(m_Cells[std::size_t(m_HoveredCell)].textId);
    // A click on an arrow changes m_FirstVisible but not m_HoveredCell, so the hovered cell may
    // have scrolled out of view by now.
    const std::int32_t visible = m_HoveredCell - m_FirstVisible;
    if (text == nullptr || visible < 0 || visible >= kVisibleCells)
    {
        return;
    }
    const FloatRect& cell = m_CellRects[std::size_t(visible)];
    const IntRect box{std::int32_t(cell.x) - 30, std::int32_t(cell.y) + m_Offset - 230,
                      std::int32_t(cell.width) + 90, std::int32_t(cell.height)};
    graphics::TextSize size;
    // The frame takes its size from the measured text, so without a measurement nothing is drawn.
    if (!renderer.GetTextRender().MeasureText(*m_PanelFont, text, box, kCentredWrap, 0, size))
    {
        return;
    }
    const float centre = cell.x + 39.0f;
    renderer.DrawImageFrame(
        m_TooltipFrame,
        FloatRect{centre - float(size.w) / 2.0f, float(box.y + 2), float(size.w + 40), float(size.h)}, 0,
        &kWhite);
    hud::DrawText(renderer, m_PanelFont, text, box, kCentredWrap, kWhite);
}

void CInventoryPanel::Render(CRenderer& renderer)
{
    if (m_TargetsView)
    {
        RenderTargets(renderer);
    }
    else
    {
        RenderCells(renderer);
    }
    // The tab is drawn after either view, so it lies over the part of the panel it overlaps.
    const FloatRect task = GetTaskRect();
    renderer.DrawImageFrame(m_TaskImage, task, 0, &kWhite);
    m_TaskBox.Render(renderer);
    if (m_CeliClipLoaded && m_CeliTime > 0)
    {
        m_CeliClip.Render(renderer);
    }
    hud::DrawText(renderer, m_PanelFont, m_TaskCaption,
                  IntRect{std::int32_t(task.x) + 18, std::int32_t(task.y) + 5, 200, 100}, kLeft, kWhite);
    // Comes last so that the item's name lies on top of the rest of the panel.
    RenderTooltip(renderer);
}

// --- save ----------------------------------------------------------------------------------------

void CInventoryPanel::SaveState(qe::CStateWriter& writer) const
{
    // LoadState reads these values in the same order, so the two methods have to change together.
    writer.WriteInt(m_TaskId);
    writer.WriteInt(m_Skin);
    writer.WriteInt(m_Count);
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        // An item is saved by its path. Its form is looked up again on loading, and a fly-in is
        // not saved, so a loaded item lies in its cell. The pointer needs no check: AddItem and
        // LoadState refuse null, so each cell below m_Count holds an object.
        writer.WriteString(hud::SavedKey(cell.object->GetPath().View()));
        writer.WriteInt(cell.textId);
    }
    writer.WriteInt(std::int32_t(m_SlideState));
    writer.WriteInt(m_KeepOpen ? 1 : 0);
    writer.WriteInt(m_Pinned ? 1 : 0);
}

bool CInventoryPanel::LoadState(qe::CStateReader& reader, qe::CLevel& level)
{
    const std::int32_t task = reader.ReadInt();
    const std::int32_t skin = reader.ReadInt();
    const std::int32_t count = reader.ReadInt();
    // Everything is read into locals and checked before the first member changes, so a false
    // return leaves the panel as it was. The count is bounded here because it limits the writes
    // into cells below.
    if (reader.HasFailed() || (skin != 1 && skin != 2) || count < 0 || count > kCellCount)
    {
        return false;
    }
    std::array<Cell, kCellCount> cells;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const NameKey* path = reader.ReadString();
        const std::int32_t textId = reader.ReadInt();
        // The path is followed only if the reader has not failed. One object that the level cannot
        // find rejects the whole state.
        qe::CSceneObject* object =
            reader.HasFailed() ? nullptr : level.FindObjectByPath(NameKey(path->View()));
        if (object == nullptr)
        {
            return false;
        }
        cells[std::size_t(i)].object = object;
        cells[std::size_t(i)].textId = textId;
    }
    const std::int32_t slide = reader.ReadInt();
    const std::int32_t keepOpen = reader.ReadInt();
    const std::int32_t pinned = reader.ReadInt();
    // The range check takes kOpen as the lowest state and kOpening as the highest, so a new state
    // has to lie between them.
    if (reader.HasFailed() || slide < std::int32_t(SlideState::kOpen) ||
        slide > std::int32_t(SlideState::kOpening) || !IsFlag(keepOpen) || !IsFlag(pinned))
    {
        return false;
    }
    Empty();
    m_TaskId = task;
    const WChar* text = hud::ContentString(task);
    m_TaskText = text != nullptr ? WString(text) : WString();
    // Has to come before the offset is computed, because m_PanelHeight depends on the skin.
    SetSkin(skin);
    for (std::int32_t i = 0; i < count; ++i)
    {
        cells[std::size_t(i)].form = GetInventoryForm(cells[std::size_t(i)].object);
    }
    m_Cells = cells;
    m_Count = count;
    m_SlideState = SlideState(slide);
    m_KeepOpen = keepOpen != 0;
    m_Pinned = pinned != 0;
    // The offset follows the state it was saved in, so an open panel is drawn open.
    const std::int32_t travel = std::int32_t(m_PanelHeight - float(kClosedStrip));
    m_Offset = m_Pinned || m_SlideState == SlideState::kOpen ? travel : 0;
    // A slide saved midway starts over from its beginning: UpdateSlide works out the offset from
    // this new start time.
    if (m_SlideState == SlideState::kOpening || m_SlideState == SlideState::kClosing)
    {
        m_SlideStart = hud::Now();
    }
    // Neither a pin nor a keep-open request holds this panel, so it starts closing at once instead
    // of waiting for a pointer move to begin the countdown.
    if (!m_Pinned && !m_KeepOpen && m_SlideState == SlideState::kOpen)
    {
        m_SlideState = SlideState::kClosing;
        m_SlideStart = hud::Now();
    }
    return true;
}
} // namespace hx::game
