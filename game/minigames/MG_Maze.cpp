/*
 * Moves two tokens over one shared table of 47 nodes, of which the first 23 belong to the first
 * token. The state drives the order: kLayOut places the arrows, kWaiting accepts an arrow click,
 * kMoving walks the tokens and carries the keys, then either kWon or kLayOut follows. Current
 * nodes change at the click, while the drawn positions catch up in Update, so node tests count
 * only once both tokens have stopped. ResetMaze returns to kLayOut from any state before kWon.
 */
#include "game/minigames/MG_Maze.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <cmath>

namespace hx::game
{
namespace
{
constexpr std::int32_t kNone = -1;

FloatPoint UnitToward(FloatPoint from, FloatPoint to, float& distance)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    distance = std::sqrt(dx * dx + dy * dy);
    // Two equal points would divide by zero, so they give a default point instead and a distance
    // of 0.
    return distance > 0.0f ? FloatPoint{dx / distance, dy / distance} : FloatPoint{};
}

float AngleOf(FloatPoint unit)
{
    // Turns a direction into an image angle in radians: unit (0, -1) gives about 0, (1, 0) about
    // 1.57 and (0, 1) gives 3.1415.
    return std::atan2(-unit.x, unit.y) + CMG_Maze::kHalfTurn;
}
} // namespace

const std::array<CMG_Maze::Links, CMG_Maze::kNodeCount>& CMG_Maze::GetLinks()
{
    // Each link has its return: slot 0 is answered by slot 2 and slot 1 by slot 3, as in node 0
    // slot 0 to node 1 and node 1 slot 2 to node 0. No link joins the two mazes. An edit has to
    // keep both rules, or a token could not walk back the way it came or would enter the other
    // maze.
    static const std::array<Links, kNodeCount> links = {{
        // The first token's maze: start 0, goal 22.
        {1, kNone, kNone, kNone},
        {kNone, kNone, 0, 2},
        {13, 1, 3, kNone},
        {2, kNone, kNone, 4},
        {5, 3, kNone, kNone},
        {kNone, kNone, 4, 6},
        {kNone, 5, 7, kNone},
        {6, kNone, kNone, 8},
        {9, 7, kNone, kNone},
        {kNone, 10, 8, kNone},
        {11, kNone, kNone, 9},
        {kNone, kNone, 10, 12},
        {kNone, 11, kNone, kNone},
        {kNone, kNone, 2, 14},
        {kNone, 13, 15, kNone},
        {14, kNone, kNone, 16},
        {17, 15, kNone, kNone},
        {kNone, kNone, 16, 18},
        {19, 17, kNone, kNone},
        {21, kNone, 18, 20},
        {kNone, 19, kNone, kNone},
        {kNone, 22, 19, kNone},
        {kNone, kNone, kNone, 21},
        // The second token's maze: start 23, goal 46.
        {24, 26, kNone, kNone},
        {kNone, 25, 23, kNone},
        {kNone, kNone, kNone, 24},
        {27, kNone, kNone, 23},
        {kNone, 28, 26, kNone},
        {30, kNone, 29, 27},
        {28, kNone, kNone, kNone},
        {kNone, 32, 28, 31},
        {kNone, 30, kNone, kNone},
        {kNone, kNone, 33, 30},
        {32, 43, 34, kNone},
        {33, 35, kNone, kNone},
        {36, kNone, kNone, 34},
        {kNone, 37, 35, 39},
        {kNone, kNone, 38, 36},
        {37, kNone, kNone, kNone},
        {40, 36, kNone, kNone},
        {kNone, 41, 39, kNone},
        {42, kNone, kNone, 40},
        {45, kNone, 41, 44},
        {44, kNone, kNone, 33},
        {kNone, 42, 43, kNone},
        {kNone, kNone, 42, 46},
        {kNone, 45, kNone, kNone},
    }};
    return links;
}

