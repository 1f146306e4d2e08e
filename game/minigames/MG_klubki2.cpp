/*
 * Moves five balls joined in a ring until the lines between neighbours run close to all eight
 * marks. Init reads the starting points, and the mouse handlers only change which ball is held and
 * the clamped pointer position. Update then derives the image positions, line geometry and mark
 * visibility from m_Balls before it tests for the end. After Init the images are output only: the
 * geometry is not read back from them.
 */
#include "game/minigames/MG_klubki2.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "game/minigames/kit/Segment.h"
#include "qe/ImageObject.h"
#include "qe/SceneView.h"

#include <algorithm>

namespace hx::game
{
void CMG_klubki2::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("fon"));
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
    {
        m_Lines[i] = kit::RequireImage(scene, kit::ObjectName("line", i));
        m_BallImages[i] = kit::RequireImage(scene, kit::ObjectName("klub", i));
        // The start comes from the line image, not the ball image. It has to be read before the
        // first Update, which moves each line to the midpoint between two balls.
        m_Balls[i] = m_Lines[i] != nullptr ? m_Lines[i]->GetPosition() : FloatPoint{};
    }
    for (std::size_t k = 0; k < m_Marks.size(); ++k)
    {
        m_Marks[k] = kit::RequireImage(scene, kit::ObjectName("img", k));
        m_MarkPositions[k] = m_Marks[k] != nullptr ? m_Marks[k]->GetPosition() : FloatPoint{};
    }
    m_Shown.fill(false);
    m_Held = -1;
    m_State = State::kIdle;
}

void CMG_klubki2::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

FloatPoint CMG_klubki2::GetBall(std::int32_t ball) const
{
    return ball >= 0 && ball < kBallCount ? m_Balls[std::size_t(ball)] : FloatPoint{};
}

bool CMG_klubki2::IsMarkShown(std::int32_t mark) const
{
    return mark >= 0 && mark < kMarkCount && m_Shown[std::size_t(mark)];
}

bool CMG_klubki2::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // While a ball is held, a click anywhere puts it down, with no hit test. The ball stays where
    // the last Update placed it.
    if (m_State == State::kHolding)
    {
        m_Held = -1;
        m_State = State::kIdle;
        return true;
    }
    if (m_State != State::kIdle)
    {
        return false;
    }
    const FloatPoint at = kit::ToScene(m_View, x, y);
    // Where the pick areas of two balls overlap, the lower index wins.
    for (std::size_t i = 0; i < m_BallImages.size(); ++i)
    {
        if (kit::Contains(kit::GetScaledObjectRect(m_BallImages[i], 0.5f), at.x, at.y))
        {
            m_Held = std::int32_t(i);
            m_State = State::kHolding;
            return true;
        }
    }
    return false;
}

bool CMG_klubki2::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = kit::ToScene(m_View, x, y);
    // Tracked in every state, so a ball just picked up goes to the latest pointer position at the
    // next Update.
    m_CursorX = std::clamp(at.x, kMinX, kMaxX);
    m_CursorY = std::clamp(at.y, kMinY, kMaxY);
    return false;
}

// Puts the point s + u * d into the circle of radius kReach round t, giving q * u * u + b * u + c,
// which is negative inside. The sign of b and its size against q tell whether s, an inner point or
// e is nearest to t. For s (0, 0), e (100, 0) and t (50, 20), c is 2000, b -10000 and q 10000, so
// the discriminant is 20000000 and the result true.
bool CMG_klubki2::IsWithinReach(FloatPoint s, FloatPoint e, FloatPoint t)
{
    const FloatPoint a{s.x - t.x, s.y - t.y};
    const FloatPoint d{e.x - s.x, e.y - s.y};
    const float c = a.x * a.x + a.y * a.y - kReach * kReach;
    const float b = 2.0f * (a.x * d.x + a.y * d.y);
    const float q = d.x * d.x + d.y * d.y;
    if (b > 0.0f)
    {
        return c < 0.0f;
    }
    // The lowest point, u = -b / (2q), lies before e. Comparing without the division lets a
    // zero-length segment fall through to the last test, where the sum is just c.
    if (2.0f * q > -b)
    {
        return b * b - 4.0f * q * c > 0.0f;
    }
    return q + b + c < 0.0f;
}

void CMG_klubki2::Update()
{
    if (m_State == State::kFinished)
    {
        return;
    }
    if (m_Held >= 0)
    {
        m_Balls[std::size_t(m_Held)] = {m_CursorX, m_CursorY};
    }
    for (std::size_t i = 0; i < m_BallImages.size(); ++i)
    {
        kit::Place(m_BallImages[i], m_Balls[i].x, m_Balls[i].y);
    }
    LayOutLines();
    UpdateMarks();
    const bool all = std::all_of(m_Shown.begin(), m_Shown.end(), [](bool shown) { return shown; });
    // All marks may show in the middle of a drag; the end waits until the ball is put down.
    if (all && m_State != State::kHolding && m_Held < 0 && !m_Solved)
    {
        m_State = State::kFinished;
        Finish();
    }
}

void CMG_klubki2::LayOutLines()
{
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
    {
        const FloatPoint s = m_Balls[i];
        const FloatPoint e = m_Balls[(i + 1) % m_Balls.size()];
        const kit::Segment line = kit::MakeSegment(s, e);
        if (m_Lines[i] != nullptr)
        {
            m_Lines[i]->SetPosition(line.middle.x, line.middle.y);
            // This ring turns an upright line the other way round from the shared rule.
            m_Lines[i]->SetAngle(s.x == e.x ? -line.angle : line.angle);
            m_Lines[i]->SetSize(line.length, kLineHeight);
        }
    }
}

void CMG_klubki2::UpdateMarks()
{
    for (std::size_t k = 0; k < m_Marks.size(); ++k)
    {
        kit::Hide(m_Marks[k]);
        m_Shown[k] = false;
        for (std::size_t i = 0; i < m_Balls.size() && !m_Shown[k]; ++i)
        {
            if (IsWithinReach(m_Balls[i], m_Balls[(i + 1) % m_Balls.size()], m_MarkPositions[k]))
            {
                kit::Show(m_Marks[k]);
                m_Shown[k] = true;
            }
        }
    }
}
} // namespace hx::game
