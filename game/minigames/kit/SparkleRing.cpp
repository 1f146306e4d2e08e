/*
 * Drives two rings of particle emitters and two burst emitters from the engine's frame time. Load
 * has to come first: it sets how many emitters are used and saves the flag word that Start later
 * puts back. Each frame one update turns the shared angle, places the emitters on their circles
 * and refreshes the alive flags, which Render reads to decide what to draw. Stop only ends
 * emission, so the updates must go on for the remaining particles to age out.
 */
#include "game/minigames/kit/SparkleRing.h"

#include "engine/core/TimeSystem.h"
#include "game/minigames/kit/Motion.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
constexpr float kPi = 3.141593f;
constexpr float kTwoPi = 6.283186f;
// An integer on purpose of its uses: AdvanceAngle wraps whole degrees with it and UpdateSwirl
// divides by it as an integer.
constexpr std::int32_t kFullTurn = 360;
constexpr std::int32_t kPulsePeriodMs = 1000;
constexpr std::int32_t kSwirlPeriodMs = 2000;
constexpr float kSwell = 10.0f;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

FloatPoint OnCircle(FloatPoint centre, float radians, float radius)
{
    // Sine drives x and cosine y, so angle 0 lies at centre.y + radius and 90 degrees at centre.x
    // + radius.
    return {centre.x + std::sin(radians) * radius, centre.y + std::cos(radians) * radius};
}

void BuildRing(std::vector<misc::anim::CParticleEmitter>& ring, std::size_t capacity)
{
    // Reserving first keeps the vector from relocating emitters already built while the rest are
    // added.
    ring.reserve(capacity);
    for (std::size_t i = 0; i < capacity; ++i)
    {
        ring.emplace_back(CreateTimer());
    }
}

// The phase runs on by the frame time and wraps once it has passed the period.
std::int32_t AdvancePhase(std::int32_t& phase, std::int32_t periodMs)
{
    phase += kit::FrameTimeMs();
    if (phase > periodMs)
    {
        // With a period of 1000, 990 plus a 16 ms frame wraps to 6. Only one period is taken off,
        // but the callers feed the phase to a sine, which repeats every period anyway.
        phase -= periodMs;
    }
    return phase;
}
} // namespace

CSparkleRing::CSparkleRing(std::size_t capacity) : m_Merge1(CreateTimer()), m_Merge2(CreateTimer())
{
    // At least one emitter must exist: Load reads m_First[0] and clamps to a range from 1 to the
    // ring's size.
    capacity = std::max<std::size_t>(capacity, 1);
    BuildRing(m_First, capacity);
    BuildRing(m_Second, capacity);
}

bool CSparkleRing::Load(names::Particle mergeName, names::Particle ringName, std::size_t used)
{
    m_Used = std::clamp<std::size_t>(used, 1, m_First.size());
    bool loaded = m_Merge1.Load(mergeName.c_str());
    // The load stands left of the && so that it still runs after an earlier failure; the same
    // holds in the loop below.
    loaded = m_Merge2.Load(mergeName.c_str()) && loaded;
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        loaded = m_First[i].Load(ringName.c_str()) && loaded;
        loaded = m_Second[i].Load(ringName.c_str()) && loaded;
    }
    // Must be read before the loop below overwrites the flags. One word serves both rings because
    // their emitters load the same particle.
    m_SavedFlags = m_First[0].GetDescription().m_Flags;
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        m_First[i].SetFlags(kStoppedFlags);
        m_Second[i].SetFlags(kStoppedFlags);
    }
    m_Angle = 0;
    m_PulsePhase = 0;
    m_Merge1Alive = false;
    m_Merge2Alive = false;
    m_FirstAlive = false;
    m_SecondAlive = false;
    return loaded;
}

void CSparkleRing::Start(std::vector<misc::anim::CParticleEmitter>& ring, bool& alive, FloatPoint& centre,
                         float x, float y)
{
    centre = {x, y + kStartDrop};
    // Set here so that Render draws the ring even before the next update recomputes the flag.
    alive = true;
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        ring[i].SetFlags(m_SavedFlags);
    }
}

void CSparkleRing::StartFirst(float x, float y)
{
    Start(m_First, m_FirstAlive, m_FirstCentre, x, y);
}

void CSparkleRing::StartSecond(float x, float y)
{
    Start(m_Second, m_SecondAlive, m_SecondCentre, x, y);
}

void CSparkleRing::Stop()
{
    // The alive flags are left alone; PlaceAndUpdate clears them once the emitters report that
    // they have finished.
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        m_First[i].SetFlags(kStoppedFlags);
        m_Second[i].SetFlags(kStoppedFlags);
    }
}

void CSparkleRing::UpdateMerges()
{
    // A merge emitter runs only after a burst, so one whose particle emits by itself never
    // shows at the scene's origin.
    for (auto [emitter, alive] : {std::pair{&m_Merge1, &m_Merge1Alive}, std::pair{&m_Merge2, &m_Merge2Alive}})
    {
        if (!*alive)
        {
            continue;
        }
        if (emitter->IsFinished())
        {
            *alive = false;
            continue;
        }
        emitter->Update();
    }
}

