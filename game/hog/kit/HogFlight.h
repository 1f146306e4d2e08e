#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "game/hog/kit/HogEmitter.h"

#include <cstdint>

namespace hx::game
{
// A spark that flies from one point to another: a burst where it starts, a trail that travels
// there in half a second and a burst where it lands. Restarting one still in flight starts it
// over. Without loaded descriptions it still runs its time and ends. Main thread only.
class CHogFlight
{
public:
    static constexpr std::int32_t kFlightMs = 500;

    void Load(names::Particle trail, names::Particle startBurst, names::Particle endBurst);
    void Start(float fromX, float fromY, float toX, float toY);
    void Update(std::int32_t frameMs);
    void Render(CRenderer& renderer);

    bool IsActive() const { return m_Active; }
    std::int32_t GetElapsed() const { return m_Elapsed; }
    float GetToX() const { return m_ToX; }
    float GetToY() const { return m_ToY; }

private:
    CHogEmitter m_Trail;
    CHogEmitter m_StartBurst;
    CHogEmitter m_EndBurst;
    bool m_EndStarted = false;
    bool m_Active = false;
    std::int32_t m_Elapsed = 0;
    float m_FromX = 0.0f;
    float m_FromY = 0.0f;
    float m_ToX = 0.0f;
    float m_ToY = 0.0f;
};
} // namespace hx::game
