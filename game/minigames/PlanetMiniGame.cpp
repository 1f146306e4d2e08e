/*
 * Runs a board on which a rocket flies in straight lines and paints the cells it crosses; the game
 * is solved when no cell is left unpainted. A press only stores a target and changes m_State;
 * Update then turns the rocket and moves it until the edge or a painted cell stops it. The state
 * runs from fading in to waiting, to a chosen move, to flying and back to waiting, where the win
 * is tested. Planets come from the script arguments and count as painted from the start, so they
 * block the flight and need no visit.
 */
#include "game/minigames/PlanetMiniGame.h"

#include "engine/core/CursorManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/MinigameBase.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"

#include <cstdlib>

using namespace hx;
using namespace hx::game;

namespace
{
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kRocketFadeStep = 25;
constexpr std::int32_t kRocketFadeLast = 45;
constexpr std::int32_t kCellFadeStep = 45;
constexpr float kFlightStep = 4.0f;
constexpr std::int32_t kStartCell = 2; // row 1, column 3
// Radians, in quarter turns from pointing right. Down is the first quarter because y grows
// downwards on the board.
constexpr float kAngleRight = 0.0f;
constexpr float kAngleDown = 1.5707964f;
constexpr float kAngleLeft = 3.1415927f;
constexpr float kAngleUp = 4.712389f;

// The argument keys and the cells (row, column, 1-based) their planets go to, in reading order.
struct PlanetArgument
{
    const char* key;
    std::int32_t row;
    std::int32_t column;
};
constexpr std::array<PlanetArgument, 6> kPlanetArguments = {{
    {"i11", 1, 1},
    {"i12", 1, 2},
    {"i35", 3, 5},
    {"i43", 4, 3},
    {"i23", 2, 3},
    {"i54", 5, 4},
}};

// Replaces the whole colour, so any tint on the image goes back to white and only the opacity
// varies.
void SetAlpha(qe::CImageObject* image, std::int32_t alpha)
{
    if (image != nullptr)
    {
        image->SetColor(Color16{255, 255, 255, std::int16_t(alpha)});
    }
}

std::int32_t AlphaOf(const qe::CImageObject* image)
{
    return image != nullptr ? image->GetColor().a : 0;
}

qe::CImageObject* GroupImage(const qe::CGroupObject* group, const NameKey& name)
{
    return group != nullptr ? group->GetImage(name) : nullptr;
}

// The leading decimal digits of the text; none gives 0.
std::int32_t LeadingNumber(const char* text)
{
    // "12a" gives 12, while "-3" gives 0, which the layout takes as no planet.
    std::int32_t value = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c)
    {
        // Huge numbers only mean "a planet"; they must not overflow on the way.
        value = value > 100000000 ? value : value * 10 + (*c - '0');
    }
    return value;
}
} // namespace

// The order matters: the arguments fill the layout that LayOutCells reads, and LayOutCells
// computes the cell positions that PlaceRocket uses.
void CPlanetMiniGame::Init()
{
    m_Solved = false;
    BindBoard();
    ReadArguments();
    LayOutCells(true);
    PlaceRocket(kStartCell, 0);
    ClearConnectors();
    m_State = kFadingIn;
    kit::SetShownWord(m_Mask, false);
}

void CPlanetMiniGame::BindBoard()
{
    const qe::CScene* scene = GetScene();
    if (scene == nullptr)
    {
        return;
    }
    m_HintObject = kit::FindObject(scene, NameKey("Reset"));
    m_Reset = kit::RequireArea(scene, NameKey("Reset"));
    m_Mask = kit::RequireImage(scene, NameKey("Maska"));
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            Cell& cell = m_Cells[std::size_t(CellIndex(row, column))];
            cell.area = kit::RequireArea(scene, kit::ObjectName("Arr", row + 1, column + 1));
            cell.image = kit::RequireImage(scene, kit::ObjectName("Point", row + 1, column + 1));
        }
    }
    m_Rocket = kit::RequireImage(scene, NameKey("Rocket"));
    const qe::CGroupObject* vertical = kit::RequireGroup(scene, NameKey("VVV"));
    // Vertical connectors form kSize - 1 rows of kSize, horizontal ones kSize rows of kSize - 1.
    // ConnectorBetween repeats both index formulas, so they have to change together.
    for (std::int32_t gap = 0; gap < kSize - 1; ++gap)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            m_Vertical[std::size_t(gap * kSize + column)].image =
                GroupImage(vertical, kit::ObjectName("Vert", gap + 1, column + 1));
        }
    }
    const qe::CGroupObject* horizontal = kit::RequireGroup(scene, NameKey("HHH"));
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t gap = 0; gap < kSize - 1; ++gap)
        {
            m_Horizontal[std::size_t(row * (kSize - 1) + gap)].image =
                GroupImage(horizontal, kit::ObjectName("Horr", row + 1, gap + 1));
        }
    }
}

