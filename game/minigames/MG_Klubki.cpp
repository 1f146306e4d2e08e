/*
 * Runs a drag puzzle in which the lines of a closed ring of five points must cover eight targets.
 * Init sets the points, derives the lines from them and moves the targets into place. A press
 * picks up or releases a point through m_Held; a move with a point held rewrites it, rebuilds its
 * two lines and only then tests the targets, because the test reads the lines. Render draws from
 * the same arrays.
 */
#include "game/minigames/MG_Klubki.h"

#include "engine/graphics/Image.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// Ball i is tied to ball i + 1, so the order sets the starting tangle: the thread from ball 4 back
// to ball 0 runs straight through ball 2 at (420, 180).
constexpr std::array<FloatPoint, CMG_Klubki::kBallCount> kStart = {
    {{360, 120}, {360, 240}, {420, 180}, {480, 120}, {480, 240}}};
} // namespace

void CMG_Klubki::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tf"));
    m_Ball = kit::RequireImage(scene, NameKey("tv"));
    kit::Hide(m_Ball);
    m_Balls = kStart;
    m_Thread = kit::RequireImage(scene, NameKey("tl"));
    kit::Hide(m_Thread);
    const CImage* picture = m_Thread != nullptr ? m_Thread->GetImageHandle() : nullptr;
    // UpdateThread reads m_Balls, so the starting positions must be set before this loop.
    for (std::int32_t i = 0; i < kBallCount; ++i)
    {
        m_Threads[std::size_t(i)].imageHeight = picture != nullptr ? float(picture->GetHeight()) : 0.0f;
        UpdateThread(i);
    }
    for (std::size_t k = 0; k < m_Targets.size(); ++k)
    {
        qe::CImageObject* target = kit::RequireImage(scene, kit::ObjectName("tk", k));
        m_Targets[k] = target;
        if (target != nullptr)
        {
            const FloatPoint at = target->GetPosition();
            target->SetPosition(at.x + kTargetShiftX, at.y + kTargetShiftY);
        }
        kit::Hide(target);
    }
    m_Lit.fill(false);
    m_Held = -1;
}

void CMG_Klubki::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

FloatPoint CMG_Klubki::GetBall(std::int32_t ball) const
{
    return ball >= 0 && ball < kBallCount ? m_Balls[std::size_t(ball)] : FloatPoint{};
}

const kit::Segment& CMG_Klubki::GetThread(std::int32_t thread) const
{
    return m_Threads[std::size_t(std::clamp(thread, 0, kBallCount - 1))].line;
}

bool CMG_Klubki::IsTargetLit(std::int32_t target) const
{
    return target >= 0 && target < kTargetCount && m_Lit[std::size_t(target)];
}

bool CMG_Klubki::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Held >= 0)
    {
        m_Held = -1;
        return false;
    }
    for (std::int32_t i = 0; i < kBallCount; ++i)
    {
        const FloatPoint at = m_Balls[std::size_t(i)];
        // One image serves all five balls, so it is moved to each before the hit test. Where balls
        // overlap, the lowest index wins.
        kit::Place(m_Ball, at.x, at.y);
        if (kit::HitTest(m_Ball, float(x), float(y)))
        {
            m_Held = i;
            // A ball caught at its rim must not start outside the board it is kept in.
            m_Balls[std::size_t(i)] = {std::clamp(float(x), kMinX, kMaxX),
                                       std::clamp(float(y), kMinY, kMaxY)};
            UpdateThreads();
            return true;
        }
    }
    return false;
}

bool CMG_Klubki::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_Held < 0)
    {
        return false;
    }
    m_Balls[std::size_t(m_Held)] = {std::clamp(float(x), kMinX, kMaxX), std::clamp(float(y), kMinY, kMaxY)};
    UpdateThreads();
    CheckTargets();
    return false;
}

void CMG_Klubki::UpdateThreads()
{
    // Ball i ends thread i - 1 and starts thread i. Adding kBallCount keeps the remainder from
    // going negative: ball 0 gives threads 4 and 0. A ball must be held.
    UpdateThread((m_Held + kBallCount - 1) % kBallCount);
    UpdateThread(m_Held);
}

void CMG_Klubki::UpdateThread(std::int32_t thread)
{
    const FloatPoint from = m_Balls[std::size_t(thread)];
    const FloatPoint to = m_Balls[std::size_t((thread + 1) % kBallCount)];
    m_Threads[std::size_t(thread)].line = kit::MakeSegment(from, to);
}

bool CMG_Klubki::IsNear(const qe::CImageObject* target, const kit::Segment& line) const
{
    const FloatPoint t = target->GetPosition();
    // The foot below lies on the endless line, so this test limits the reach past the ends. For a
    // line from (360, 120) to (360, 240), a target at (360, 265) is 85 px from the middle, more
    // than 60 + 20, and fails.
    if (kit::Distance(t, line.middle) > line.length * 0.5f + kReach)
    {
        return false;
    }
    const FloatPoint u{line.end2.x - line.end1.x, line.end2.y - line.end1.y};
    const float norm = std::hypot(u.x, u.y);
    FloatPoint foot = line.end1;
    // Two balls on one spot give a line of no length: the foot stays at end1 and nothing is
    // divided by zero.
    if (norm > 0.0f)
    {
        // w is the distance from end1 to the foot. For the same line and a target at (375, 200) it
        // is 80, the foot is (360, 200), and 15 px is within reach.
        const float w = ((t.x - line.end1.x) * u.x + (t.y - line.end1.y) * u.y) / norm;
        foot = {line.end1.x + w * u.x / norm, line.end1.y + w * u.y / norm};
    }
    return kit::Distance(t, foot) <= kReach;
}

void CMG_Klubki::CheckTargets()
{
    bool all = true;
    for (std::size_t k = 0; k < m_Targets.size(); ++k)
    {
        m_Lit[k] = false;
        if (m_Targets[k] != nullptr)
        {
            for (const YarnThread& thread : m_Threads)
            {
                m_Lit[k] = m_Lit[k] || IsNear(m_Targets[k], thread.line);
            }
        }
        all = all && m_Lit[k];
    }
    // The ball is still held at this point, so further moves can come here again; m_Solved keeps
    // the mode from being popped twice.
    if (all && !m_Solved)
    {
        CMinigameHud::Get().PopMode();
        Complete();
        m_Solved = true;
        m_MainObject = nullptr;
    }
}

void CMG_Klubki::Render(CRenderer& renderer)
{
    for (std::size_t k = 0; k < m_Targets.size(); ++k)
    {
        if (m_Lit[k] && m_Targets[k] != nullptr)
        {
            m_Targets[k]->Render(renderer);
        }
    }
    if (m_Thread != nullptr)
    {
        for (const YarnThread& thread : m_Threads)
        {
            m_Thread->SetSize(thread.line.length, thread.imageHeight);
            m_Thread->SetPosition(thread.line.middle.x, thread.line.middle.y);
            m_Thread->SetAngle(thread.line.angle);
            m_Thread->Render(renderer);
        }
    }
    if (m_Ball != nullptr)
    {
        for (const FloatPoint& at : m_Balls)
        {
            m_Ball->SetPosition(at.x, at.y);
            m_Ball->Render(renderer);
        }
    }
}
} // namespace hx::game
