#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/anim/ParticleEmitter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx::game
{
// Two rings of sparkle emitters turning around two centres, and two merge emitters for bursts.
// Each emitter owns a clock timer of its own (root group), so the ring advances with the engine
// clock. A ring is switched off by replacing its emitters' flag word with the stop word (no new
// particles, live ones age out) and switched on by putting the loaded word back. The owner picks
// one of three per-frame updates and keeps calling it. Not copyable. Main thread only.
class CSparkleRing
{
public:
    // The flag word that stops emission.
    static constexpr std::uint32_t kStoppedFlags = 0x8000;
    static constexpr std::size_t kDefaultCapacity = 8;
    static constexpr std::size_t kDefaultUsed = 3;
    // Rings start this far below the point they are started at.
    static constexpr float kStartDrop = 10.0f;

    // capacity emitters per ring (at least one); each is built with its own timer.
    explicit CSparkleRing(std::size_t capacity = kDefaultCapacity);
    CSparkleRing(const CSparkleRing&) = delete;
    CSparkleRing& operator=(const CSparkleRing&) = delete;
    ~CSparkleRing() = default;

    // Loads both merge emitters and the first used emitters of both rings, which then wait stopped;
    // used is cut to the capacity (at least one). An unknown name is logged by the particle
    // library and answered false; the ring stays drawable and inert.
    bool Load(names::Particle mergeName, names::Particle ringName, std::size_t used = kDefaultUsed);
    void StartFirst(float x, float y);
    void StartSecond(float x, float y);
    void Stop();

    // --- the per-frame updates; one of them each frame
    // Both rings turn one way at the set radius.
    void Update();
    // Only the first ring moves, its radius pulsing by 10 around the set one once a second.
    void UpdatePulsing();
    // The rings turn opposite ways, shifted and swelling by 10 around the set radius every two
    // seconds.
    void UpdateSwirl();

    // A merge emitter started afresh at (x, y) without a trail; it draws until it has finished.
    void BurstMerge1(float x, float y);
    void BurstMerge2(float x, float y);

    void Render(CRenderer& renderer);

    void SetRadius(float radius) { m_Radius = radius; }
    float GetRadius() const { return m_Radius; }
    void SetFirstCentre(float x, float y) { m_FirstCentre = {x, y}; }
    void SetSecondCentre(float x, float y) { m_SecondCentre = {x, y}; }
    FloatPoint GetFirstCentre() const { return m_FirstCentre; }
    FloatPoint GetSecondCentre() const { return m_SecondCentre; }
    bool IsFirstAlive() const { return m_FirstAlive; }
    bool IsSecondAlive() const { return m_SecondAlive; }
    bool IsMerge1Alive() const { return m_Merge1Alive; }
    bool IsMerge2Alive() const { return m_Merge2Alive; }
    std::int32_t GetAngle() const { return m_Angle; }
    std::size_t GetUsedCount() const { return m_Used; }
    std::size_t GetCapacity() const { return m_First.size(); }
    // Emitter i of the first or the second ring (i below the capacity).
    const misc::anim::CParticleEmitter& GetFirstEmitter(std::size_t i) const { return m_First[i]; }
    const misc::anim::CParticleEmitter& GetSecondEmitter(std::size_t i) const { return m_Second[i]; }

private:
    void UpdateMerges();
    // Angle forward by a tenth of the frame time, kept within 0..360.
    std::int32_t AdvanceAngle();
    // Moves used emitter i of the first ring (and of the second unless null) and updates both;
    // the alive flags follow.
    void PlaceAndUpdate(std::size_t i, FloatPoint first, const FloatPoint* second);
    void Start(std::vector<misc::anim::CParticleEmitter>& ring, bool& alive, FloatPoint& centre, float x,
               float y);
    static void Burst(misc::anim::CParticleEmitter& emitter, bool& alive, float x, float y);

    std::vector<misc::anim::CParticleEmitter> m_First;
    std::vector<misc::anim::CParticleEmitter> m_Second;
    misc::anim::CParticleEmitter m_Merge1;
    misc::anim::CParticleEmitter m_Merge2;
    FloatPoint m_FirstCentre;
    FloatPoint m_SecondCentre;
    bool m_Merge1Alive = false;
    bool m_Merge2Alive = false;
    bool m_FirstAlive = false;
    bool m_SecondAlive = false;
    std::int32_t m_Angle = 0;
    std::int32_t m_PulsePhase = 0;
    std::uint32_t m_SavedFlags = 0;
    std::size_t m_Used = 0;
    float m_Radius = 0.0f;
};
} // namespace hx::game
