/*
 * Keeps a row of cells in which each cell owns two images, one for either kind of mouse, and its
 * content decides which one shows. SetCell changes content and images together, so moves and
 * resets go through it to keep them in step. A click is converted to the scene, matched to a
 * visible mouse, given a target by TargetOf and carried out by MoveMouse, which also tests for the
 * solution. Update only times the reset picture, and while that timer runs clicks are refused.
 */
#include "game/minigames/MG_Myshi.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/SceneView.h"

namespace hx::game
{
namespace
{
// Eleven cells give 5, which is both the middle index and the number of mice on each side.
constexpr std::int32_t kMiddle = CMG_Myshi::kCells / 2;
} // namespace

void CMG_Myshi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_Reset = kit::RequireArea(scene, NameKey("Area_Reset"));
    m_PressReset = kit::RequireImage(scene, NameKey("Texture_PressReset"));
    // The group names and directions run crosswise: "GMR" with "tmr" holds the mice walking left,
    // "GML" with "tml" those walking right.
    const qe::CGroupObject* leftward = kit::RequireGroup(scene, NameKey("GMR"));
    const qe::CGroupObject* rightward = kit::RequireGroup(scene, NameKey("GML"));
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        Cell& cell = m_Cells[std::size_t(i)];
        cell.leftward = leftward != nullptr ? leftward->GetImage(kit::ObjectName("tmr", i)) : nullptr;
        cell.rightward = rightward != nullptr ? rightward->GetImage(kit::ObjectName("tml", i)) : nullptr;
        kit::Hide(cell.leftward);
        kit::Hide(cell.rightward);
    }
    ResetMice();
}

void CMG_Myshi::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

FloatPoint CMG_Myshi::ToScene(std::int32_t x, std::int32_t y) const
{
    const FloatPoint screen{float(x), float(y)};
    return m_View != nullptr ? m_View->ScreenToScene(screen) : screen;
}

void CMG_Myshi::SetCell(std::int32_t index, std::int32_t content)
{
    Cell& cell = m_Cells[std::size_t(index)];
    if (content == kRightward)
    {
        kit::Show(cell.rightward);
    }
    else
    {
        // The unused image is hidden on every call, so a cell never keeps showing its former
        // mouse.
        kit::Hide(cell.rightward);
    }
    if (content == kLeftward)
    {
        kit::Show(cell.leftward);
    }
    else
    {
        kit::Hide(cell.leftward);
    }
    cell.content = content;
}

void CMG_Myshi::ResetMice()
{
    for (std::int32_t i = 0; i < kMiddle; ++i)
    {
        SetCell(i, kRightward);
        // Fills from both ends inwards: i = 0 sets cells 0 and 10, i = 4 sets cells 4 and 6.
        SetCell(kCells - 1 - i, kLeftward);
    }
    SetCell(kMiddle, kEmpty);
}

void CMG_Myshi::Update()
{
    if (m_FlashMs == -1)
    {
        return;
    }
    m_FlashMs += kit::FrameTimeMs();
    // -1 means no flash. With 16 ms frames the count passes 288 and the picture is hidden at 304.
    if (m_FlashMs > kFlashMs)
    {
        m_FlashMs = -1;
        kit::Hide(m_PressReset);
    }
}

bool CMG_Myshi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_FlashMs != -1 || m_Solved)
    {
        return false;
    }
    const FloatPoint at = ToScene(x, y);
    if (kit::HitTest(m_Reset, at.x, at.y))
    {
        m_FlashMs = 0;
        kit::Show(m_PressReset);
        ResetMice();
    }
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        qe::CImageObject* mouse = cell.content == kRightward  ? cell.rightward
                                  : cell.content == kLeftward ? cell.leftward
                                                              : nullptr;
        // An empty cell has no mouse to hit and is passed over.
        if (mouse == nullptr || !kit::HitTest(mouse, at.x, at.y))
        {
            continue;
        }
        CMinigameHud::Get().PlaySound(kMoveSound);
        const std::int32_t to = TargetOf(i);
        if (to >= 0)
        {
            MoveMouse(i, to);
        }
        // A hit mouse takes the click and plays the sound even when it has nowhere to go.
        return true;
    }
    return false;
}

std::int32_t CMG_Myshi::TargetOf(std::int32_t cell) const
{
    const std::int32_t kind = GetContent(cell);
    // An empty cell would be treated as walking left here, so the caller passes only cells that
    // hold a mouse.
    const std::int32_t step = kind == kRightward ? 1 : -1;
    const std::int32_t other = kind == kRightward ? kLeftward : kRightward;
    auto inside = [](std::int32_t i) { return i >= 0 && i < kCells; };
    const std::int32_t next = cell + step;
    // The range test comes first because GetContent indexes the array directly.
    if (inside(next) && GetContent(next) == kEmpty)
    {
        return next;
    }
    const std::int32_t jump = cell + 2 * step;
    // With cell 4 empty and a rightward mouse in 5, the leftward mouse in 6 has next 5 and jump 4,
    // so it lands in 4. A mouse of its own kind in between would block it.
    if (inside(jump) && GetContent(next) == other && GetContent(jump) == kEmpty)
    {
        return jump;
    }
    return -1;
}

void CMG_Myshi::MoveMouse(std::int32_t from, std::int32_t to)
{
    // The target is written first, since clearing the source would lose the content to copy.
    SetCell(to, GetContent(from));
    SetCell(from, kEmpty);
    if (HaveChangedSides())
    {
        EndSolved();
    }
}

bool CMG_Myshi::HaveChangedSides() const
{
    for (std::int32_t i = 0; i < kMiddle; ++i)
    {
        // The middle needs no test: moves keep the number of mice at ten, so when the ten outer
        // cells are filled, cell 5 is empty.
        if (GetContent(i) != kLeftward || GetContent(kCells - 1 - i) != kRightward)
        {
            return false;
        }
    }
    return true;
}

// The same point as the clicks, so the hand shows exactly where a click resets.
bool CMG_Myshi::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = ToScene(x, y);
    if (kit::HitTest(m_Reset, at.x, at.y))
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        return true;
    }
    return false;
}
} // namespace hx::game
