/*
 * Sends a point from one place to another again and again and fires a particle burst at the far
 * end on each arrival. Start stores the two ends, Update steps the stages and runs both emitters,
 * and Render draws the burst emitter alone. Load has to come before the first Update, because it
 * fills the two flag words Update switches between.
 */
#include "game/interface/TutorialComet.h"

#include "engine/core/TimeSystem.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/anim/ParticleDescription.h"

#include <cmath>

namespace hx::game
{
namespace
{
using misc::anim::ParticleDescription;
} // namespace

CTutorialComet::CTutorialComet()
    : m_Trail(CTimeSystem::Instance().CreateTimer(nullptr)),
      m_Burst(CTimeSystem::Instance().CreateTimer(nullptr))
{
}

void CTutorialComet::Load()
{
    m_Trail.Load(names::Particle("part_task").c_str());
    m_Burst.Load(names::Particle("part_contur").c_str());
    // Has to follow the Load above, because the flags come from the loaded description.
    m_BurstFlags = m_Burst.GetDescription().m_Flags | ParticleDescription::kBurst;
    m_QuietFlags = (m_BurstFlags & ~ParticleDescription::kBurst) | ParticleDescription::kNoContinuousEmission;
    // A fresh emitter has its burst pending: it waits for the first arrival instead.
    m_Burst.SetFlags(m_QuietFlags);
}

void CTutorialComet::Start(FloatPoint from, FloatPoint to)
{
    // The next Update picks these up; until then the goal and the burst emitter stay at the
    // previous target.
    m_StartPoint = from;
    m_EndPoint = to;
    m_Stage = kStageStart;
}

void CTutorialComet::Update(std::int32_t dt)
{
    const float s = float(dt) / 1000.0f;
    bool burst = false;
    if (m_Stage == kStageStart)
    {
        m_Point = m_StartPoint;
        m_Goal = m_EndPoint;
        const float dx = m_Goal.x - m_Point.x;
        const float dy = m_Goal.y - m_Point.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A target on the box centre has no direction: the point then arrives where it stands.
        m_Direction = distance > 0.0f ? FloatPoint{dx / distance, dy / distance} : FloatPoint{};
        m_Speed = kSpeed;
        m_Stage = kStageTravelling;
    }
    else if (m_Stage == kStageTravelling)
    {
        m_Point.x += m_Direction.x * m_Speed * s;
        m_Point.y += m_Direction.y * m_Speed * s;
        const float dx = m_Goal.x - m_Point.x;
        const float dy = m_Goal.y - m_Point.y;
        // At 20 ms a step is 4 units, so 3 units left counts as arrived. An overshoot is shorter
        // than the step as well, so a long frame still ends the run.
        if (m_Speed * s > std::sqrt(dx * dx + dy * dy))
        {
            m_Stage = kStageArrived;
        }
    }
    else if (m_Stage == kStageArrived)
    {
        burst = true;
        m_Point = m_StartPoint;
        m_Stage = kStageTravelling;
    }
    m_Trail.MoveTo(m_Point.x, m_Point.y);
    m_Burst.MoveTo(m_Goal.x, m_Goal.y);
    if (burst)
    {
        // These flags must hold through the Update below; the quiet ones then return until the
        // next arrival.
        m_Burst.SetFlags(m_BurstFlags);
        m_Burst.TriggerBurst();
    }
    m_Trail.Update();
    m_Burst.Update();
    m_Burst.SetFlags(m_QuietFlags);
}

void CTutorialComet::SetColour(const Color16& colour)
{
    m_Burst.SetColors(colour, colour, colour);
}

void CTutorialComet::Render(CRenderer& renderer)
{
    m_Burst.Render(renderer);
}
} // namespace hx::game
