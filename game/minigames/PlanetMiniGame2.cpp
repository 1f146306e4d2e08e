/*
 * Sets up a fixed board, lets a press on a free border cell pick where the rocket starts, and
 * leaves the flying to the base class. What a press on a cell does depends on m_State:
 * kChoosingStart sends it to TryChooseStart, kWaiting to the inherited TryChooseMove, and other
 * states ignore it. Init and Reset both return to kChoosingStart, and UpdateWaiting looks for the
 * full board.
 */
#include "game/minigames/PlanetMiniGame2.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"

using namespace hx;
using namespace hx::game;

namespace
{
constexpr std::int32_t kFirstCell = 0; // row 1, column 1

// Planets in (2,2), (3,5), (4,3) and (5,3).
constexpr std::array<std::int32_t, CPlanetMiniGame::kCellCount> kFixedLayout = {
    0, 0, 0, 0, 0, //
    0, 1, 0, 0, 0, //
    0, 0, 0, 0, 1, //
    0, 0, 1, 0, 0, //
    0, 0, 1, 0, 0, //
};

// Takes a 0-based index: cell 9 is row 1, column 4, so it lies on the right edge and passes, while
// cell 12 is row 2, column 2 and fails.
bool OnBorder(std::int32_t cell)
{
    const std::int32_t row = cell / CPlanetMiniGame::kSize;
    const std::int32_t column = cell % CPlanetMiniGame::kSize;
    const std::int32_t last = CPlanetMiniGame::kSize - 1;
    return row == 0 || row == last || column == 0 || column == last;
}
} // namespace

void CPlanetMiniGame2::Init()
{
    BindBoard();
    // The layout has to be in place before LayOutCells, which derives the cells' flags from it.
    m_Layout = kFixedLayout;
    LayOutCells(true);
    PlaceRocket(kFirstCell, 0);
    PlaySound("MiPlanet_Hod");
    ClearConnectors();
    m_State = State::kChoosingStart;
}

void CPlanetMiniGame2::Activate(qe::CSceneView*)
{
    ActivateHiddenPanel(CMinigameHud::kModeMinigameWithInventory);
}

void CPlanetMiniGame2::OnSkip()
{
    PlaySound("MiPlanet_WidHod");
}

void CPlanetMiniGame2::Reset()
{
    PlaySound("MiPlanet_Hod");
    kit::SetShownWord(m_Mask, true);
    m_State = State::kChoosingStart;
    LayOutCells(false);
    PlaceRocket(kFirstCell, 0);
    ClearConnectors();
}

bool CPlanetMiniGame2::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Finished)
    {
        return false;
    }
    if (ResetHit(x, y))
    {
        Reset();
    }
    // The rocket swallows presses even while it is still invisible.
    if (kit::HitTest(m_Rocket, float(x), float(y)))
    {
        return false;
    }
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        if (cell.painted || !kit::HitTest(cell.area, float(x), float(y)))
        {
            continue;
        }
        // The state is tested before each call, so a press that picks the start cannot also start
        // a move.
        if ((m_State == State::kChoosingStart && TryChooseStart(i)) ||
            (m_State == State::kWaiting && TryChooseMove(cell)))
        {
            break;
        }
    }
    return false;
}

bool CPlanetMiniGame2::TryChooseStart(std::int32_t cell)
{
    if (!OnBorder(cell))
    {
        return false;
    }
    PlaySound("click");
    // PlaceRocket wants an alpha, so the current one is read back and handed over: the jump to the
    // chosen cell does not change how visible the rocket is.
    const float alpha = m_Rocket != nullptr ? float(m_Rocket->GetColor().a) : 0.0f;
    PlaceRocket(cell, alpha);
    m_State = State::kFadingIn;
    kit::SetShownWord(m_Mask, false);
    return true;
}

void CPlanetMiniGame2::UpdateWaiting()
{
    for (const Cell& cell : m_Cells)
    {
        if (!cell.painted)
        {
            // Once each time the rocket comes to rest, not every frame it waits.
            if (!m_Waited)
            {
                PlaySound("MiPlanet_BadHod");
                m_Waited = true;
            }
            return;
        }
    }
    // Reached only when the loop found no unpainted cell.
    PlaySound("MiPlanet_Hod");
    Solve();
}