void CMG_Maze::Init()
{
    const qe::CScene* scene = GetScene();
    m_State = State::kLayOut;
    m_MainObject = kit::FindObject(scene, NameKey("background"));
    for (std::int32_t i = 0; i < kNodeCount; ++i)
    {
        // Marker numbers start at 1 and node indices at 0, so marker 1 gives node 0 and marker 47
        // gives node 46. Only the marker's position is kept.
        const qe::CImageObject* marker = kit::RequireImage(scene, kit::ObjectName("Object", i + 1));
        m_Nodes[std::size_t(i)] = marker != nullptr ? marker->GetPosition() : FloatPoint{};
    }
    for (std::int32_t t = 0; t < 2; ++t)
    {
        MazeToken& token = m_Tokens[std::size_t(t)];
        token.image = kit::RequireImage(scene, kit::ObjectName("player", t));
        token.firstNode = t == 0 ? 0 : kFirstMazeNodes;
        // Position, target and start all begin at the first node: 0 for the first token and 23 for
        // the second.
        token.at = token.target = token.start = m_Nodes[std::size_t(token.firstNode)];
    }
    m_Reset = kit::RequireImage(scene, NameKey("reset"));
    for (std::int32_t t = 0; t < 2; ++t)
    {
        for (std::int32_t k = 0; k < kSlots; ++k)
        {
            m_Arrows[std::size_t(t)][std::size_t(k)] =
                kit::RequireImage(scene, kit::ObjectName("dir", t, k + 1));
        }
    }
    m_DoorOpen = kit::RequireImage(scene, NameKey("DoorOpen"));
    for (std::int32_t t = 0; t < 2; ++t)
    {
        m_Keys[std::size_t(t)] = kit::RequireImage(scene, kit::ObjectName("Key", t));
        // Kept because CarryKeys moves the key images and ResetMaze has to put them back.
        m_KeyStarts[std::size_t(t)] =
            m_Keys[std::size_t(t)] != nullptr ? m_Keys[std::size_t(t)]->GetPosition() : FloatPoint{};
    }
}

void CMG_Maze::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Maze::GetNode(std::int32_t t) const
{
    // m_Current counts from the maze's own first node, so for the second token a value of 3 means
    // node 26.
    return m_Tokens[std::size_t(t)].firstNode + m_Current[std::size_t(t)];
}

void CMG_Maze::Update()
{
    switch (m_State)
    {
    case State::kLayOut:
        PlaceArrows();
        m_State = State::kWaiting;
        break;
    case State::kMoving:
        StepToken(m_Tokens[0]);
        StepToken(m_Tokens[1]);
        // Runs after both steps so that a key is tested against and drawn at this frame's token
        // position.
        CarryKeys();
        if (!m_Tokens[0].moving && !m_Tokens[1].moving)
        {
            // The goals are the last nodes of the two mazes, 22 and 46. Reaching them without both
            // keys only lays out new arrows, so the player can walk on.
            const bool home = GetNode(0) == kFirstMazeNodes - 1 && GetNode(1) == kNodeCount - 1;
            m_State = home && m_Tokens[0].hasKey && m_Tokens[1].hasKey ? State::kWon : State::kLayOut;
        }
        break;
    case State::kWon:
        EndSolved();
        // kFinished does nothing, so EndSolved is called once for a win.
        m_State = State::kFinished;
        break;
    case State::kWaiting:
    case State::kFinished:
        break;
    }
}

void CMG_Maze::CarryKeys()
{
    for (std::size_t t = 0; t < m_Tokens.size(); ++t)
    {
        MazeToken& token = m_Tokens[t];
        // Each token can pick up only the key with its own index. The test runs on every moving
        // frame, so passing over the key between two nodes is enough.
        if (!token.hasKey && kit::Contains(kit::ObjectRect(m_Keys[t]), token.at.x, token.at.y))
        {
            token.hasKey = true;
        }
        if (token.hasKey)
        {
            kit::Place(m_Keys[t], token.at.x, token.at.y - kKeyLift);
        }
    }
}

void CMG_Maze::PlaceArrows()
{
    const auto& links = GetLinks();
    for (std::int32_t t = 0; t < 2; ++t)
    {
        const std::int32_t node = GetNode(t);
        const FloatPoint from = m_Nodes[std::size_t(node)];
        for (std::int32_t k = 0; k < kSlots; ++k)
        {
            qe::CImageObject* arrow = Arrow(t, k);
            const std::int32_t next = links[std::size_t(node)][std::size_t(k)];
            const bool open = next != kNone;
            // FindClickedArrow relies on this flag: an enabled slot is sure to have a neighbour in
            // the table.
            m_ArrowEnabled[std::size_t(t)][std::size_t(k)] = open;
            if (!open)
            {
                kit::Hide(arrow);
                continue;
            }
            float distance = 0.0f;
            const FloatPoint unit = UnitToward(from, m_Nodes[std::size_t(next)], distance);
            // The arrow sits 35 px from the node towards the neighbour, however far away that is:
            // for a neighbour straight along x, at from.x + 35.
            kit::Place(arrow, from.x + kArrowDistance * unit.x, from.y + kArrowDistance * unit.y);
            if (arrow != nullptr)
            {
                arrow->SetAngle(AngleOf(unit));
            }
            kit::Show(arrow);
        }
    }
}

