/*
 * Runs a panel of items that are placed into the scene one by one, and is solved when no slot is
 * left. Slots 0 to m_Count - 1 are kept without gaps, so a slot index changes as items leave while
 * the item's number stays. Items 0, 5 and 7 start locked, and each is freed by carrying a scene
 * object to its target, which also runs a clip. Panel items use m_Picked and m_PanelPicked, scene
 * objects use m_Carried; both are lifted by one press and dropped by the next. While m_Action
 * names a running clip, presses other than the hint corner are ignored.
 */
#include "game/hog/MG_HOG_Kareta.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "game/hog/kit/HogGroupBinding.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
// Marks the panel cell whose item is on the pointer; the other cells are drawn with hog::kWhite.
constexpr Color16 kPickedColour{255, 255, 255, 100};

using kit::PositionOf;

qe::CClipObject* SceneClip(const qe::CScene* scene, const char* id)
{
    return kit::RequireClip(scene, NameKey(id));
}

qe::CSceneObject* GroupArea(const qe::CGroupObject* group, const char* id)
{
    return group != nullptr ? group->GetArea(NameKey(id)) : nullptr;
}

FloatPoint CentreOf(const FloatRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}
} // namespace

// Cells lie edge to edge in one row, so cell 2 starts two cell widths to the right of kCellX. The
// index is not checked.
FloatRect CMG_HOG_Kareta::CellRect(std::int32_t cell)
{
    return {kCellX + float(cell) * kCellWidth, kCellY, kCellWidth, kCellHeight};
}

// Keeps the picture's proportions and centres it along the other axis. In a cell of 100 by 80,
// aspect 2 gives 100 by 50 moved down by 15, and aspect 0.5 gives 40 by 80 moved right by 30.
FloatRect CMG_HOG_Kareta::FitInCell(const FloatRect& cell, float aspect)
{
    // Written as a negation so that a NaN is caught together with zero and negative values; it
    // would slip past a plain test for 0 or less.
    if (!(aspect > 0.0f))
        aspect = 1.0f;
    if (aspect >= 1.0f)
    {
        const float height = cell.width / aspect;
        return {cell.x, cell.y + (cell.height - height) / 2.0f, cell.width, height};
    }
    const float width = aspect * cell.height;
    return {cell.x + (cell.width - width) / 2.0f, cell.y, width, cell.height};
}

void CMG_HOG_Kareta::Click()
{
    CMinigameHud::Get().PlaySound("click");
}

// Appends an item and returns its number, or -1 when all the slots are taken. The number equals
// the slot index only until an earlier item leaves, so callers keep it and look the slot up later.
std::int32_t CMG_HOG_Kareta::AddItem(qe::CSceneObject* area, qe::CImageObject* image, const char* texture,
                                     bool* marker)
{
    if (m_Count >= kSlots)
        return -1;
    Slot& slot = m_Slots[std::size_t(m_Count)];
    slot = Slot{};
    slot.locked = false;
    slot.area = area;
    slot.image = image;
    slot.number = m_Count;
    slot.picture = image != nullptr ? image->GetImageHandle() : nullptr;
    slot.override = texture != nullptr ? CTextureManager::Instance().GetImage(texture) : nullptr;
    // A picture of 200 by 100 gives aspect 2. With no picture or a height of 0 the slot keeps its
    // default aspect, which avoids a division by zero.
    if (const CImage* drawn = PictureOf(slot); drawn != nullptr && drawn->GetHeight() > 0)
        slot.aspect = float(drawn->GetWidth()) / float(drawn->GetHeight());
    // Place writes true through this pointer, so the flag has to outlive the slot; the callers
    // that pass one use members.
    slot.marker = marker;
    // The image in the scene is the placed form of the item, hidden until Place shows it.
    kit::Hide(image);
    return m_Count++;
}

// Gives -1 once the item has been placed. Numbers in used slots start at 0, so asking for -1, the
// result of a refused AddItem, finds nothing either.
std::int32_t CMG_HOG_Kareta::SlotOfItem(std::int32_t item) const
{
    for (std::int32_t i = 0; i < m_Count; ++i)
        if (m_Slots[std::size_t(i)].number == item)
            return i;
    return -1;
}

