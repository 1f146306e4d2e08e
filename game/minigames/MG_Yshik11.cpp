/*
 * Counts three boxes put away by clicks and ends the puzzle once all are gone. A press only marks
 * the box and swaps pictures; Update notices the third mark and runs the ending, so Init must have
 * opened the state first.
 */
#include "game/minigames/MG_Yshik11.h"

#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"

namespace hx::game
{
void CMG_Yshik11::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    // The third box's name is spelled so in the rooms.
    m_Boxes = {kit::RequireImage(scene, NameKey("yashik_a")), kit::RequireImage(scene, NameKey("yashik_b")),
               kit::RequireImage(scene, NameKey("uashik_c"))};
    m_InPlace = {kit::RequireImage(scene, NameKey("na_meste_c")),
                 kit::RequireImage(scene, NameKey("na_meste_b")),
                 kit::RequireImage(scene, NameKey("na_meste_a"))};
    m_Areas = {kit::RequireArea(scene, NameKey("area_yashik_a")),
               kit::RequireArea(scene, NameKey("area_yashik_b")),
               kit::RequireArea(scene, NameKey("area_yashik_c"))};
    m_Taken.fill(false);
    m_TakenCount = 0;
    m_State = State::kOpen;
}

bool CMG_Yshik11::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kOpen || m_TakenCount >= kBoxCount)
    {
        return false;
    }
    for (std::size_t box = 0; box < m_Boxes.size(); ++box)
    {
        // The area can still be hit after its box is hidden, so the taken flag is what stops a
        // second count.
        if (!m_Taken[box] && kit::HitTest(m_Areas[box], float(x), float(y)))
        {
            m_Taken[box] = true;
            kit::Hide(m_Boxes[box]);
            // Indexed by the count so far, not by the box: clicking box b first shows index 0,
            // "na_meste_c".
            kit::Show(m_InPlace[std::size_t(m_TakenCount)]);
            ++m_TakenCount;
            break;
        }
    }
    return false;
}

void CMG_Yshik11::Update()
{
    if (m_State == State::kFinished || m_Taken[0] == false || m_Taken[1] == false || m_Taken[2] == false)
    {
        return;
    }
    // Set before the ending so that later updates return early.
    m_State = State::kFinished;
    EndSolvedHoldingNoMode();
}
} // namespace hx::game