void CMG_Maze::HideArrows()
{
    // The enabled flags stay set here; clicks are held off by the state, and PlaceArrows rewrites
    // the flags before kWaiting returns.
    for (const auto& arrows : m_Arrows)
    {
        for (qe::CImageObject* arrow : arrows)
        {
            kit::Hide(arrow);
        }
    }
}

bool CMG_Maze::FindClickedArrow(float x, float y, std::array<std::int32_t, 2>& targets) const
{
    const auto& links = GetLinks();
    // Slots are the outer loop, so where arrows overlap the lower slot wins, and within one slot
    // the first token's arrow does.
    for (std::int32_t k = 0; k < kSlots; ++k)
    {
        for (std::int32_t t = 0; t < 2; ++t)
        {
            if (!m_ArrowEnabled[std::size_t(t)][std::size_t(k)] || !kit::HitTest(Arrow(t, k), x, y))
            {
                continue;
            }
            const std::int32_t other = 1 - t;
            targets[std::size_t(t)] = links[std::size_t(GetNode(t))][std::size_t(k)];
            // The other token may have no such way, and its target is then kNone. At the start,
            // the second token's slot 1 leads from 23 to 26, while the first token would need slot
            // 3 at node 0, which is closed, so it stays.
            targets[std::size_t(other)] = links[std::size_t(GetNode(other))][std::size_t(MirroredSlot(k))];
            return true;
        }
    }
    return false;
}

bool CMG_Maze::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    std::array<std::int32_t, 2> targets = {kNone, kNone};
    if (m_State == State::kWaiting && FindClickedArrow(float(x), float(y), targets))
    {
        for (std::size_t t = 0; t < m_Tokens.size(); ++t)
        {
            if (targets[t] == kNone)
            {
                continue;
            }
            MazeToken& token = m_Tokens[t];
            token.moving = true;
            token.target = m_Nodes[std::size_t(targets[t])];
            // The node index moves on at once, although the token is still walking there.
            m_Current[t] = targets[t] - token.firstNode;
        }
        m_State = State::kMoving;
        HideArrows();
    }
    // Once won, the block is done: the tokens must not be sent back.
    if (m_State < State::kWon && kit::HitTest(m_Reset, float(x), float(y)))
    {
        ResetMaze();
    }
    return false;
}

bool CMG_Maze::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (kit::HitTest(m_Reset, float(x), float(y)))
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        return true;
    }
    return false;
}

void CMG_Maze::StepToken(MazeToken& token)
{
    if (!token.moving || token.image == nullptr)
    {
        return;
    }
    // At 80 px per second a 16 ms frame moves the token 1.28 px.
    const float step = token.speed * float(kit::FrameTimeMs()) / 1000.0f;
    float distance = 0.0f;
    const FloatPoint unit = UnitToward(token.at, token.target, distance);
    // Snapping to the target stops the token from overshooting. The angle is not touched on
    // arrival, so the token keeps its last heading.
    if (step > distance)
    {
        token.at = token.target;
        token.image->SetPosition(token.at.x, token.at.y);
        token.moving = false;
        return;
    }
    token.at = {token.at.x + step * unit.x, token.at.y + step * unit.y};
    token.image->SetPosition(token.at.x, token.at.y);
    token.image->SetAngle(AngleOf(unit));
}

void CMG_Maze::ResetMaze()
{
    m_Current = {0, 0};
    for (std::size_t t = 0; t < m_Tokens.size(); ++t)
    {
        MazeToken& token = m_Tokens[t];
        token.at = token.start;
        if (token.image != nullptr)
        {
            token.image->SetAngle(0.0f);
            token.image->SetPosition(token.at.x, token.at.y);
        }
        token.hasKey = false;
        token.moving = false;
        kit::Place(m_Keys[t], m_KeyStarts[t].x, m_KeyStarts[t].y);
    }
    // The arrows still belong to the old nodes, so the next Update must lay them out again before
    // a click is accepted.
    m_State = State::kLayOut;
}
} // namespace hx::game