void CPlanetMiniGame::ReadArguments()
{
    // Each instance keeps its own layout, so two boards of one level never share their planets.
    m_Layout.fill(0);
    const qe::CommandPair* arguments = GetArguments();
    const std::uint32_t count = arguments != nullptr ? GetArgumentCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        for (const PlanetArgument& planet : kPlanetArguments)
        {
            // The key may stand anywhere in the argument's name. Arguments that match no key are
            // ignored, and if two match the same key, the later one wins.
            if (arguments[i].name.Find(planet.key) >= 0)
            {
                m_Layout[std::size_t(CellIndex(planet.row - 1, planet.column - 1))] =
                    LeadingNumber(arguments[i].value.c_str());
                break;
            }
        }
    }
}

// Puts the cells back to the starting layout. Init also sets which images are shown; Reset passes
// false and changes only their alpha, so the cells painted during play stay shown but become fully
// transparent.
void CPlanetMiniGame::LayOutCells(bool showImages)
{
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        Cell& cell = m_Cells[std::size_t(i)];
        cell.row = i / kSize;
        cell.column = i % kSize;
        // Whole-number positions let TryChooseMove compare x and y exactly to see whether two
        // cells share a column or a row.
        cell.x = std::int32_t(CellX(cell.column + 1));
        cell.y = std::int32_t(CellY(cell.row + 1));
        const bool planet = m_Layout[std::size_t(i)] > 0;
        // painted blocks the flight and counts towards the win; lit makes Render raise the image's
        // alpha. A planet starts with both.
        cell.painted = planet;
        cell.lit = planet;
        cell.alpha = planet ? kOpaque : 0;
        if (showImages)
        {
            if (planet)
            {
                kit::Show(cell.image);
            }
            else
            {
                kit::SetShownWord(cell.image, false);
            }
        }
        SetAlpha(cell.image, cell.alpha);
    }
}

void CPlanetMiniGame::ClearConnectors()
{
    for (auto* connectors : {&m_Horizontal, &m_Vertical})
    {
        for (Connector& connector : *connectors)
        {
            connector.lit = false;
            SetAlpha(connector.image, 0);
        }
    }
}

// FadeIn reads its progress from the image's own alpha, so placing the rocket with alpha 0 also
// restarts the fade.
void CPlanetMiniGame::PlaceRocket(std::int32_t cell, float alpha)
{
    SetAlpha(m_Rocket, std::int32_t(alpha));
    const Cell& c = m_Cells[std::size_t(cell)];
    kit::Place(m_Rocket, float(c.x), float(c.y));
    m_Current = cell;
}

qe::CSceneObject* CPlanetMiniGame::GetHintObject(const char*)
{
    return m_Solved ? nullptr : m_HintObject;
}

void CPlanetMiniGame::Skip()
{
    OnSkip();
    m_Finished = true;
    EndSolved(MainObjectAfterEnd::kKept);
}

void CPlanetMiniGame::Activate(qe::CSceneView*)
{
    ActivateHiddenPanel(CMinigameHud::kModeMinigame);
}

