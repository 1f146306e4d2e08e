#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ParticleEmitter.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The box that announces a new task in the middle of the screen: it fades in while a spark runs
// round its edges, stays four seconds (a press cuts that short), fades out while the spark flies to
// the task line, and goes. Stages 0..5; 5 is done. Main thread only.
class CInventoryParticles
{
public:
    static constexpr std::int32_t kLongMs = 4000;
    static constexpr std::int32_t kShortMs = 1000;
    static constexpr std::int32_t kSettleMs = 500;

    CInventoryParticles();

    void Start(const WChar* text);
    void SetInactive() { m_Active = false; }
    bool IsActive() const { return m_Active; }
    std::int32_t GetStage() const { return m_Stage; }
    void SetTarget(float x, float y) { m_Target = {x, y}; }
    // A press while the box rests ends its rest.
    void OnPress();

    void Update();
    void Render(CRenderer& renderer);

    const FloatRect& GetRect() const { return m_Rect; }
    std::int16_t GetAlpha() const { return m_Colour.a; }

private:
    // The point the given distance along the left, top and right edges.
    FloatPoint AlongEdges(float distance) const;

    const CImage* m_Image = nullptr;
    FloatRect m_Rect;
    misc::anim::CParticleEmitter m_Emitter;
    const graphics::CFont* m_Font = nullptr;
    FloatPoint m_Position;
    std::array<FloatPoint, 5> m_Path;
    FloatPoint m_Target;
    std::int32_t m_Elapsed = 0;
    WString m_Text;
    std::uint32_t m_KeptFlags = 0;
    std::int32_t m_Stage = 0;
    Color16 m_Colour{255, 255, 255, 0};
    bool m_Active = false;
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;
};
} // namespace hx::game
