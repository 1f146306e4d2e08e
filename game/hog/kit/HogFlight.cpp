/*
 * Runs three emitters against one elapsed time. Start places them and zeroes the time; each Update
 * adds the caller's frame time, moves the trail and opens the landing burst near the end. The
 * flight stays active until its time is up and no emitter is drawn any more.
 */
#include "game/hog/kit/HogFlight.h"

namespace hx::game
{
void CHogFlight::Load(names::Particle trail, names::Particle startBurst, names::Particle endBurst)
{
    m_Trail.Load(trail);
    m_StartBurst.Load(startBurst);
    m_EndBurst.Load(endBurst);
}

void CHogFlight::Start(float fromX, float fromY, float toX, float toY)
{
    m_Active = true;
    m_FromX = fromX;
    m_FromY = fromY;
    m_ToX = toX;
    m_ToY = toY;
    m_StartBurst.Start(fromX, fromY);
    // Updated at once, so the burst can be drawn before the flight's first Update.
    m_StartBurst.Update();
    m_Trail.Start(fromX, fromY);
    m_EndBurst.Stop();
    m_EndBurst.MoveTo(toX, toY);
    m_EndStarted = false;
    m_Elapsed = 0;
}

void CHogFlight::Update(std::int32_t frameMs)
{
    if (!m_Active)
        return;
    m_Elapsed += frameMs > 0 ? frameMs : 0;
    if (m_Elapsed >= kFlightMs)
    {
        m_Elapsed = kFlightMs;
        m_Trail.Stop();
        // The landing burst gives no new sparks after the flight, so the effect always ends.
        m_EndBurst.Stop();
    }
    const float p = float(m_Elapsed) / float(kFlightMs);
    // The trail waits 100 ms, then covers the way in the other 400: at 300 ms p is 0.6 and e is
    // 0.5, halfway.
    const float e = p <= 0.2f ? 0.0f : (p - 0.2f) / 0.8f;
    if (p >= 0.8f && m_Elapsed < kFlightMs && !m_EndStarted)
    {
        m_EndStarted = true;
        m_EndBurst.Start(m_ToX, m_ToY);
    }
    m_Trail.MoveTo(m_FromX + (m_ToX - m_FromX) * e, m_FromY + (m_ToY - m_FromY) * e);
    bool alive = false;
    for (CHogEmitter* emitter : {&m_Trail, &m_StartBurst, &m_EndBurst})
    {
        emitter->Update();
        alive = alive || emitter->IsDrawn();
    }
    // The flight's own time keeps it going even where no description was loaded.
    if (!alive && m_Elapsed >= kFlightMs)
        m_Active = false;
}

void CHogFlight::Render(CRenderer& renderer)
{
    if (!m_Active)
        return;
    m_Trail.Render(renderer);
    m_StartBurst.Render(renderer);
    m_EndBurst.Render(renderer);
}
} // namespace hx::game