void CMG_HOG_Kareta::SetLocked(std::int32_t item, bool locked)
{
    // Slots move down as items leave, so an item is found by its number.
    if (const std::int32_t slot = SlotOfItem(item); slot >= 0)
        m_Slots[std::size_t(slot)].locked = locked;
}

std::int32_t CMG_HOG_Kareta::GetItemInSlot(std::int32_t slot) const
{
    return slot >= 0 && slot < m_Count ? m_Slots[std::size_t(slot)].number : -1;
}

// An item that has already left the panel counts as not locked.
bool CMG_HOG_Kareta::IsItemLocked(std::int32_t item) const
{
    const std::int32_t slot = SlotOfItem(item);
    return slot >= 0 && m_Slots[std::size_t(slot)].locked;
}

void CMG_HOG_Kareta::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tfon"));
    // AddItem numbers items by m_Count, so the count and the slots are cleared first for a
    // repeated Init to give the same numbers.
    m_Count = 0;
    for (Slot& slot : m_Slots)
        slot = Slot{};
    m_PanelPicked = -1;
    m_PanelImage = CTextureManager::Instance().GetImage(names::Image("minigame_inventory_mg_panel").c_str());
    if (m_PanelImage != nullptr)
    {
        const float w = float(m_PanelImage->GetWidth());
        const float h = float(m_PanelImage->GetHeight());
        // The panel is centred on x 640 with its lower edge at 800. An image of 800 by 120 gets
        // its corner at (240, 680).
        m_PanelRect = {640.0f - w / 2.0f, 800.0f - h, w, h};
    }

    auto image = [&](const char* id) { return kit::RequireImage(scene, NameKey(id)); };
    auto area = [&](const char* id) -> qe::CSceneObject* { return kit::RequireArea(scene, NameKey(id)); };

    m_Item0 = AddItem(area("a0"), image("h0"));
    // Locked items still show in the panel and can be lifted, but Place refuses them. This one is
    // freed when m_H0_2 is dropped on m_A0.
    SetLocked(m_Item0, true);
    m_H0Cr.Bind(SceneClip(scene, "h0_cr"));
    m_H0_2 = image("h0_2");
    kit::Show(m_H0_2);
    m_A0 = area("a0");
    m_H0_3 = area("h0_3");
    m_Hints.Add(PositionOf(m_H0_2).x, PositionOf(m_H0_2).y);
    m_Hints.AddSecondary(PositionOf(m_A0).x, PositionOf(m_A0).y);

    AddItem(area("a1"), image("h1"));
    AddItem(area("a2"), image("h2"));
    m_Item3 = AddItem(area("a3"), image("h3"));
    AddItem(area("a4"), image("h4"));
    m_C5a = SceneClip(scene, "c5a");
    // Stays hidden until item 3 is placed, which shows and plays it.
    kit::Hide(m_C5a);

    m_Item5 = AddItem(area("a5"), image("h5"), "hogs_hog_kareta_ptithka");
    // Unlike items 0 and 7, this one is freed in Update when its clip has ended, not when the clip
    // starts.
    SetLocked(m_Item5, true);
    m_H5_0 = image("h5_0");
    m_H5_1 = image("h5_1");
    m_H5_4 = image("h5_4");
    for (qe::CSceneObject* shown : {m_H5_0, m_H5_1, m_H5_4})
        kit::Show(shown);
    m_H5_5 = area("h5_5");
    m_A5 = area("a5");
    m_H5Cz.Bind(SceneClip(scene, "h5_cz"));
    m_H5Cp.Bind(SceneClip(scene, "h5_cp"));
    kit::Hide(m_H5Cz.GetClip());
    kit::Hide(m_H5Cp.GetClip());
    m_Hints.Add(PositionOf(m_H5_4).x, PositionOf(m_H5_4).y);
    m_Hints.AddSecondary(PositionOf(m_H5_0).x, PositionOf(m_H5_0).y);

    AddItem(area("a6"), image("h6"));
    // Looked up so that content missing them is reported; nothing else uses them.
    image("h6_3");
    SceneClip(scene, "h6_ck");

    m_Item7 = AddItem(area("a7"), image("h7"));
    SetLocked(m_Item7, true);
    m_H7_4 = image("h7_4");
    kit::Show(m_H7_4);
    m_H7_5 = image("h7_5");
    // m_H7_5 is the form that m_H7_4 takes while it is carried, so the two begin with opposite
    // visibility.
    kit::Hide(m_H7_5);
    m_A7 = area("a7");
    m_H7Cn.Bind(SceneClip(scene, "h7_cn"));
    m_Hints.Add(PositionOf(m_H7_4).x, PositionOf(m_H7_4).y);
    m_Hints.AddSecondary(PositionOf(m_A7).x, PositionOf(m_A7).y);

    const qe::CGroupObject* win = kit::RequireGroup(scene, NameKey("win"));
    m_K1 = kit::GroupImage(win, NameKey("k1"));
    m_K2 = kit::GroupImage(win, NameKey("k2"));
    m_Azoom = GroupArea(win, "azoom");
    m_KpFon = kit::GroupImage(win, NameKey("kp_fon"));
    m_Ramka = kit::GroupImage(win, NameKey("ramka"));
    m_ZoomA1 = GroupArea(win, "a1");
    m_Hints.AddSecondary(PositionOf(m_ZoomA1).x, PositionOf(m_ZoomA1).y);
    qe::CImageObject* zoomH1 = kit::GroupImage(win, NameKey("h1"));
    m_ZoomH1 = zoomH1;
    m_ZoomA2 = GroupArea(win, "a2");
    m_Hints.AddSecondary(PositionOf(m_ZoomA2).x, PositionOf(m_ZoomA2).y);
    qe::CImageObject* zoomH2 = kit::GroupImage(win, NameKey("h2"));
    m_ZoomH2 = zoomH2;
    m_ZoomPlaced1 = false;
    m_ZoomPlaced2 = false;
    // The window starts closed. Its two areas are hidden with it, and since Place refuses a hidden
    // area, the items added next cannot be placed until the window is opened.
    CloseZoom();
    AddItem(m_ZoomA1, zoomH1, nullptr, &m_ZoomPlaced1);
    // The order of the AddItem calls matters: the two window items come after the eight others and
    // so get numbers 8 and 9, which ClickHintCorner tests for.
    AddItem(m_ZoomA2, zoomH2, nullptr, &m_ZoomPlaced2);

    m_Hints.Add(PositionOf(m_H5_4).x, PositionOf(m_H5_4).y);
    m_Hints.AddSecondary(PositionOf(m_H5_0).x, PositionOf(m_H5_0).y);

    m_Picked = -1;
    m_Carried = nullptr;
    m_Action = kIdle;
}

