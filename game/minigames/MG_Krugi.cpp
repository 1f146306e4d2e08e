#include "game/minigames/MG_Krugi.h"

#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// The rings were tuned against these rounded constants; a ring at 360 degrees counts as zero.
constexpr float kFullTurn = 6.283f;
constexpr float kHalfTurnDegrees = 3.1415f;
// The light's curve peaks a little past half its time and ends at about a third of full.
constexpr float kLightCurve = 2.765f;
// Float rounding of the grab offset, in steps.
constexpr float kStepNoise = 0.001f;
} // namespace

void CMG_Krugi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    for (std::int32_t i = 0; i < kRingCount; ++i)
    {
        Ring& ring = m_Rings[std::size_t(i)];
        ring = Ring{};
        ring.circle = kit::RequireImage(scene, kit::ObjectName("circle", i));
        ring.light = kit::RequireImage(scene, kit::ObjectName("light", i));
    }
    m_Held = -1;
    // The lock check runs from the start, as after a load.
    m_State = State::kSettled;
}

void CMG_Krugi::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

float CMG_Krugi::PointerAngle(const Ring& ring, float x, float y) const
{
    const FloatPoint centre = ring.circle != nullptr ? ring.circle->GetPosition() : FloatPoint{};
    return std::atan2(centre.y - y, centre.x - x);
}

bool CMG_Krugi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kFinished)
    {
        return false;
    }
    if (m_Held >= 0)
    {
        if (m_State != State::kHeld)
        {
            return false;
        }
        m_State = State::kSettled;
        m_Held = -1;
        CMinigameHud::Get().SaveSoon();
        return true;
    }
    // The press point is the pointer: a press with no move before it must not make the ring jump.
    m_CursorX = float(x);
    m_CursorY = float(y);
    for (std::int32_t i = 0; i < kRingCount; ++i)
    {
        Ring& ring = m_Rings[std::size_t(i)];
        if (ring.lit || ring.locked || !kit::HitTest(ring.circle, float(x), float(y)))
        {
            continue;
        }
        m_Held = i;
        m_State = State::kHeld;
        m_HeldFromAngle = ring.circle->GetAngle();
        m_GrabOffset = PointerAngle(ring, m_CursorX, m_CursorY) - ring.circle->GetAngle();
        return true;
    }
    return false;
}

bool CMG_Krugi::OnMouseMove(std::int32_t x, std::int32_t y)
{
    StoreMousePosition(x, y);
    if (m_Held < 0 || m_State != State::kHeld)
    {
        return false;
    }
    Ring& ring = m_Rings[std::size_t(m_Held)];
    float d = PointerAngle(ring, float(x), float(y)) - m_GrabOffset;
    if (d > kFullTurn)
    {
        d -= kFullTurn;
    }
    if (d < -kFullTurn)
    {
        d += kFullTurn;
    }
    // Cut toward zero to whole steps; a quotient within a thousandth of a whole step is that step,
    // so a ring brought back to where it was taken (the offset's rounding) keeps its step.
    const float steps = d / kStep;
    const float whole = std::round(steps);
    ring.circle->SetAngle((std::fabs(steps - whole) < kStepNoise ? whole : std::trunc(steps)) * kStep);
    return false;
}

bool CMG_Krugi::IsAtZero(float angle)
{
    const float degrees = angle / kHalfTurnDegrees * 180.0f;
    // Only whole values in -360..360 can answer true; any other (a save's angle may be any float)
    // would not fit the integer it is cut to.
    if (!(std::fabs(degrees) < 361.0f))
    {
        return false;
    }
    const std::int32_t whole = std::int32_t(degrees);
    return whole == 0 || whole == 360 || whole == -360;
}

void CMG_Krugi::SetLightAlpha(Ring& ring) const
{
    const float t = float(ring.timer) / float(kLightMs) * kLightCurve;
    const float alpha = std::clamp(std::trunc(std::sin(t) * 255.0f), 0.0f, 255.0f);
    if (ring.light != nullptr)
    {
        ring.light->SetColor(Color16{255, 255, 255, std::int16_t(alpha)});
    }
}

void CMG_Krugi::Update()
{
    if (m_State != State::kSettled)
    {
        return;
    }
    std::int32_t inLine = 0;
    for (Ring& ring : m_Rings)
    {
        const bool atZero = ring.circle != nullptr && IsAtZero(ring.circle->GetAngle());
        if (atZero && !ring.lit && !ring.locked)
        {
            ring.lit = true;
            if (ring.light != nullptr)
            {
                ring.light->SetColor(Color16{255, 255, 255, 0});
            }
            kit::Show(ring.light);
        }
        if (atZero && ring.locked)
        {
            ++inLine;
        }
        if (!ring.lit && ring.locked)
        {
            SetLightAlpha(ring);
        }
        if (ring.lit && !ring.locked)
        {
            ring.timer += kit::FrameTimeMs();
            if (ring.timer > kLightMs)
            {
                ring.timer = kLightMs;
                ring.lit = false;
                ring.locked = true;
                CMinigameHud::Get().SaveSoon();
            }
            SetLightAlpha(ring);
        }
    }
    if (inLine == kRingCount && !m_Solved)
    {
        m_State = State::kFinished;
        Finish();
    }
}

void CMG_Krugi::SaveState(qe::CStateWriter& writer)
{
    for (std::int32_t i = 0; i < kRingCount; ++i)
    {
        const Ring& ring = m_Rings[std::size_t(i)];
        const bool inHand = i == m_Held && m_State == State::kHeld;
        writer.WriteInt(ring.timer);
        writer.WriteInt(ring.lit ? 1 : 0);
        writer.WriteInt(ring.locked ? 1 : 0);
        writer.WriteFloat(inHand ? m_HeldFromAngle : ring.circle != nullptr ? ring.circle->GetAngle() : 0.0f);
    }
}

bool CMG_Krugi::LoadState(qe::CStateReader& reader)
{
    struct Saved
    {
        std::int32_t timer;
        bool lit;
        bool locked;
        float angle;
    };
    std::array<Saved, kRingCount> saved{};
    for (Saved& ring : saved)
    {
        ring.timer = reader.ReadInt();
        ring.lit = reader.ReadBool();
        ring.locked = reader.ReadBool();
        ring.angle = reader.ReadFloat();
        if (reader.HasFailed() || !std::isfinite(ring.angle))
        {
            return false;
        }
    }
    for (std::size_t i = 0; i < saved.size(); ++i)
    {
        Ring& ring = m_Rings[i];
        // A timer outside the light's time would stall the light or give it a wild alpha.
        ring.timer = std::clamp(saved[i].timer, 0, kLightMs);
        ring.lit = saved[i].lit;
        ring.locked = saved[i].locked;
        if (ring.circle != nullptr)
        {
            ring.circle->SetAngle(saved[i].angle);
        }
        // The light of a ring that has lit belongs on screen whatever the scene's own state says.
        if (ring.lit || ring.locked)
        {
            kit::Show(ring.light);
            SetLightAlpha(ring);
        }
    }
    m_Held = -1;
    m_State = State::kSettled;
    return true;
}
} // namespace hx::game
