#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/anim/ParticleEmitter.h"

#include <cstdint>

namespace hx::game
{
// The tutorial's mark on its target: an unseen point travels from the box to the target at a
// steady speed, a trail of "part_task" following it, and each time it arrives a burst of
// "part_contur" goes off at the target and the point starts again from the box. Only the burst is
// drawn. Owns its two emitters and their clock timers. Main thread only.
class CTutorialComet
{
public:
    enum Stage : std::int32_t
    {
        kStageStart = 0,
        kStageTravelling = 1,
        kStageArrived = 2,
    };
    static constexpr float kSpeed = 200.0f; // design units per second

    CTutorialComet();

    // Loads both emitters; a missing description is reported by the particle library.
    void Load();
    // From the box centre to the target, starting over.
    void Start(FloatPoint from, FloatPoint to);
    // One frame of dt ms: the point moves, a burst goes off on arrival, the emitters run.
    void Update(std::int32_t dt);
    // The burst's start, middle and end colour, as the box fades.
    void SetColour(const Color16& colour);
    void Render(CRenderer& renderer);

    std::int32_t GetStage() const { return m_Stage; }
    FloatPoint GetPoint() const { return m_Point; }
    const misc::anim::CParticleEmitter& GetBurst() const { return m_Burst; }

private:
    misc::anim::CParticleEmitter m_Trail;
    misc::anim::CParticleEmitter m_Burst;
    // The burst description's own flags, and the same with every emission off: between arrivals
    // the burst emitter only runs its live particles down.
    std::uint32_t m_BurstFlags = 0;
    std::uint32_t m_QuietFlags = 0;
    FloatPoint m_Point;
    FloatPoint m_Goal;
    FloatPoint m_Direction;
    FloatPoint m_StartPoint;
    FloatPoint m_EndPoint{640.0f, 400.0f};
    float m_Speed = kSpeed;
    std::int32_t m_Stage = kStageStart;
};
} // namespace hx::game
