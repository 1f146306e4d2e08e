/*
 * Drives a timed announcement box as a state machine: Start arms it, and repeated calls to Update
 * move it through its stages and carry a particle emitter along. m_Elapsed is shared by the stages
 * and goes back to zero as each timed one begins, so every duration counts from its own start.
 * m_Position also carries over: the flight to the target leaves from wherever the spark had got
 * to. Update and Render do nothing while the box is inactive.
 */
#include "game/interface/InventoryParticles.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/anim/ParticleDescription.h"
#include "game/interface/HudAssets.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kTextFlags = 0x248;
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 400.0f;
constexpr float kInset = 20.0f;

// Clamping matters because a late frame can push the elapsed time past the fade length: 1.2 still
// gives 255, and 0.5 gives 127.
std::int16_t AlphaOf(float fraction)
{
    return std::int16_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}
} // namespace

CInventoryParticles::CInventoryParticles() : m_Emitter(CTimeSystem::Instance().CreateTimer(nullptr))
{
    m_Image = hud::Image("gui_gui_velmoria_fon_task");
    const float w = m_Image != nullptr ? float(m_Image->GetWidth()) : 0.0f;
    const float h = m_Image != nullptr ? float(m_Image->GetHeight()) : 0.0f;
    m_Rect = {kCentreX - w / 2.0f, kCentreY - h / 2.0f, w, h};
    m_Emitter.Load(names::Particle("part_task").c_str());
    m_KeptFlags = m_Emitter.GetDescription().m_Flags;
    m_Emitter.SetFlags(m_KeptFlags | misc::anim::ParticleDescription::kRandomRotationDirection);
    m_Font = hud::Font("font_16");
    const float x0 = m_Rect.x;
    const float y0 = m_Rect.y;
    const float x1 = m_Rect.x + w;
    const float y1 = m_Rect.y + h;
    // The corners run from bottom left up, across the top, down the right side and back along the
    // bottom.
    m_Path = {FloatPoint{x0, y1}, FloatPoint{x0, y0}, FloatPoint{x1, y0}, FloatPoint{x1, y1},
              FloatPoint{x0, y1}};
    // These three are running totals along the path, while m_Bottom is a plain length. A 400 by
    // 200 image gives 200, 600 and 800, with 400 for the bottom. Without an image all are zero.
    m_Left = h;
    m_Top = h + w;
    m_Right = 2.0f * h + w;
    m_Bottom = w;
    m_Position = m_Path[0];
}

// The clock is not reset here; stage 0 does that on the next Update. Null text becomes an empty
// string, for which Render draws the box alone.
void CInventoryParticles::Start(const WChar* text)
{
    m_Text = text != nullptr ? WString(text) : WString();
    m_Stage = 0;
    m_Colour.a = 0;
    m_Active = true;
}

void CInventoryParticles::OnPress()
{
    if (m_Active && m_Stage == 2)
    {
        m_Stage = 3;
        m_Elapsed = 0;
    }
}

// With totals of 200, 600 and 800, a distance of 700 lies 100 down the right edge. The minimum
// stops an overshoot at the bottom right corner.
FloatPoint CInventoryParticles::AlongEdges(float distance) const
{
    if (distance <= m_Left)
    {
        return {m_Path[0].x, m_Path[0].y - distance};
    }
    if (distance <= m_Top)
    {
        return {m_Path[1].x + (distance - m_Left), m_Path[1].y};
    }
    return {m_Path[2].x, m_Path[2].y + std::min(distance - m_Top, m_Right - m_Top)};
}

void CInventoryParticles::Update()
{
    if (!m_Active)
    {
        return;
    }
    m_Elapsed += std::max(0, hud::FrameDelta());
    switch (m_Stage)
    {
    case 0:
        m_Elapsed = 0;
        m_Position = m_Path[0];
        // Stage 4 of an earlier run was entered with continuous emission switched off, so a
        // restarted box needs its kept flags back.
        m_Emitter.SetFlags(m_KeptFlags);
        m_Emitter.ForgetPreviousPosition();
        m_Stage = 1;
        break;
    case 1:
    {
        m_Colour.a = AlphaOf(float(m_Elapsed) / float(kShortMs));
        const float distance = float(m_Elapsed) * m_Right / float(kShortMs);
        m_Position = AlongEdges(distance);
        // With a zero-sized box the distance test holds at once, so the lap ends on its first
        // update.
        if (distance >= m_Right || m_Elapsed >= kShortMs)
        {
            m_Stage = 2;
            m_Elapsed = 0;
        }
        break;
    }
    case 2:
        m_Colour.a = 255;
        // The spark crosses the bottom edge from right to left over the whole rest; on a 400-wide
        // box it has moved 100 after one second.
        m_Position = {m_Path[3].x - m_Bottom * std::min(1.0f, float(m_Elapsed) / float(kLongMs)),
                      m_Path[3].y};
        if (m_Elapsed >= kLongMs)
        {
            m_Stage = 3;
            m_Elapsed = 0;
        }
        break;
    case 3:
    {
        m_Colour.a = AlphaOf(1.0f - float(m_Elapsed) / float(kShortMs));
        // Each call covers a tenth of the remaining way, so speed depends on the frame rate: 100
        // pixels take 44 updates to come within one pixel. The time limit ends the flight if that
        // is too slow.
        m_Position.x += (m_Target.x - m_Position.x) / 10.0f;
        m_Position.y += (m_Target.y - m_Position.y) / 10.0f;
        const float dx = m_Target.x - m_Position.x;
        const float dy = m_Target.y - m_Position.y;
        if (std::sqrt(dx * dx + dy * dy) < 1.0f || m_Elapsed >= kLongMs)
        {
            m_Stage = 4;
            m_Emitter.SetFlags(misc::anim::ParticleDescription::kNoContinuousEmission);
            m_Elapsed = 0;
        }
        break;
    }
    case 4:
        if (m_Elapsed >= kSettleMs)
        {
            m_Stage = 5;
            m_Active = false;
        }
        break;
    default:
        m_Active = false;
        break;
    }
    m_Emitter.MoveTo(m_Position.x, m_Position.y);
    m_Emitter.Update();
}

void CInventoryParticles::Render(CRenderer& renderer)
{
    if (!m_Active)
    {
        return;
    }
    m_Emitter.Render(renderer);
    renderer.DrawImageFrame(m_Image, m_Rect, 0, &m_Colour);
    if (m_Font != nullptr && !m_Text.empty())
    {
        const IntRect box{std::int32_t(m_Rect.x + kInset), std::int32_t(m_Rect.y + kInset),
                          std::int32_t(m_Rect.width - 2.0f * kInset),
                          std::int32_t(m_Rect.height - 2.0f * kInset)};
        renderer.DrawText(m_Font, m_Text.c_str(), box, kTextFlags, 0, &m_Colour, nullptr, nullptr, nullptr, -1, -1);
    }
}
} // namespace hx::game