void CMG_HOG_Kareta::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigame, kTipId);
}

void CMG_HOG_Kareta::Deactivate()
{
    // Once solved, the HUD mode has already been popped, either by Skip or by the last placement.
    if (m_Solved)
        return;
    // Nothing stays on the pointer in a scene the player has left.
    DropCarried();
    m_Picked = -1;
    m_PanelPicked = -1;
    CloseZoom();
    PopHudMode();
}

void CMG_HOG_Kareta::Skip()
{
    if (m_Solved)
        return;
    m_Solved = true;
    // Solved, Deactivate gives nothing back, so the mode goes here.
    PopHudMode();
    Complete();
}

// Hides the whole window but leaves the two placed flags alone, so that OpenZoom can restore what
// had been placed.
void CMG_HOG_Kareta::CloseZoom()
{
    for (qe::CSceneObject* object : {m_K1, m_K2, m_KpFon, m_Ramka, m_ZoomA1, m_ZoomH1, m_ZoomA2, m_ZoomH2})
        kit::Hide(object);
    m_ZoomOpen = false;
}

void CMG_HOG_Kareta::OpenZoom()
{
    kit::Show(m_KpFon);
    kit::Show(m_Ramka);
    kit::Show(m_K1);
    // Each of the two places shows either the placed image or its area. Showing the area is what
    // lets Place accept an item there.
    kit::Show(m_ZoomPlaced1 ? m_ZoomH1 : m_ZoomA1);
    kit::Show(m_ZoomPlaced2 ? m_ZoomH2 : m_ZoomA2);
    m_ZoomOpen = true;
}

