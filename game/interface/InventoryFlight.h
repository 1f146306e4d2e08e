#pragma once

#include "engine/misc/anim/ParticleEmitter.h"
#include "qe/QuestFwd.h"

#include <array>

namespace hx::game
{
// One picked-up item on its way from the scene to the inventory panel, with the three trails that
// follow it. Idle while it carries nothing; its trails may still be fading then. Main thread only.
class CInventoryFlight
{
public:
    static constexpr std::size_t kEmitterCount = 3;

    CInventoryFlight();

    void Start(qe::CSceneObject* object);
    // The trails stop emitting and gather at the point; the flight carries nothing any more.
    void Land(float x, float y);
    void MoveTo(float x, float y);
    // Updates the trails while it carries something or they still show particles.
    void UpdateEmitters();
    void RenderEmitters(CRenderer& renderer);
    bool IsIdle() const { return m_Object == nullptr; }
    qe::CSceneObject* GetObject() const { return m_Object; }
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    void SetStart(float x, float y);
    // Lets go of its item at once, without landing it.
    void Drop() { m_Object = nullptr; }

private:
    bool ShowsParticles() const;

    std::array<misc::anim::CParticleEmitter, kEmitterCount> m_Emitters;
    std::array<std::uint32_t, kEmitterCount> m_Flags = {};
    float m_X = 0.0f;
    float m_Y = 0.0f;
    qe::CSceneObject* m_Object = nullptr; // not owned: the level's
};
} // namespace hx::game