std::int32_t CSparkleRing::AdvanceAngle()
{
    // Integer division gives whole degrees: a 16 ms frame adds 1, a frame under 10 ms adds
    // nothing.
    m_Angle += kit::FrameTimeMs() / 10;
    if (m_Angle > kFullTurn)
    {
        m_Angle -= kFullTurn;
    }
    return m_Angle;
}

void CSparkleRing::PlaceAndUpdate(std::size_t i, FloatPoint first, const FloatPoint* second)
{
    m_First[i].MoveTo(first.x, first.y);
    // Without a point the second ring stays where it is, but it is still updated below so its
    // particles age.
    if (second != nullptr)
    {
        m_Second[i].MoveTo(second->x, second->y);
    }
    // Both flags are rewritten for each emitter, so after a frame's loop they hold what the last
    // used one reported before its update.
    m_FirstAlive = !m_First[i].IsFinished();
    m_SecondAlive = !m_Second[i].IsFinished();
    m_First[i].Update();
    m_Second[i].Update();
}

void CSparkleRing::Update()
{
    UpdateMerges();
    const float angle = float(AdvanceAngle());
    // Three emitters stand 120 degrees apart, so at angle 30 they are at 30, 150 and 270. Before
    // Load the count is 0, and the guard avoids dividing by it.
    const float step = float(kFullTurn) / float(m_Used == 0 ? 1 : m_Used);
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        const float theta = Radians(step * float(i) + angle);
        const FloatPoint second = OnCircle(m_SecondCentre, theta, m_Radius);
        PlaceAndUpdate(i, OnCircle(m_FirstCentre, theta, m_Radius), &second);
    }
}

void CSparkleRing::UpdatePulsing()
{
    UpdateMerges();
    const float angle = float(AdvanceAngle());
    const float phase = float(AdvancePhase(m_PulsePhase, kPulsePeriodMs));
    // The swell peaks at +10 for phase 250, is back at the set radius at 500 and reaches -10 at
    // 750.
    const float radius = m_Radius + kSwell * std::sin(phase / float(kPulsePeriodMs) * kTwoPi);
    const float step = float(kFullTurn) / float(m_Used == 0 ? 1 : m_Used);
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        const float theta = Radians(step * float(i) + angle);
        PlaceAndUpdate(i, OnCircle(m_FirstCentre, theta, radius), nullptr);
    }
}

void CSparkleRing::UpdateSwirl()
{
    UpdateMerges();
    const float angle = float(AdvanceAngle());
    // Shares m_PulsePhase with UpdatePulsing but wraps at 2000, so switching between the two
    // updates carries the phase over.
    const float phase = float(AdvancePhase(m_PulsePhase, kSwirlPeriodMs));
    const float swell = std::sin(phase / float(kSwirlPeriodMs) * kTwoPi);
    const float radius = swell * kSwell + m_Radius;
    // Divided as integers, so 7 emitters stand 51 degrees apart; the other updates use the exact
    // fraction.
    const float step = float(kFullTurn / std::int32_t(m_Used == 0 ? 1 : m_Used));
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        // The swell shifts both rings the same way by up to one step, while the turning angle is
        // added here and subtracted below, which makes them turn against each other.
        const float a1 = Radians(step * swell + angle + step * float(i));
        const float a2 = Radians(step * swell - angle + step * float(i));
        const FloatPoint second = OnCircle(m_SecondCentre, a2, radius);
        PlaceAndUpdate(i, OnCircle(m_FirstCentre, a1, radius), &second);
    }
}

void CSparkleRing::Burst(misc::anim::CParticleEmitter& emitter, bool& alive, float x, float y)
{
    // Has to precede MoveTo, or the jump from the last burst's place could leave a trail.
    emitter.ForgetPreviousPosition();
    emitter.Reset();
    emitter.MoveTo(x, y);
    emitter.Update();
    // From here UpdateMerges advances the emitter and Render draws it, until it reports that it
    // has finished.
    alive = true;
}

void CSparkleRing::BurstMerge1(float x, float y)
{
    Burst(m_Merge1, m_Merge1Alive, x, y);
}

void CSparkleRing::BurstMerge2(float x, float y)
{
    Burst(m_Merge2, m_Merge2Alive, x, y);
}

void CSparkleRing::Render(CRenderer& renderer)
{
    if (m_Merge1Alive)
    {
        m_Merge1.Render(renderer);
    }
    if (m_Merge2Alive)
    {
        m_Merge2.Render(renderer);
    }
    // Drawn after the merge emitters, so the rings lie on top of the bursts.
    for (std::size_t i = 0; i < m_Used; ++i)
    {
        if (m_FirstAlive)
        {
            m_First[i].Render(renderer);
        }
        if (m_SecondAlive)
        {
            m_Second[i].Render(renderer);
        }
    }
}
} // namespace hx::game