void CMG_HOG_Kareta::DumpSlots() const
{
    // A trace for the scene's author; the game writes nothing to the standard output.
    for (std::int32_t i = 0; i < kSlots; ++i)
        CLog::Instance().Write("hog", kLogDetail, "slot [%d]: %d", int(i),
                               m_Slots[std::size_t(i)].locked ? 1 : 0);
}

// Tries to put the lifted panel item down at the point. The pick is used up first, so a failed
// drop simply leaves the item in its slot.
bool CMG_HOG_Kareta::Place(float x, float y)
{
    const std::int32_t s = m_PanelPicked;
    m_PanelPicked = -1;
    if (s < 0 || s >= m_Count)
        return false;
    Slot& slot = m_Slots[std::size_t(s)];
    if (slot.area == nullptr || kit::IsHidden(slot.area) || slot.locked || !kit::HitTest(slot.area, x, y))
        return false;
    kit::Show(slot.image);
    if (slot.marker != nullptr)
        *slot.marker = true;
    // Closes the gap: placing slot 2 of 5 moves slots 3 and 4 down to 2 and 3, clears slot 4 and
    // leaves a count of 4. The reference taken above then names the next item, so the image and
    // the marker must be dealt with before this loop.
    for (std::int32_t i = s; i + 1 < m_Count; ++i)
        m_Slots[std::size_t(i)] = m_Slots[std::size_t(i + 1)];
    m_Slots[std::size_t(m_Count - 1)] = Slot{};
    --m_Count;
    DumpSlots();
    return true;
}

void CMG_HOG_Kareta::Carry(qe::CSceneObject* object, float x, float y)
{
    m_Carried = object;
    // The home point has to be read before the object moves, because DropCarried returns it there.
    m_CarriedHome = PositionOf(object);
    kit::Place(object, x, y);
}

void CMG_HOG_Kareta::DropCarried()
{
    if (m_Carried == nullptr)
        return;
    // m_H7_4 was hidden and never moved, so letting go of its carried form just shows it again.
    // Other objects were moved themselves and go back to their stored point.
    if (m_Carried == m_H7_5)
        kit::Show(m_H7_4);
    else
        kit::Place(m_Carried, m_CarriedHome.x, m_CarriedHome.y);
    m_Carried = nullptr;
}

// Setting m_Action blocks further presses until Update sees the clip end, so two of these clips
// cannot run at once.
void CMG_HOG_Kareta::StartAction(Action action, CClipTimer& clip)
{
    kit::Show(clip.GetClip());
    clip.Start();
    m_Action = action;
    Click();
}

// Aims glow slot 3 at the first unlocked item in the visible cells, from its cell to its target,
// and then asks for the first hint. If no item qualifies, the slot keeps its earlier aim.
bool CMG_HOG_Kareta::ClickHintCorner()
{
    for (std::int32_t i = 0; i < kCells && i < m_Count; ++i)
    {
        const Slot& slot = m_Slots[std::size_t(i)];
        if (slot.locked || slot.image == nullptr)
            continue;
        const FloatPoint cell = CentreOf(CellRect(i));
        const qe::CSceneObject* at = nullptr;
        // While the window is closed, the targets of items 8 and 9 are out of sight, so the glow
        // points to the area that opens it.
        if (!m_ZoomOpen && (slot.number == 8 || slot.number == 9))
            at = m_Azoom;
        else if (slot.area != nullptr)
            at = slot.area;
        else
            continue;
        m_Hints.Set(3, cell.x, cell.y);
        m_Hints.SetSecondary(3, PositionOf(at).x, PositionOf(at).y);
        break;
    }
    m_Hints.ShowFirst();
    return true;
}

