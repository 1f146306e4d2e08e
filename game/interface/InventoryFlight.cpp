/*
 * Moves one item's position across the screen with three particle trails following it. Start binds
 * the item and restores emission, SetStart puts the trails at the first point, MoveTo advances
 * them, and Land switches emission off and lets go of the item. A null object means idle, yet
 * updating and drawing go on until the last particle has gone.
 */
#include "game/interface/InventoryFlight.h"

#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ParticleDescription.h"

namespace hx::game
{
namespace
{
constexpr const char* kEmitterNames[CInventoryFlight::kEmitterCount] = {"inv_spark", "inv_stream_b",
                                                                        "inv_stream"};
} // namespace

CInventoryFlight::CInventoryFlight()
    : m_Emitters{misc::anim::CParticleEmitter(CTimeSystem::Instance().CreateTimer(nullptr)),
                 misc::anim::CParticleEmitter(CTimeSystem::Instance().CreateTimer(nullptr)),
                 misc::anim::CParticleEmitter(CTimeSystem::Instance().CreateTimer(nullptr))}
{
    for (std::size_t i = 0; i < kEmitterCount; ++i)
    {
        m_Emitters[i].Load(kEmitterNames[i]);
        // The loaded flags are kept so that Start can restore them; until then the added flag
        // keeps an idle trail from emitting.
        m_Flags[i] = m_Emitters[i].GetDescription().m_Flags;
        m_Emitters[i].SetFlags(m_Flags[i] | misc::anim::ParticleDescription::kNoContinuousEmission);
    }
}

void CInventoryFlight::Start(qe::CSceneObject* object)
{
    m_Object = object;
    for (std::size_t i = 0; i < kEmitterCount; ++i)
    {
        m_Emitters[i].SetFlags(m_Flags[i]);
        // The emitters are reused, so the point where the last flight ended must not count as the
        // previous position of this one. SetStart has to follow with the new point.
        m_Emitters[i].ForgetPreviousPosition();
    }
}

void CInventoryFlight::SetStart(float x, float y)
{
    m_X = x;
    m_Y = y;
    for (misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        emitter.MoveTo(x, y);
    }
}

void CInventoryFlight::Land(float x, float y)
{
    for (misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        // This replaces the whole flag set instead of adding to it, which is why Start writes
        // m_Flags back.
        emitter.SetFlags(misc::anim::ParticleDescription::kNoContinuousEmission);
        emitter.MoveTo(x, y);
    }
    m_X = x;
    m_Y = y;
    m_Object = nullptr;
}

void CInventoryFlight::MoveTo(float x, float y)
{
    m_X = x;
    m_Y = y;
    for (misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        emitter.MoveTo(x, y);
    }
}

bool CInventoryFlight::ShowsParticles() const
{
    for (const misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        if (emitter.GetParticleCount() > 0)
        {
            return true;
        }
    }
    return false;
}

void CInventoryFlight::UpdateEmitters()
{
    if (m_Object == nullptr && !ShowsParticles())
    {
        return;
    }
    for (misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        emitter.Update();
    }
}

void CInventoryFlight::RenderEmitters(CRenderer& renderer)
{
    if (m_Object == nullptr && !ShowsParticles())
    {
        return;
    }
    for (misc::anim::CParticleEmitter& emitter : m_Emitters)
    {
        emitter.Render(renderer);
    }
}
} // namespace hx::game