void CPlanetMiniGame::ActivateHiddenPanel(std::int32_t mode)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(mode);
    hud.SetPanelTitle(kTitleId);
    hud.SetHintButtonEnabled(false);
    // The panel stays hidden at each difficulty. Only at difficulty 0 is it bound to this game and
    // the skip prepared and shown.
    if (hud.GetDifficulty() != 0)
    {
        hud.SetSkipShown(false);
        hud.SetPanelShown(false);
        return;
    }
    hud.GetPanel().SetMinigame(this);
    hud.PrepareSkip(true, CMinigameHud::kSkipDurationMs);
    hud.SetPanelShown(false);
    hud.SetSkipShown(true);
}

void CPlanetMiniGame::Deactivate()
{
    CMinigameHud::Get().SetHintButtonEnabled(true);
    // A solved board gave its mode back when it was solved.
    PopHudModeIfUnsolved();
}

bool CPlanetMiniGame::ResetHit(std::int32_t x, std::int32_t y) const
{
    return m_Reset != nullptr && m_Reset->HitTest(x, y);
}

bool CPlanetMiniGame::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!ResetHit(x, y))
    {
        return false;
    }
    CCursorManager::Instance().SetCursor(kResetCursor);
    return true;
}

bool CPlanetMiniGame::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Finished)
    {
        return false;
    }
    // Reset leaves the state at fading in, so the test below ends the press and the same click
    // cannot also choose a move. Before the end of the game this works in any state, even in
    // mid-flight.
    if (ResetHit(x, y))
    {
        Reset();
    }
    if (m_State != kWaiting)
    {
        return false;
    }
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        if (i != kStartCell && !cell.painted && kit::HitTest(cell.area, float(x), float(y)) &&
            TryChooseMove(cell))
        {
            break;
        }
    }
    return false;
}

// Accepts a cell in line with the rocket and with no painted cell in between. The target only
// gives the direction: FlyStep does not look at it, so the rocket flies on past the clicked cell
// until something stops it.
bool CPlanetMiniGame::TryChooseMove(const Cell& cell)
{
    const Cell& current = m_Cells[std::size_t(m_Current)];
    const bool sameX = cell.x == current.x;
    const bool sameY = cell.y == current.y;
    // Both equal means the rocket's own cell, both different means a cell out of line; a move
    // needs exactly one of them.
    if (sameX == sameY)
    {
        return false;
    }
    const std::int32_t target = CellIndex(cell.row, cell.column);
    if (PaintedBetween(m_Current, target))
    {
        return false;
    }
    m_Target = target;
    PlaySound("click");
    m_State = kMoveChosen;
    return true;
}

// Walks the cells strictly between the two, leaving out both ends. They must share a row or a
// column: otherwise the step would be diagonal and could miss the end and run out of the table.
bool CPlanetMiniGame::PaintedBetween(std::int32_t from, std::int32_t to) const
{
    const std::int32_t rowStep = (to / kSize > from / kSize) - (to / kSize < from / kSize);
    const std::int32_t columnStep = (to % kSize > from % kSize) - (to % kSize < from % kSize);
    // One cell right is 1 and one cell down is kSize, so a flight to the left steps by -1 and one
    // upwards by -kSize.
    const std::int32_t step = rowStep * kSize + columnStep;
    for (std::int32_t i = from + step; i != to; i += step)
    {
        if (m_Cells[std::size_t(i)].painted)
        {
            return true;
        }
    }
    return false;
}

void CPlanetMiniGame::Reset()
{
    PlaySound("MiPlanet_Hod");
    m_State = kChoosingStart;
    LayOutCells(false);
    PlaceRocket(kStartCell, 0);
    if (m_Rocket != nullptr)
    {
        m_Rocket->SetAngle(0.0f);
    }
    m_State = kFadingIn;
    kit::SetShownWord(m_Mask, false);
    ClearConnectors();
}

// The steps are separate tests in this order so that a state set by one is handled in the same
// call: a chosen move turns the rocket and makes its first flight step at once. A flight that ends
// in FlyStep is tested for the win at the next update.
void CPlanetMiniGame::Update()
{
    if (m_Finished)
    {
        return;
    }
    if (m_State == kFadingIn)
    {
        FadeIn();
    }
    if (m_State == kMoveChosen)
    {
        ChooseDirection();
    }
    if (m_State == kWaiting)
    {
        UpdateWaiting();
    }
    if (m_State == kFlying)
    {
        FlyStep();
    }
}