// Each carried object has one target. A hit starts that object's clip and removes its glow, a miss
// sends it back, and the press counts as used either way.
bool CMG_HOG_Kareta::ClickCarried(float x, float y)
{
    if (m_Carried == m_H7_5 && m_H7_4 != nullptr)
    {
        m_Carried = nullptr;
        if (kit::HitTest(m_A7, x, y))
        {
            // A null pointer marks this step as done for good: ClickFree tests it before it lets
            // the object be lifted.
            m_H7_4 = nullptr;
            SetLocked(m_Item7, false);
            StartAction(kItem7Clip, m_H7Cn);
            m_Hints.Remove(2);
            return true;
        }
        kit::Show(m_H7_4);
        Click();
        return true;
    }
    if (m_Carried == m_H5_4 && kit::HitTest(m_A5, x, y))
    {
        // Item 5 is not unlocked here; Update does that when this clip ends.
        StartAction(kBirdCage, m_H5Cz);
        kit::Hide(m_H5_4);
        m_H5_4 = nullptr;
        m_Carried = nullptr;
        kit::Hide(m_H5_0);
        kit::Hide(m_H5_1);
        m_Hints.Remove(1);
        return true;
    }
    if (m_Carried == m_H0_2 && kit::HitTest(m_A0, x, y))
    {
        m_Carried = nullptr;
        kit::Hide(m_H0_2);
        m_H0_2 = nullptr;
        StartAction(kItem0Clip, m_H0Cr);
        SetLocked(m_Item0, false);
        m_Hints.Remove(0);
        return true;
    }
    DropCarried();
    Click();
    return true;
}

bool CMG_HOG_Kareta::ClickFree(float x, float y)
{
    if (m_H7_4 != nullptr && kit::HitTest(m_H7_4, x, y))
    {
        kit::Hide(m_H7_4);
        m_Carried = m_H7_5;
        m_CarriedHome = PositionOf(m_H7_5);
        kit::Place(m_H7_5, x, y);
    }
    // The press is tested against the separate area m_H5_5, not against the image that is lifted.
    if (m_H5_4 != nullptr && kit::HitTest(m_H5_5, x, y))
    {
        Carry(m_H5_4, x, y);
        Click();
        return true;
    }
    if (m_H0_2 != nullptr && kit::HitTest(m_H0_3, x, y))
    {
        Carry(m_H0_2, x, y);
        Click();
        return true;
    }
    if (!kit::Contains(m_PanelRect, x, y))
        return false;
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        if (!kit::Contains(CellRect(i), x, y))
            continue;
        // Cells past the last item are empty and lift nothing.
        if (i < m_Count)
        {
            m_Picked = i;
            m_PanelPicked = i;
            // Set at once so that the lifted picture appears under the pointer before the first
            // mouse move.
            m_Drag = {x, y};
        }
        return false;
    }
    return false;
}

// The order of the tests sets the priority: hint corner, running clip, opening and closing the
// window, dropping a panel item, dropping a scene object, then lifting something new.
bool CMG_HOG_Kareta::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    if (hog::IsWideHintPress(x, y) && !m_Hints.IsEmpty())
        return ClickHintCorner();
    if (m_Action != kIdle)
        return false;
    // Comes before the drop and leaves m_Picked alone, so an item can be lifted first and the
    // window opened with it in hand.
    if (!m_ZoomOpen && kit::HitTest(m_Azoom, x, y))
    {
        OpenZoom();
        Click();
        return true;
    }
    // The window closes on its button or on a press outside both its background and the panel. The
    // panel is exempt so that items can be lifted while the window is open.
    if (m_ZoomOpen &&
        (kit::HitTest(m_K1, x, y) || (!kit::HitTest(m_KpFon, x, y) && !kit::Contains(m_PanelRect, x, y))))
    {
        CloseZoom();
        Click();
        return true;
    }
    if (m_Picked >= 0)
    {
        // The item's number and image are read before Place, because a successful Place moves
        // other items into this slot.
        const std::int32_t item = GetItemInSlot(m_PanelPicked);
        qe::CSceneObject* image = item >= 0 ? m_Slots[std::size_t(m_PanelPicked)].image : nullptr;
        const bool placed = Place(x, y);
        // Cleared at the drop: the slot it named may hold another item now.
        m_Picked = -1;
        // The last item has been placed. m_Solved is set before the mode is popped, so a
        // Deactivate that follows does not pop it again.
        if (m_Count == 0)
        {
            if (m_Solved)
                return true;
            m_Solved = true;
            PopHudMode();
            Complete();
        }
        if (placed && item == m_Item5)
        {
            // Place has just shown the image, but for this item a clip takes its spot, and the
            // earlier cage clip has to go as well.
            kit::Hide(image);
            kit::Hide(m_H5Cz.GetClip());
            StartAction(kBirdPlaced, m_H5Cp);
            return true;
        }
        if (placed && item == m_Item3)
        {
            // Here too the clip replaces the image, but it plays on its own without m_Action, so
            // presses are not blocked.
            kit::Hide(image);
            kit::Show(m_C5a);
            if (m_C5a != nullptr)
                m_C5a->Play();
        }
        return false;
    }
    if (m_Carried != nullptr)
        return ClickCarried(x, y);
    return ClickFree(x, y);
}

