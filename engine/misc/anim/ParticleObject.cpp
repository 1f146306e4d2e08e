/*
 * Shows a particle system as a clip object. Angle and scale go either to the emitter or into the
 * matrix Draw builds, as the two mode flags decide; given to both, they would count twice. The
 * size is held as m_ScaleX and m_ScaleY relative to the description's base area, so a new base or
 * mode reaches the emitter's size and rate only once the quad is applied again. Play and
 * SetControlFlags hold, release and pre-run the emitter.
 */
#include "engine/misc/anim/ParticleObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"

namespace hx::misc::anim
{
CParticleObject::CParticleObject(const char* descriptionName)
    : CClipObject(nullptr), m_Emitter(CTimeSystem::Instance().CreateTimer())
{
    RefreshPlacement();
    LoadDescription(descriptionName);
}

// Reads the placement back and sets it again, so that each setter routes it by the present
// m_FixedEmission. In the constructor no base size is known yet, so the quad is 50 by 50 and the
// scales stay 1.
void CParticleObject::RefreshPlacement()
{
    const FloatPoint position = GetPosition();
    SetPosition(position.x, position.y);
    // The first move after a (re)placement must not spread births along a way never travelled.
    m_Emitter.ForgetPreviousPosition();
    SetAngle(GetAngle());
    float quad[8];
    GetQuad(quad);
    SetQuad(quad);
}

// A null or empty name loads nothing, and the base values are then taken from the description the
// emitter already holds.
void CParticleObject::LoadDescription(const char* name)
{
    m_Emitter.Reset();
    if (name != nullptr && name[0] != 0)
    {
        m_Emitter.Load(name);
    }
    PreRun();
    const ParticleDescription& description = m_Emitter.GetDescription();
    m_BaseEmission = description.m_Emission;
    m_BaseWidth = description.m_EmitterWidth;
    m_BaseHeight = description.m_EmitterHeight;
}

void CParticleObject::PreRun()
{
    // A negative declared pre-run means none.
    m_Emitter.Advance(std::max(m_PreRunTime, 0), kPreRunStep);
}

// GetQuad multiplies by this and SetQuad divides by it, so a round trip keeps the scale and a base
// of 0 cannot divide by zero.
float CParticleObject::BaseWidth() const
{
    return std::max(m_BaseWidth, kMinimumBaseSize);
}

float CParticleObject::BaseHeight() const
{
    return std::max(m_BaseHeight, kMinimumBaseSize);
}

void CParticleObject::Draw(CRenderer& renderer)
{
    if (!IsVisible() || m_Color.a == 0)
    {
        return;
    }
    const bool tinted = !(m_Color == Color16{});
    if (tinted)
    {
        renderer.PushColor();
        Color16 color = *renderer.GetColor();
        color.Modulate(m_Color);
        renderer.SetColor(color);
    }
    const bool transformed = !m_FixedEmission || m_Flip != 0;
    if (transformed)
    {
        const float flipX = (m_Flip & 1) != 0 ? -1.0f : 1.0f;
        const float flipY = (m_Flip & 2) != 0 ? -1.0f : 1.0f;
        const FloatPoint emitter = m_Emitter.GetPosition();
        Matrix3x3 m;
        // The steps act in the order they are multiplied in: the emitter goes to the origin first,
        // so that mirroring, turning and scaling happen around it, and the move to m_Position
        // comes last.
        Matrix3x3::Translation(m, -emitter.x, -emitter.y);
        Matrix3x3 step;
        if (m_FixedEmission)
        {
            m.MultiplyInPlace(Matrix3x3::Scale(step, flipX, flipY));
        }
        else
        {
            m.MultiplyInPlace(Matrix3x3::Rotation(step, m_Angle));
            if (m_ScaleMode)
            {
                m.MultiplyInPlace(Matrix3x3::Scale(step, m_ScaleX * flipX, m_ScaleY * flipY));
            }
        }
        m.MultiplyInPlace(Matrix3x3::Translation(step, m_Position.x, m_Position.y));
        renderer.PushTransform();
        renderer.MultiplyTransform(m);
    }
    m_Emitter.Render(renderer);
    if (transformed)
    {
        renderer.PopTransform();
    }
    if (tinted)
    {
        renderer.PopColor();
    }
}

void CParticleObject::Advance()
{
    m_Emitter.Update();
}

const FixedString& CParticleObject::GetResourceName() const
{
    return m_Emitter.GetDescription().m_Id;
}

void CParticleObject::SetPosition(float x, float y)
{
    m_Position = {x, y};
    if (m_FixedEmission)
    {
        m_Emitter.MoveTo(x, y);
    }
}

void CParticleObject::GetQuad(float corners[8]) const
{
    const float w = m_ScaleX * BaseWidth();
    const float h = m_ScaleY * BaseHeight();
    const float quad[8] = {-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2};
    std::copy(quad, quad + 8, corners);
}

// Only the distance between corners 0 and 2 counts, so a mirrored quad gives the same scales;
// mirroring comes from m_Flip. With a base of 20 by 100, a quad of 100 by 200 gives 100 / 50 = 2
// and 200 / 100 = 2; outside scale mode the rate becomes 4 times the base and the area 40 by 200.
void CParticleObject::SetQuad(const float corners[8])
{
    m_ScaleX = std::fabs(corners[4] - corners[0]) / BaseWidth();
    m_ScaleY = std::fabs(corners[5] - corners[1]) / BaseHeight();
    if (!m_ScaleMode)
    {
        m_Emitter.SetEmission(m_BaseEmission * m_ScaleX * m_ScaleY);
        m_Emitter.SetParticleScale(1.0f, 1.0f);
    }
    else if (m_FixedEmission)
    {
        m_Emitter.SetParticleScale(m_ScaleX, m_ScaleY);
    }
    else
    {
        // Draw's matrix carries the scale in this case, so the emitter keeps its base values.
        m_Emitter.SetEmission(m_BaseEmission);
        m_Emitter.SetParticleScale(1.0f, 1.0f);
        m_Emitter.SetEmitterSize(m_BaseWidth, m_BaseHeight);
    }
    if (m_FixedEmission || !m_ScaleMode)
    {
        m_Emitter.SetEmitterSize(m_BaseWidth * m_ScaleX, m_BaseHeight * m_ScaleY);
    }
}

void CParticleObject::ResetQuad()
{
    m_ScaleX = 1.0f;
    m_ScaleY = 1.0f;
    float quad[8];
    GetQuad(quad);
    SetQuad(quad);
}

void CParticleObject::SetAngle(float radians)
{
    m_Angle = radians;
    m_Emitter.SetEmitterRotation(m_FixedEmission ? radians : 0.0f);
}

void CParticleObject::SetControlFlags(std::uint32_t flags)
{
    if (GetState() != kRunning)
    {
        m_Emitter.PauseTimer(false);
    }
    else
    {
        // The bits are handled in turn and each test reads the timer anew: start and stop together
        // on a paused timer start it, then clear and pause it again. A start while running or a
        // stop while paused does nothing.
        if ((flags & kControlStart) != 0 && m_Emitter.IsTimerPaused())
        {
            m_Emitter.PauseTimer(false);
            PreRun();
        }
        if ((flags & kControlRestart) != 0 && !m_Emitter.IsTimerPaused())
        {
            m_Emitter.Reset();
            PreRun();
        }
        if ((flags & kControlStop) != 0 && !m_Emitter.IsTimerPaused())
        {
            m_Emitter.Reset();
            m_Emitter.PauseTimer(true);
        }
    }
    m_ControlFlags = flags;
}

void CParticleObject::RefreshResources()
{
    const NameKey texture = m_Emitter.GetDescription().m_TexId;
    if (!texture.Empty())
    {
        m_Emitter.SetTexture(texture.c_str());
    }
}

bool CParticleObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    const ParticlePart& part = declaration.TypePart<ParticlePart>();
    LoadDescription(part.description.c_str());
    m_PreRunTime = part.advTime;
    m_FixedEmission = part.fixEmit != 0;
    RefreshPlacement();
    m_ScaleMode = part.scale != 0;
    // SetQuad branches on m_ScaleMode, so the quad is applied again now that the flag is set.
    float quad[8];
    GetQuad(quad);
    SetQuad(quad);
    return CClipObject::Load(declaration, paths);
}

bool CParticleObject::WaitsForStartKey() const
{
    const KeyPoint* keys = GetKeys();
    const int count = GetKeyCount();
    for (int i = 0; keys != nullptr && i < count; ++i)
    {
        if ((keys[i].cf & kControlStart) != 0)
        {
            return true;
        }
    }
    return false;
}

void CParticleObject::Play()
{
    // Only a stopped object begins anew; from any other state the particles are kept. When a start
    // key is awaited, the pre-run is left to SetControlFlags, which makes it when the start bit
    // arrives.
    if (GetState() == kStopped)
    {
        m_Emitter.Reset();
        if (WaitsForStartKey())
        {
            // One level of waiting only: a clip restarted before its start key was reached would
            // otherwise stack a second level that the start key never lifts.
            if (!m_Emitter.IsTimerPaused())
            {
                m_Emitter.PauseTimer(true);
            }
        }
        else
        {
            m_Emitter.PauseTimer(false);
            PreRun();
        }
    }
    CClipObject::Play();
}

std::unique_ptr<CClipObject> CParticleObject::Clone() const
{
    return std::make_unique<CParticleObject>(*this);
}
} // namespace hx::misc::anim