void CPlanetMiniGame::FadeIn()
{
    const std::int32_t alpha = AlphaOf(m_Rocket);
    // The fade takes eleven updates: ten steps of 25 go from 0 to 250, and since one more would
    // pass 255, the eleventh ends it and lets the player move.
    if (alpha + kRocketFadeStep <= kOpaque)
    {
        SetAlpha(m_Rocket, alpha + kRocketFadeStep);
        return;
    }
    SetAlpha(m_Rocket, alpha + kRocketFadeLast);
    EnterWaiting();
    Cell& current = m_Cells[std::size_t(m_Current)];
    // The cell under the rocket is shown but not yet painted. FlyStep paints it when the rocket
    // moves on, so the starting cell does not count as visited before the first move.
    kit::Show(current.image);
    SetAlpha(current.image, kOpaque);
}

void CPlanetMiniGame::ChooseDirection()
{
    const Cell& target = m_Cells[std::size_t(m_Target)];
    const Cell& current = m_Cells[std::size_t(m_Current)];
    float angle = kAngleRight;
    if (target.x == current.x)
    {
        m_Direction = target.y > current.y ? kDown : kUp;
        angle = target.y > current.y ? kAngleDown : kAngleUp;
    }
    else
    {
        m_Direction = target.x > current.x ? kRight : kLeft;
        angle = target.x > current.x ? kAngleRight : kAngleLeft;
    }
    if (m_Rocket != nullptr)
    {
        m_Rocket->SetAngle(angle);
    }
    m_State = kFlying;
}

void CPlanetMiniGame::EnterWaiting()
{
    m_State = kWaiting;
    m_Waited = false;
}

// Runs only while the rocket rests, so the last cell must have been painted by the end of a flight
// before the win is seen.
void CPlanetMiniGame::UpdateWaiting()
{
    for (const Cell& cell : m_Cells)
    {
        if (!cell.painted)
        {
            return;
        }
    }
    Solve();
}

void CPlanetMiniGame::Solve()
{
    m_State = kSolvedState;
    m_Finished = true;
    EndSolved(MainObjectAfterEnd::kKept);
}

// Does one update of the flight between the current cell and its neighbour in the chosen
// direction. The neighbour is tested on each call, so after an arrival the next call decides
// whether the rocket flies on or stops.
void CPlanetMiniGame::FlyStep()
{
    Cell& current = m_Cells[std::size_t(m_Current)];
    std::int32_t row = current.row;
    std::int32_t column = current.column;
    row += m_Direction == kDown ? 1 : (m_Direction == kUp ? -1 : 0);
    column += m_Direction == kRight ? 1 : (m_Direction == kLeft ? -1 : 0);
    const bool onBoard = row >= 0 && row < kSize && column >= 0 && column < kSize;
    if (!onBoard || m_Cells[std::size_t(CellIndex(row, column))].painted)
    {
        // The board's own cell is painted where the rocket stops, so a full board can be reached.
        current.painted = true;
        current.lit = true;
        current.alpha = kOpaque;
        kit::Show(current.image);
        EnterWaiting();
        return;
    }
    const std::int32_t next = CellIndex(row, column);
    Cell& n = m_Cells[std::size_t(next)];
    // The next cell lights up as soon as the rocket heads for it, and Render fades its image in
    // during the approach. It becomes painted only when the rocket leaves it or stops on it.
    kit::Show(n.image);
    n.alpha = kOpaque;
    n.lit = true;
    const FloatPoint at = m_Rocket != nullptr ? m_Rocket->GetPosition() : FloatPoint{float(n.x), float(n.y)};
    bool arrived = false;
    // Tests for reaching or passing the cell, since steps of 4 px may not land on it exactly. With
    // cells 50 px apart, 13 steps cover 52 px, and the next call finds the rocket past the cell
    // and puts it back at 50.
    switch (m_Direction)
    {
    case kRight:
        arrived = at.x >= float(n.x);
        break;
    case kLeft:
        arrived = at.x <= float(n.x);
        break;
    case kDown:
        arrived = at.y >= float(n.y);
        break;
    default:
        arrived = at.y <= float(n.y);
        break;
    }
    if (!arrived)
    {
        const float dx = m_Direction == kRight ? kFlightStep : (m_Direction == kLeft ? -kFlightStep : 0.0f);
        const float dy = m_Direction == kDown ? kFlightStep : (m_Direction == kUp ? -kFlightStep : 0.0f);
        kit::Place(m_Rocket, at.x + dx, at.y + dy);
        return;
    }
    kit::Place(m_Rocket, float(n.x), float(n.y));
    // The cell just left is painted, so the rocket cannot cross it again before a reset.
    current.painted = true;
    if (Connector* connector = ConnectorBetween(m_Current, next))
    {
        connector->lit = true;
        SetAlpha(connector->image, kOpaque);
    }
    m_Current = next;
}