bool CMG_HOG_Kareta::OnMouseMove(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    // m_K2 is shown only while the pointer is over m_K1 and the window is open.
    if (m_ZoomOpen)
    {
        if (kit::HitTest(m_K1, x, y))
            kit::Show(m_K2);
        else
            kit::Hide(m_K2);
    }
    if (kit::HitTest(m_Azoom, x, y))
    {
        CCursorManager::Instance().SetCursor(kCursorZoom);
        return true;
    }
    m_Drag = {x, y};
    if (m_Carried != nullptr)
        kit::Place(m_Carried, x, y);
    return false;
}

void CMG_HOG_Kareta::Update()
{
    m_Hints.Update();
    // After the end only the hints go on being updated.
    if (m_Solved)
        return;
    CClipTimer* clip = m_Action == kBirdCage     ? &m_H5Cz
                       : m_Action == kBirdPlaced ? &m_H5Cp
                       : m_Action == kItem7Clip  ? &m_H7Cn
                       : m_Action == kItem0Clip  ? &m_H0Cr
                                                 : nullptr;
    // The timer's Update returns true while the clip runs, so the code below is reached once per
    // action, when its clip has ended.
    if (clip == nullptr || clip->Update())
        return;
    if (m_Action == kBirdCage)
        SetLocked(m_Item5, false);
    else
        m_Picked = -1;
    m_Action = kIdle;
}

void CMG_HOG_Kareta::Render(CRenderer& renderer)
{
    if (m_PanelImage != nullptr)
        renderer.DrawImageFrameAt(m_PanelImage, m_PanelRect.x, m_PanelRect.y, 0, &hog::kWhite);
    // At most kCells items are drawn. Items beyond that move into view as earlier ones are placed
    // and the slots close up.
    for (std::int32_t i = 0; i < kCells && i < m_Count; ++i)
    {
        const Slot& slot = m_Slots[std::size_t(i)];
        if (const CImage* picture = PictureOf(slot))
            renderer.DrawImageFrame(picture, FitInCell(CellRect(i), slot.aspect), 0,
                                    i == m_PanelPicked ? &kPickedColour : &hog::kWhite);
    }
    if (m_Picked >= 0 && m_Picked < m_Count)
    {
        const Slot& slot = m_Slots[std::size_t(m_Picked)];
        if (const CImage* picture = PictureOf(slot))
        {
            // The lifted picture keeps the size it has in its cell but is centred on the pointer:
            // 60 by 80 at (400, 300) is drawn from (370, 260).
            const FloatRect fitted = FitInCell(CellRect(m_Picked), slot.aspect);
            renderer.DrawImageFrame(picture,
                                    {m_Drag.x - fitted.width / 2.0f, m_Drag.y - fitted.height / 2.0f,
                                     fitted.width, fitted.height},
                                    0, &hog::kWhite);
        }
    }
    // Drawn after the panel so that the carried object passes over it; the hints come last and lie
    // above everything drawn here.
    if (m_Carried != nullptr)
        m_Carried->Render(renderer);
    m_Hints.Render(renderer);
}
} // namespace hx::game
