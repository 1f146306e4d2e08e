/*
 * Switches a particle effect on and off through the emitter's flag word: the description's own
 * flags let it emit, and the same flags plus the no-emission bit keep it idle. Update settles
 * whether Render draws.
 */
#include "game/hog/kit/HogEmitter.h"

#include "engine/core/TimeSystem.h"

namespace hx::game
{
namespace
{
constexpr std::uint32_t kNoEmission = misc::anim::ParticleDescription::kNoContinuousEmission;
}

CHogEmitter::CHogEmitter() : m_Emitter(CTimeSystem::Instance().CreateTimer(nullptr)) {}

bool CHogEmitter::Load(names::Particle name)
{
    m_Loaded = m_Emitter.Load(name.c_str());
    // The bit is cleared from the saved word, so Start turns emission on even where the
    // description itself carries it.
    m_Flags = m_Emitter.GetDescription().m_Flags & ~kNoEmission;
    m_Emitter.SetFlags(m_Flags | kNoEmission);
    m_Drawn = false;
    return m_Loaded;
}

void CHogEmitter::Start(float x, float y)
{
    if (!m_Loaded)
        return;
    m_Emitter.SetFlags(m_Flags);
    m_Emitter.Reset();
    m_Emitter.MoveToXY(x, y);
}

void CHogEmitter::Burst(float x, float y)
{
    Start(x, y);
    if (m_Loaded)
        m_Emitter.TriggerBurst();
}

void CHogEmitter::Stop()
{
    m_Emitter.SetFlags(m_Flags | kNoEmission);
}

void CHogEmitter::MoveTo(float x, float y)
{
    if (m_Loaded)
        m_Emitter.MoveToXY(x, y);
}

bool CHogEmitter::IsFinished() const
{
    return !m_Loaded || m_Emitter.IsFinished();
}

void CHogEmitter::Update()
{
    if (IsFinished())
    {
        // Start leaves this flag alone, so a started effect shows from the next Update unless the
        // owner calls SetDrawn.
        m_Drawn = false;
        return;
    }
    m_Emitter.Update();
    m_Drawn = true;
}

void CHogEmitter::Render(CRenderer& renderer)
{
    if (m_Loaded && m_Drawn)
        m_Emitter.Render(renderer);
}
} // namespace hx::game