// Finds the connector of two neighbouring cells in either order by starting from the smaller
// index. Cells 2 and 3 of the table give horizontal connector 2; cell 2 and the one below it give
// vertical connector 2. Cells that are not neighbours give null.
CPlanetMiniGame::Connector* CPlanetMiniGame::ConnectorBetween(std::int32_t from, std::int32_t to)
{
    const std::int32_t first = std::min(from, to);
    const std::int32_t row = first / kSize;
    const std::int32_t column = first % kSize;
    // The last cell of a row and the first of the next also differ by 1 but do not touch; the
    // column test keeps them apart.
    if (std::abs(to - from) == 1 && column < kSize - 1)
    {
        return &m_Horizontal[std::size_t(row * (kSize - 1) + column)];
    }
    if (std::abs(to - from) == kSize && row < kSize - 1)
    {
        return &m_Vertical[std::size_t(row * kSize + column)];
    }
    return nullptr;
}

// Draws nothing itself; it moves the fade of lit cells on by one step per drawn frame. The image's
// alpha holds the progress: from 0 it goes 45, 90, 135, 180, 225, and the sixth step is capped at
// 255.
void CPlanetMiniGame::Render(CRenderer&)
{
    for (const Cell& cell : m_Cells)
    {
        if (!cell.lit || cell.image == nullptr)
        {
            continue;
        }
        const std::int32_t alpha = AlphaOf(cell.image);
        if (alpha < kOpaque)
        {
            SetAlpha(cell.image, std::min(alpha + kCellFadeStep, kOpaque));
        }
    }
}

void CPlanetMiniGame::PlaySound(hx::names::Sound name)
{
    CMinigameHud::Get().PlaySound(name);
}

// Row and column count from 1, as in the argument keys. Outside the board the answer is false, and
// the range test comes first so that the table is not read there.
bool CPlanetMiniGame::IsPainted(std::int32_t row, std::int32_t column) const
{
    const bool inside = row >= 1 && row <= kSize && column >= 1 && column <= kSize;
    return inside && m_Cells[std::size_t(CellIndex(row - 1, column - 1))].painted;
}

// Becomes true earlier than IsPainted for a cell in the rocket's path, as soon as the rocket heads
// for it.
bool CPlanetMiniGame::IsLit(std::int32_t row, std::int32_t column) const
{
    const bool inside = row >= 1 && row <= kSize && column >= 1 && column <= kSize;
    return inside && m_Cells[std::size_t(CellIndex(row - 1, column - 1))].lit;
}

// Reads the layout and not the cells, so the answer stays the same while the rocket paints the
// board.
bool CPlanetMiniGame::IsPlanet(std::int32_t row, std::int32_t column) const
{
    const bool inside = row >= 1 && row <= kSize && column >= 1 && column <= kSize;
    return inside && m_Layout[std::size_t(CellIndex(row - 1, column - 1))] > 0;
}

// The index follows the layout set up in BindBoard: row * (kSize - 1) + gap for horizontal
// connectors, gap * kSize + column for vertical ones. An index outside the chosen table gives
// false.
bool CPlanetMiniGame::IsConnectorLit(bool horizontal, std::int32_t index) const
{
    const auto& connectors = horizontal ? m_Horizontal : m_Vertical;
    return index >= 0 && index < std::int32_t(connectors.size()) && connectors[std::size_t(index)].lit;
}
