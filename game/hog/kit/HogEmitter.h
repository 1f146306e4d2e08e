#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/anim/ParticleEmitter.h"

#include <cstdint>

namespace hx::game
{
// A particle effect that a hidden-object scene switches on for a moment: an emitter on a timer of
// its own, idle (its no-emission flag set) until started, drawn while its particles live. Without
// a loaded description it does nothing. Main thread only.
class CHogEmitter
{
public:
    CHogEmitter();

    bool Load(names::Particle name);
    bool IsLoaded() const { return m_Loaded; }
    // Emission back on, the emitter reset and moved to the point.
    void Start(float x, float y);
    // Started at the point with one burst on top of the description's own emission.
    void Burst(float x, float y);
    // No new particles; those emitted play out.
    void Stop();
    void MoveTo(float x, float y);
    bool IsFinished() const;
    // Advances the live particles; the drawn flag follows whether any are left.
    void Update();
    bool IsDrawn() const { return m_Drawn; }
    void SetDrawn(bool drawn) { m_Drawn = drawn; }
    void Render(CRenderer& renderer);

private:
    misc::anim::CParticleEmitter m_Emitter;
    std::uint32_t m_Flags = 0; // the description's own flag word, restored on Start
    bool m_Loaded = false;
    bool m_Drawn = false;
};
} // namespace hx::game
