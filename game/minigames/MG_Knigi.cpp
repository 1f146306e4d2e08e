/*
 * Handles a puzzle of five independent rows, each with at most one selected mark. Init collects
 * two images for every mark, a normal and a selected one, and selecting swaps which of them is
 * visible. A click is converted to scene pixels and offered to the unlocked rows in order until
 * one takes it; a new selection is then compared with the row's right mark, and the last row to
 * lock finishes the puzzle.
 */
#include "game/minigames/MG_Knigi.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
void CMG_Knigi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    for (std::int32_t i = 0; i < kRowCount; ++i)
    {
        Row& row = m_Rows[std::size_t(i)];
        // Clears the selection and the lock along with the pointers; entries past the row's mark
        // count stay null.
        row = Row{};
        row.done = kit::RequireImage(scene, kit::ObjectName("tok", i));
        kit::Hide(row.done);
        const qe::CGroupObject* normal =
            kit::RequireGroup(scene, kit::ObjectName("pc", i));
        const qe::CGroupObject* selected =
            kit::RequireGroup(scene, kit::ObjectName("po", i));
        for (std::int32_t j = 0; j < kMarkCounts[std::size_t(i)]; ++j)
        {
            if (normal != nullptr)
            {
                row.marks[std::size_t(j)] = normal->GetImage(kit::ObjectName("tc", j));
            }
            if (selected != nullptr)
            {
                row.selectedMarks[std::size_t(j)] = selected->GetImage(kit::ObjectName("to", j));
                kit::Hide(row.selectedMarks[std::size_t(j)]);
            }
        }
    }
}

void CMG_Knigi::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CMG_Knigi::GetSelected(std::int32_t row) const
{
    return row >= 0 && row < kRowCount ? m_Rows[std::size_t(row)].selected : -1;
}

bool CMG_Knigi::IsLocked(std::int32_t row) const
{
    return row >= 0 && row < kRowCount && m_Rows[std::size_t(row)].locked;
}

bool CMG_Knigi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    for (std::int32_t i = 0; i < kRowCount; ++i)
    {
        if (!m_Rows[std::size_t(i)].locked && ClickRow(i, at.x, at.y))
        {
            return true;
        }
    }
    return false;
}

bool CMG_Knigi::ClickRow(std::int32_t index, float x, float y)
{
    Row& row = m_Rows[std::size_t(index)];
    // The selected look is tested before the normal marks, so a click on it clears the selection
    // instead of choosing the same mark again.
    if (row.selected >= 0 && kit::HitTest(row.selectedMarks[std::size_t(row.selected)], x, y))
    {
        Deselect(row);
        return true;
    }
    for (std::int32_t j = 0; j < kMarkCounts[std::size_t(index)]; ++j)
    {
        if (kit::HitTest(row.marks[std::size_t(j)], x, y))
        {
            // Deselect must come first, as Select overwrites row.selected and the old mark would
            // keep its selected look. In row 0 with mark 3 selected, a click on mark 4 brings back
            // normal mark 3, selects 4 and locks the row.
            Deselect(row);
            Select(row, j);
            TestRow(index);
            return true;
        }
    }
    return false;
}

void CMG_Knigi::Select(Row& row, std::int32_t mark)
{
    kit::Hide(row.marks[std::size_t(mark)]);
    kit::Show(row.selectedMarks[std::size_t(mark)]);
    row.selected = mark;
}

void CMG_Knigi::Deselect(Row& row)
{
    if (row.selected < 0)
    {
        return;
    }
    kit::Hide(row.selectedMarks[std::size_t(row.selected)]);
    kit::Show(row.marks[std::size_t(row.selected)]);
    row.selected = -1;
}

void CMG_Knigi::TestRow(std::int32_t index)
{
    Row& row = m_Rows[std::size_t(index)];
    if (row.selected == kRightMarks[std::size_t(index)])
    {
        row.locked = true;
        kit::Show(row.done);
    }
    // OnLButtonDown skips locked rows, so a lock is final until Init runs again.
    const bool all = std::all_of(m_Rows.begin(), m_Rows.end(), [](const Row& r) { return r.locked; });
    if (all && !m_Solved)
    {
        Finish();
    }
}
} // namespace hx::game
