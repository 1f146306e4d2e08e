#pragma once

#include <cstdint>
#include <vector>

#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/anim/Particle.h"
#include "engine/misc/anim/ParticleDescription.h"

namespace hx
{
class CImage;
class CRenderer;
class CTimer;
} // namespace hx

namespace hx::misc::anim
{
// One running particle system: a copy of a named description, a pool of live particles packed at
// its front, its own engine timer whose delta drives Update, and the place where it stands. Its
// host moves it, updates it once per frame and draws it. All randomness comes from one process-wide
// generator, so a given sequence of calls reproduces the same particles. Main thread only.
class CParticleEmitter
{
public:
    static constexpr std::int32_t kMaxParticles = 512;
    static constexpr std::uint32_t kRandomStart = 7;

    // Takes ownership of the timer (null: the emitter never advances by itself).
    explicit CParticleEmitter(CTimer* timer);
    // A copy of the pool, the description and every field; the timer is cloned in its group.
    CParticleEmitter(const CParticleEmitter& other);
    CParticleEmitter& operator=(const CParticleEmitter& other);
    ~CParticleEmitter();
    void CopyConstruct(const CParticleEmitter& other);

    // Copies the named description from the particle library and sizes the pool. An empty or
    // unknown name returns false (the latter logged) and leaves the emitter as it was.
    bool Load(const char* name);
    // The image of that name from the texture manager; false, keeping the old one, when missing.
    bool SetTexture(const char* name);

    // Simulate and then Emit by the timer's delta.
    void Update();
    // Runs the system ahead by total ms in steps, moving the timer along (pre-warming).
    // Nothing happens for a total of 0 or less.
    void Advance(std::int32_t total, std::int32_t step);
    // Ages, kills and moves the live particles by dt ms.
    void Simulate(std::int32_t dt);
    // Gives birth to the particles due in the last dt ms.
    void Emit(std::int32_t dt);
    // Draws the live particles into the renderer's vertex batch.
    void Render(CRenderer& renderer);

    // Moves the emitter; live particles' anchors follow (and the particles themselves with the
    // move-with-emitter flag), and the births of the next frame spread along the move.
    void MoveTo(float x, float y);
    void MoveToXY(float x, float y) { MoveTo(x, y); }
    FloatPoint GetPosition() const { return {m_Description.m_PosX, m_Description.m_PosY}; }

    // Back to time 0 with no particle and a burst pending.
    void Reset();
    void TriggerBurst() { m_BurstPending = true; }
    bool IsFinished() const;
    std::uint16_t GetParticleCount() const { return m_LiveCount; }
    const Particle* GetParticles() const { return m_Pool.data(); }
    std::int32_t GetLiveLimit() const { return m_Description.m_MaxLifeParticles; }
    std::size_t GetPoolSize() const { return m_Pool.size(); }
    float GetPoolFactor() const { return m_PoolFactor; }
    std::uint32_t GetElapsed() const { return m_Elapsed; }
    float GetMotionAngle() const { return m_MotionAngle; }

    // A rate <= 0 stops emission; a higher rate may raise the live limit (up to 512, never down).
    void SetEmission(float rate);
    // Both overwrite the emitter's copy of the description.
    void SetEmitterSize(float width, float height);
    void SetColors(const Color16& start, const Color16& middle, const Color16& end);
    const ParticleDescription& GetDescription() const { return m_Description; }
    bool IsAdditive() const { return (m_Description.m_Flags & ParticleDescription::kAdditive) != 0; }
    void SetAdditive(bool additive);
    // The whole flags word of the emitter's copy, as hosts switch emission off and on again.
    void SetFlags(std::uint32_t flags) { m_Description.m_Flags = flags; }

    // What hosts set directly: the shape rotation offset (radians), the particle image scale, and
    // forgetting the previous position so that the next move leaves no trail.
    void SetEmitterRotation(float radians) { m_EmitterRotation = radians; }
    float GetEmitterRotation() const { return m_EmitterRotation; }
    void SetParticleScale(float x, float y)
    {
        m_ScaleX = x;
        m_ScaleY = y;
    }
    FloatPoint GetParticleScale() const { return {m_ScaleX, m_ScaleY}; }
    void ForgetPreviousPosition() { m_HasPreviousPosition = false; }
    const CImage* GetImage() const { return m_Image; }

    // Releases the old timer and takes the new one.
    void SetTimer(CTimer* timer);
    CTimer* GetTimer() const { return m_Timer; }
    // CTimer::Pause on the timer; 0 without one.
    std::uint8_t PauseTimer(bool pause);
    bool IsTimerPaused() const;

    // The shared generator: each draw multiplies the state by 16807 (mod 2^32) and returns
    // ((state >> 16) & 0x7fff) / 32767. Tests set the state to replay a sequence.
    static float Random();
    static void SetRandomState(std::uint32_t state);
    static std::uint32_t GetRandomState();
    // The developer level; at 2 or more drawing records the render statistics.
    static void SetDebugLevel(int level);
    static int GetDebugLevel();

private:
    void ReleaseOwnTimer();
    void EmitOne(float f, float t);
    void ShapeOffset(float& sx, float& sy) const;

    std::vector<Particle> m_Pool;
    ParticleDescription m_Description;
    CTimer* m_Timer = nullptr;
    const CImage* m_Image = nullptr;
    float m_MotionAngle = 0.0f;
    std::uint32_t m_Elapsed = 0;
    float m_PreviousX = 0.0f;
    float m_PreviousY = 0.0f;
    bool m_HasPreviousPosition = false;
    float m_PoolFactor = -1.0f;
    float m_EmissionRemainder = 0.0f;
    float m_EmitterRotation = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    bool m_BurstPending = true;
    bool m_AutoSize = true;
    std::uint16_t m_LiveCount = 0;
};
} // namespace hx::misc::anim
