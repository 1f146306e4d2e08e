/*
 * Runs a particle system: births, motion, ageing and drawing of the particles in a pool whose
 * first m_LiveCount slots are the live ones. Load copies a description and fixes the live limit;
 * after that each Update takes the timer's delta, moves and retires particles in Simulate, then
 * adds new ones in Emit. MoveTo shifts the emitter and records the previous position and the
 * motion angle, which Emit uses to spread births along the path. Advance runs the same two steps
 * repeatedly for a pre-run, and Render turns the pool into clipped triangles. All emitters draw
 * from one shared random state, so the order of draws in one affects the values the others get.
 */
#include "engine/misc/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerGroup.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RenderBatch.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderStatistics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/Matrix3x3.h"
#include "engine/misc/anim/ParticleLibrary.h"

namespace hx::misc::anim
{
namespace
{
constexpr const char* kLogCategory = "particle";
constexpr std::uint32_t kTriangleList = 4;
constexpr int kStatisticsDebugLevel = 2;
// Below UINT16_MAX on purpose: Simulate saturates ages at 65535, which must still exceed the
// longest life for the particle to die.
constexpr std::uint16_t kMaxLife = 65500;
constexpr float kMinimumDrawnSize = 0.1f;
constexpr float kMinimumDrawnRotation = 0.01f;
constexpr float kTiny = 0.0001f;
constexpr float kTinySize = 0.00001f;
// Room for one particle's two triangles after clipping against a many-sided clip polygon.
constexpr std::uint32_t kVertexCapacity = 192;

// The one generator of every emitter.
std::uint32_t s_RandomState = CParticleEmitter::kRandomStart;

// Truncation towards zero into [lo, hi]; NaN gives 0. Content may hold any float, and converting
// one out of range is undefined.
long long Truncate(double value, long long lo, long long hi)
{
    if (std::isnan(value))
    {
        return std::clamp(0LL, lo, hi);
    }
    if (value <= double(lo))
    {
        return lo;
    }
    if (value >= double(hi))
    {
        return hi;
    }
    return static_cast<long long>(value);
}

// The longest life a particle of the description can get, in ms.
std::int32_t LongestLife(const ParticleDescription& d)
{
    // Both bounds are looked at because content may have the minimum above the maximum, and
    // Between then still draws from the range they span. Rounding up keeps Advance from cutting
    // its window short.
    return std::int32_t(std::max(Truncate(std::ceil(double(d.m_LifeTimeMin)), 0, kMaxLife),
                                 Truncate(std::ceil(double(d.m_LifeTimeMax)), 0, kMaxLife)));
}

// A timer's elapsed time after a pre-run on top of what it had: it stops at the largest count.
std::int32_t ClampedElapsed(std::int64_t elapsed)
{
    return std::int32_t(std::clamp<std::int64_t>(elapsed, 0, INT32_MAX));
}

std::int16_t TruncateToInt16(float value)
{
    return static_cast<std::int16_t>(Truncate(value, INT16_MIN, INT16_MAX));
}

std::uint8_t TruncateToByte(float value)
{
    return static_cast<std::uint8_t>(Truncate(value, 0, 255));
}

// Particles live life / 2 ms per half; a life of 0 or 1 ms has no half, so its rates are taken
// over one millisecond rather than divided by zero.
float HalfLifeDivisor(std::uint16_t life)
{
    return float(std::max(life / 2, 1));
}

// Linear from min at r = 0 to max at r = 1; a min above max simply runs the other way.
float Between(float min, float max, float r)
{
    return min + r * (max - min);
}

platform::gpu::CGpuTexture* DeviceTexture(const CImage* image)
{
    CTexture* texture = image != nullptr ? image->GetTexture() : nullptr;
    return texture != nullptr ? texture->GetD3DTexture() : nullptr;
}

// The application's developer level, handed down when it reads "game.xml".
int s_DebugLevel = 0;
} // namespace

void CParticleEmitter::SetDebugLevel(int level) { s_DebugLevel = level; }

int CParticleEmitter::GetDebugLevel() { return s_DebugLevel; }

// Multiplies the state modulo 2^32 and returns bits 16 to 30 scaled to 0..1, both ends included.
// From state 16807 the next state is 282475249, whose bits give 4310, so the result is about 0.13.
// A state of 0 stays 0 and every draw is then 0.
float CParticleEmitter::Random()
{
    s_RandomState *= 16807u;
    return float((s_RandomState >> 16) & 0x7fff) / 32767.0f;
}

void CParticleEmitter::SetRandomState(std::uint32_t state)
{
    s_RandomState = state;
}

std::uint32_t CParticleEmitter::GetRandomState()
{
    return s_RandomState;
}

// The emitter takes over the timer: the destructor and SetTimer release it.
CParticleEmitter::CParticleEmitter(CTimer* timer) : m_Timer(timer)
{
    m_PreviousX = m_Description.m_PosX;
    m_PreviousY = m_Description.m_PosY;
}

CParticleEmitter::CParticleEmitter(const CParticleEmitter& other)
{
    CopyConstruct(other);
}

CParticleEmitter& CParticleEmitter::operator=(const CParticleEmitter& other)
{
    // Without this test a self-assignment would release the timer and then try to clone it.
    if (this != &other)
    {
        CopyConstruct(other);
    }
    return *this;
}

CParticleEmitter::~CParticleEmitter()
{
    ReleaseOwnTimer();
}

// Gives the copy its own clone of the timer, so pausing or releasing one emitter's timer leaves
// the other's alone, while the image pointer is shared. The timer held before is released first. A
// new state member must be added here too, since both the copy constructor and the assignment rely
// on this list.
void CParticleEmitter::CopyConstruct(const CParticleEmitter& other)
{
    ReleaseOwnTimer();
    m_Pool = other.m_Pool;
    m_Description = other.m_Description;
    m_Timer = other.m_Timer != nullptr ? other.m_Timer->Clone() : nullptr;
    m_Image = other.m_Image;
    m_MotionAngle = other.m_MotionAngle;
    m_Elapsed = other.m_Elapsed;
    m_PreviousX = other.m_PreviousX;
    m_PreviousY = other.m_PreviousY;
    m_HasPreviousPosition = other.m_HasPreviousPosition;
    m_PoolFactor = other.m_PoolFactor;
    m_EmissionRemainder = other.m_EmissionRemainder;
    m_EmitterRotation = other.m_EmitterRotation;
    m_ScaleX = other.m_ScaleX;
    m_ScaleY = other.m_ScaleY;
    m_BurstPending = other.m_BurstPending;
    m_AutoSize = other.m_AutoSize;
    m_LiveCount = other.m_LiveCount;
}

void CParticleEmitter::ReleaseOwnTimer()
{
    if (m_Timer == nullptr)
    {
        return;
    }
    // A timer goes back to the clock that made it (tests run clocks of their own).
    if (m_Timer->m_Group != nullptr)
    {
        m_Timer->m_Group->System().DestroyTimer(m_Timer);
        m_Timer = nullptr;
    }
    else
    {
        ReleaseTimer(m_Timer);
    }
}

void CParticleEmitter::SetTimer(CTimer* timer)
{
    // Setting the timer already held must do nothing, or it would be released and then kept.
    if (timer == m_Timer)
    {
        return;
    }
    ReleaseOwnTimer();
    m_Timer = timer;
}

std::uint8_t CParticleEmitter::PauseTimer(bool pause)
{
    return m_Timer != nullptr ? m_Timer->Pause(pause) : 0;
}

bool CParticleEmitter::IsTimerPaused() const
{
    return m_Timer != nullptr && m_Timer->IsPaused();
}

// Replaces the description by the library's record and derives the wind vector, image and live
// limit from it. An unknown name leaves the emitter as it was. A missing texture only logs a
// warning: the load succeeds, particles are simulated, and Render draws nothing while there is no
// image.
bool CParticleEmitter::Load(const char* name)
{
    if (name == nullptr || name[0] == 0)
    {
        return false;
    }
    const ParticleDescription* found = CParticleLibrary::Instance().Find(name);
    if (found == nullptr)
    {
        CLog::Instance().Write(kLogCategory, kLogError, "cannot load particle: %s", name);
        return false;
    }
    m_Description = *found;
    // The first MoveTo after a load must not spread births from wherever the emitter stood before.
    m_HasPreviousPosition = false;
    m_Description.m_WindCos = std::cos(m_Description.m_WindDirection);
    m_Description.m_WindSin = std::sin(m_Description.m_WindDirection);
    m_Image = nullptr;
    if (!m_Description.m_TexId.Empty())
    {
        // A copy, because SetTexture writes into m_TexId and would otherwise be reading its name
        // from the very buffer it is filling.
        const NameKey texture = m_Description.m_TexId;
        if (!SetTexture(texture.c_str()))
        {
            CLog::Instance().Write(kLogCategory, kLogWarning, "texture not found: %s", texture.c_str());
        }
    }

    const std::uint32_t flags = m_Description.m_Flags;
    long long n = 0;
    m_PoolFactor = 1.0f;
    // An auto-sized pool holds what a steady emission keeps alive, plus half as much again. With
    // 40 particles per second and a life of 2000 ms the factor is 2 x 1.5 = 3 and the limit 120. A
    // system that ends before its particles do counts only its own lifetime, and a burst needs
    // just its emission, factor 1.
    if (m_AutoSize)
    {
        if ((flags & ParticleDescription::kBurst) == 0)
        {
            float life = m_Description.m_LifeTimeMax;
            if ((flags & ParticleDescription::kEndless) == 0)
            {
                life = std::min(life, m_Description.m_SystemLifeTime);
            }
            m_PoolFactor = life / 1000.0f * 1.5f;
        }
        n = Truncate(double(m_Description.m_Emission * m_PoolFactor), INT32_MIN, INT32_MAX);
        if (m_Description.m_MaxLifeParticles < n)
        {
            // The description's own maximum wins when it is smaller. A factor of -1 marks the
            // limit as fixed, which keeps SetEmission from raising it.
            m_PoolFactor = -1.0f;
            n = m_Description.m_MaxLifeParticles;
        }
    }
    else
    {
        n = m_Description.m_MaxLifeParticles;
        m_PoolFactor = -1.0f;
    }
    // A negative maximum in the description ends up as kMaxParticles, just like one that is too
    // large.
    m_Description.m_MaxLifeParticles = std::int32_t(n < 0 || n > kMaxParticles ? kMaxParticles : n);
    // A pool sized for another description would let the new limit be overrun.
    m_LiveCount =
        std::uint16_t(std::min<std::size_t>(m_LiveCount, std::size_t(m_Description.m_MaxLifeParticles)));
    // Only shrinks here; Emit grows the pool to the limit once particles are due.
    m_Pool.resize(std::min<std::size_t>(m_Pool.size(), std::size_t(m_Description.m_MaxLifeParticles)));
    return true;
}

bool CParticleEmitter::SetTexture(const char* name)
{
    CImage* image = CTextureManager::Instance().GetImage(name);
    if (image == nullptr)
    {
        return false;
    }
    m_Image = image;
    m_Description.m_TexId.Set(name);
    m_Description.m_TexId.UpdateHash();
    return true;
}

// Simulate comes first so that newborn particles are not moved by the step they were born in,
// since EmitOne already gives them their share of its age. It also advances m_Elapsed, against
// which Emit checks the system's lifetime.
void CParticleEmitter::Update()
{
    const std::int32_t dt = m_Timer != nullptr ? std::max(m_Timer->m_Delta, 0) : 0;
    Simulate(dt);
    Emit(dt);
}

// Plays total milliseconds in strides of step, plus a shorter last one where needed; a step of 0
// or less takes the whole time at once. The timer's elapsed time is moved along before each
// stride.
void CParticleEmitter::Advance(std::int32_t total, std::int32_t step)
{
    // A negative pre-run would run ages backwards; it means no pre-run.
    if (total <= 0)
    {
        return;
    }
    if (step <= 0)
    {
        step = total;
    }
    // Nothing born more than a life before the end of a pre-run is alive at its end, so a long
    // pre-run simulates only its last life and a step: the time before that ages the system and
    // what lives in it in one stride, and a pending burst goes off unseen. A declared pre-run near
    // 2^31 ms would otherwise stall the load for minutes.
    const std::int64_t window = (std::int64_t(LongestLife(m_Description)) / step + 2) * step;
    // With a longest life of 900 ms and a step of 100 the window is (9 + 2) x 100 = 1100 ms, so a
    // pre-run of 10000 ms skips 8900 and simulates the rest in strides.
    if (total > window)
    {
        const std::int32_t skipped = std::int32_t(total - window);
        total = std::int32_t(window);
        if (m_Timer != nullptr)
        {
            m_Timer->m_Elapsed = ClampedElapsed(std::int64_t(m_Timer->m_Elapsed) + skipped);
        }
        Simulate(skipped);
        if ((m_Description.m_Flags & ParticleDescription::kBurst) != 0)
        {
            m_BurstPending = false;
        }
        // Time passed over must not come back as a backlog of births in the first stride.
        m_EmissionRemainder = 0.0f;
    }
    const std::int64_t start = m_Timer != nullptr ? m_Timer->m_Elapsed : 0;
    std::int32_t done = 0;
    for (std::int32_t d = step; d < total; d += step)
    {
        if (m_Timer != nullptr)
        {
            m_Timer->m_Elapsed = ClampedElapsed(start + d);
        }
        Simulate(step);
        Emit(step);
        done = d;
    }
    if (m_Timer != nullptr)
    {
        m_Timer->m_Elapsed = ClampedElapsed(start + total);
    }
    // The remainder: a total of 250 with a step of 100 runs 100 and 100 in the loop and 50 here.
    // When total does not exceed step the loop is not entered and this is the only stride.
    Simulate(total - done);
    Emit(total - done);
}

// Particles are dropped by zeroing the count alone; the old slots stay in the pool until EmitOne
// overwrites them. The limit, position and description are kept.
void CParticleEmitter::Reset()
{
    if (m_Timer != nullptr)
    {
        m_Timer->m_Elapsed = 0;
    }
    m_Elapsed = 0;
    m_BurstPending = true;
    m_LiveCount = 0;
}

// A burst is judged by its live particles alone, whatever its lifetime or endless flag says. An
// endless system never finishes, and a timed one must both outlive its lifetime and lose its last
// particle.
bool CParticleEmitter::IsFinished() const
{
    const std::uint32_t flags = m_Description.m_Flags;
    if ((flags & ParticleDescription::kBurst) != 0)
    {
        return m_LiveCount == 0;
    }
    if ((flags & ParticleDescription::kEndless) != 0)
    {
        return false;
    }
    return float(m_Elapsed) > m_Description.m_SystemLifeTime && m_LiveCount == 0;
}

void CParticleEmitter::SetEmission(float rate)
{
    // Written as a negation so that NaN is turned into 0 as well.
    if (!(rate > 0.0f))
    {
        m_Description.m_Emission = 0.0f;
        return;
    }
    // Raises the limit of an auto-sized pool, never lowers it: with a factor of 3, a rate of 60
    // asks for 180 slots. Emit enlarges the pool itself at the next births.
    if (m_PoolFactor > 0.0f)
    {
        const long long wanted = Truncate(double(rate * m_PoolFactor), INT32_MIN, INT32_MAX);
        if (wanted > m_Description.m_MaxLifeParticles)
        {
            m_Description.m_MaxLifeParticles = std::int32_t(std::min<long long>(wanted, kMaxParticles));
        }
    }
    m_Description.m_Emission = rate;
}

void CParticleEmitter::SetEmitterSize(float width, float height)
{
    m_Description.m_EmitterWidth = width;
    m_Description.m_EmitterHeight = height;
}

void CParticleEmitter::SetColors(const Color16& start, const Color16& middle, const Color16& end)
{
    m_Description.m_StartColor = start;
    m_Description.m_MidColor = middle;
    m_Description.m_EndColor = end;
}

void CParticleEmitter::SetAdditive(bool additive)
{
    if (additive)
    {
        m_Description.m_Flags |= ParticleDescription::kAdditive;
    }
    else
    {
        m_Description.m_Flags &= ~ParticleDescription::kAdditive;
    }
}

// Must run before the Emit of the same step for births to lie on the path just travelled. Live
// particles keep their place in the world unless kMoveWithEmitter is set, but their anchors follow
// in either case.
void CParticleEmitter::MoveTo(float x, float y)
{
    const float dx = x - m_Description.m_PosX;
    const float dy = y - m_Description.m_PosY;
    const std::uint32_t flags = m_Description.m_Flags;
    const int ax = int(Truncate(dx, INT16_MIN, INT16_MAX));
    const int ay = int(Truncate(dy, INT16_MIN, INT16_MAX));
    const bool carry = (flags & ParticleDescription::kMoveWithEmitter) != 0;
    for (std::uint16_t i = 0; i < m_LiveCount; ++i)
    {
        Particle& p = m_Pool[i];
        // Saturates at the 16-bit limits; wrapping would throw the centre of acceleration to the
        // opposite side of the world.
        p.anchorX = std::int16_t(std::clamp(p.anchorX + ax, INT16_MIN + 0, INT16_MAX + 0));
        p.anchorY = std::int16_t(std::clamp(p.anchorY + ay, INT16_MIN + 0, INT16_MAX + 0));
        if (carry)
        {
            p.x += dx;
            p.y += dy;
        }
    }
    if ((flags & ParticleDescription::kTrail) != 0 && (std::fabs(dx) > kTiny || std::fabs(dy) > kTiny))
    {
        const float length = std::sqrt(dx * dx + dy * dy);
        const float ux = dx / length;
        // Rounding may push the quotient slightly past 1, for which acos returns NaN.
        const float uy = std::clamp(dy / length, -1.0f, 1.0f);
        m_MotionAngle = std::acos(uy);
        // acos covers only half a turn, so the sign comes from the horizontal part. Moving down
        // gives 0, moving right -pi/2, moving left pi/2. EmitOne adds this to a direction where 0
        // is up, so with m_Direction 0 the particles fly off opposite to the motion.
        if (ux > 0.0f)
        {
            m_MotionAngle = -m_MotionAngle;
        }
    }
    else
    {
        m_MotionAngle = 0.0f;
    }
    // The first move counts as a placement: previous and current position are made equal, so
    // nothing is spread between them. Later moves save the old position, which has to happen
    // before it is overwritten below.
    if (m_HasPreviousPosition)
    {
        m_PreviousX = m_Description.m_PosX;
        m_PreviousY = m_Description.m_PosY;
    }
    else
    {
        m_PreviousX = x;
        m_PreviousY = y;
        m_HasPreviousPosition = true;
    }
    m_Description.m_PosX = x;
    m_Description.m_PosY = y;
}

// Ages, accelerates and moves every live particle by one step of dt milliseconds. Velocities are
// changed before positions, so an acceleration already affects the movement of the same step.
void CParticleEmitter::Simulate(std::int32_t dt)
{
    dt = std::max(dt, 0);
    const float s = float(dt) / 1000.0f;
    const ParticleDescription& d = m_Description;
    const std::uint32_t flags = d.m_Flags;
    std::uint16_t i = 0;
    while (i < m_LiveCount)
    {
        Particle& p = m_Pool[i];
        // Saturating: after a long stall the particle dies instead of wrapping back to youth.
        p.age = std::uint16_t(std::min<std::int64_t>(std::int64_t(p.age) + dt, UINT16_MAX));
        if (p.age > p.life)
        {
            // The last live particle fills the gap and i stays put, so that the moved one gets its
            // own update. Removal is therefore cheap but does not preserve the order of the pool.
            p = m_Pool[m_LiveCount - 1];
            --m_LiveCount;
            continue;
        }
        // The halves split at life / 2 in whole milliseconds, as in HalfLifeDivisor and Render;
        // with a life of 1000, age 499 still uses the first rates and age 500 the second.
        if (p.age < p.life / 2)
        {
            p.size += p.sizeRate1 * float(dt);
            p.rotation += p.rotationRate1 * float(dt);
        }
        else
        {
            p.size += p.sizeRate2 * float(dt);
            p.rotation += p.rotationRate2 * float(dt);
        }
        float lx = 0.0f;
        float ly = 0.0f;
        if ((flags & ParticleDescription::kAccelerateAroundEmitter) != 0)
        {
            lx = p.x - d.m_PosX;
            ly = p.y - d.m_PosY;
        }
        else
        {
            lx = p.x - float(p.anchorX);
            ly = p.y - float(p.anchorY);
        }
        // Almost at the centre there is no usable direction, and dividing by a length of 0 would
        // give NaN.
        if (std::fabs(lx) > kTiny || std::fabs(ly) > kTiny)
        {
            const float length = std::sqrt(lx * lx + ly * ly);
            lx /= length;
            ly /= length;
        }
        // Radial acceleration acts along the unit vector from the centre, tangential along the
        // same vector turned by a quarter. For a particle directly to the right of the centre,
        // radial 10 and tangential 5 give (10, 5); a negative radial value pulls inwards.
        float ax = p.radial * lx - p.tangential * ly;
        float ay = p.radial * ly + p.tangential * lx;
        if ((flags & ParticleDescription::kWind) != 0)
        {
            float w = p.wind;
            if ((flags & ParticleDescription::kWindBySize) != 0)
            {
                // A size of zero or below gets no wind, which also keeps the division from blowing
                // up; gravity below follows the same rule.
                if (p.size > kTinySize)
                {
                    w = (flags & ParticleDescription::kWindDividedBySize) != 0 ? p.wind / p.size
                                                                               : p.wind * p.size;
                }
                else
                {
                    w = 0.0f;
                }
            }
            ax += d.m_WindCos * w;
            ay += d.m_WindSin * w;
        }
        p.vx += ax * s;
        p.vy += ay * s;
        float g = p.gravity;
        if ((flags & ParticleDescription::kGravityBySize) != 0)
        {
            if (p.size > kTinySize)
            {
                g = (flags & ParticleDescription::kGravityDividedBySize) != 0 ? p.gravity / p.size
                                                                              : p.gravity * p.size;
            }
            else
            {
                g = 0.0f;
            }
        }
        p.vy += g * s;
        p.x += p.vx * s;
        p.y += p.vy * s;
        ++i;
    }
    m_Elapsed += std::uint32_t(dt);
    if (m_LiveCount == 0)
    {
        m_Pool.clear();
    }
}

// Works out how many particles are due in the step and creates them with staggered ages. A burst
// releases its whole emission once, until Reset arms it again; the other kinds emit at a steady
// rate while endless or within the system's lifetime.
void CParticleEmitter::Emit(std::int32_t dt)
{
    dt = std::max(dt, 0);
    const ParticleDescription& d = m_Description;
    const std::uint32_t flags = d.m_Flags;
    if ((flags & ParticleDescription::kTrail) == 0)
    {
        m_MotionAngle = 0.0f;
    }
    long long n = 0;
    if ((flags & ParticleDescription::kBurst) != 0)
    {
        if (m_BurstPending)
        {
            m_BurstPending = false;
            n = Truncate(d.m_Emission, 0, INT32_MAX);
        }
    }
    else if ((flags & ParticleDescription::kEndless) != 0 || float(m_Elapsed) < d.m_SystemLifeTime)
    {
        // Holds the milliseconds not yet paid out as particles, so low rates are not lost to
        // rounding. At 40 per second the interval is 25 ms: a first step of 16 ms emits none, a
        // second brings 32, emits one and leaves 7.
        m_EmissionRemainder += float(dt);
        if (d.m_Emission > 0.0f && (flags & ParticleDescription::kNoContinuousEmission) == 0)
        {
            const float interval = 1000.0f / d.m_Emission;
            n = Truncate(m_EmissionRemainder / interval, 0, INT32_MAX);
            m_EmissionRemainder -= float(n) * interval;
        }
        else
        {
            // While emission is off no time is saved up, so switching it on again does not release
            // a backlog.
            m_EmissionRemainder = 0.0f;
        }
    }
    if (n <= 0)
    {
        return;
    }
    const std::size_t limit = std::size_t(std::clamp(d.m_MaxLifeParticles, 0, kMaxParticles));
    if (m_Pool.size() < limit)
    {
        m_Pool.resize(limit);
    }
    for (long long i = 0; i < n; ++i)
    {
        // Spreads the births over the step, youngest first: 4 particles in 20 ms get the ages 0,
        // 5, 10 and 15, and EmitOne sets the older ones further back on the emitter's path.
        const float f = float(i) / float(n);
        const float t = f * float(dt);
        // Birth times grow with i, so once one is older than any life, all later ones are too.
        if (t > d.m_LifeTimeMax)
        {
            break;
        }
        // Particles beyond the limit are dropped, not postponed, as their time has already been
        // taken from the remainder.
        if (m_LiveCount >= limit || m_LiveCount >= m_Pool.size())
        {
            break;
        }
        EmitOne(f, t);
    }
}

// Draws a point of the emitter's shape relative to its centre, before any rotation. The number of
// random draws depends on the shape, and types other than 0 and 1 make none and stay at the
// centre.
void CParticleEmitter::ShapeOffset(float& sx, float& sy) const
{
    const ParticleDescription& d = m_Description;
    const float w = d.m_EmitterWidth;
    const float h = d.m_EmitterHeight;
    const bool outline = (d.m_Flags & ParticleDescription::kEmitOnOutline) != 0;
    sx = 0.0f;
    sy = 0.0f;
    if (d.m_EmitterType == 0 && outline)
    {
        // One draw walks the perimeter, so longer sides get proportionally more particles. With w
        // = 4 and h = 2 it ranges over 0..12: below 4 is the top, below 6 the right side, below 10
        // the bottom, below 12 the left side. A value of 5 gives (2, 0) and 7 gives (-1, 1);
        // exactly 12 is the corner (-2, -1).
        const float p = Random() * (2.0f * w + 2.0f * h);
        if (p < w)
        {
            sx = w / 2.0f - p;
            sy = -h / 2.0f;
        }
        else if (p < w + h)
        {
            sx = w / 2.0f;
            sy = -h / 2.0f + (w + h - p);
        }
        else if (p < 2.0f * w + h)
        {
            sx = w / 2.0f - (2.0f * w + h - p);
            sy = h / 2.0f;
        }
        else if (p < 2.0f * w + 2.0f * h)
        {
            sx = -w / 2.0f;
            sy = h / 2.0f - (2.0f * w + 2.0f * h - p);
        }
        else
        {
            sx = -w / 2.0f;
            sy = -h / 2.0f;
        }
    }
    else if (d.m_EmitterType == 0)
    {
        sy = Random() * h - h / 2.0f;
        sx = Random() * w - w / 2.0f;
    }
    else if (d.m_EmitterType == 1 && outline)
    {
        const float a = Random() * 6.29f;
        sx = std::cos(a) * w / 2.0f;
        sy = std::sin(a) * h / 2.0f;
    }
    else if (d.m_EmitterType == 1)
    {
        // Takes points of the bounding rectangle until one lies inside the ellipse. A width or
        // height of 0 makes the quotient NaN, the test then fails each time, and the fallback
        // below gives a finite point.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            sy = Random() * h - h / 2.0f;
            sx = Random() * w - w / 2.0f;
            const float ny = sy / (h / 2.0f);
            const float nx = sx / (w / 2.0f);
            if (ny * ny + nx * nx <= 1.0f)
            {
                return;
            }
        }
        // After three misses the angle selects a column and the second draw a height within the
        // ellipse there, so the cost is bounded and the point still lies inside.
        const float a = Random() * 3.145f;
        sx = std::cos(a) * w / 2.0f;
        const float y0 = std::fabs(std::sin(a) * h / 2.0f);
        sy = y0 - Random() * 2.0f * y0;
    }
}

// Fills the next free slot, so the caller must have checked that the pool has one. f is the
// birth's place within the step, 0 for now and towards 1 for the step's start; t is the matching
// age in ms.
void CParticleEmitter::EmitOne(float f, float t)
{
    const ParticleDescription& d = m_Description;
    const std::uint32_t flags = d.m_Flags;
    Particle& p = m_Pool[m_LiveCount];
    ++m_LiveCount;
    p = Particle{};
    p.age = std::uint16_t(Truncate(t, 0, UINT16_MAX));

    float sx = 0.0f;
    float sy = 0.0f;
    ShapeOffset(sx, sy);
    const float distance = std::sqrt(sx * sx + sy * sy);
    if (std::fabs(sx) > kTiny || std::fabs(sy) > kTiny)
    {
        sx /= distance;
        sy /= distance;
    }
    // The formulas below turn the offset by -theta, so motion angle and emitter rotation swing the
    // shape the same way as they swing the launch direction.
    const float theta = d.m_EmitterAngle - m_MotionAngle - m_EmitterRotation;
    const float ct = std::cos(theta);
    const float st = std::sin(theta);
    const float ox = (ct * sx + st * sy) * distance;
    const float oy = (ct * sy - st * sx) * distance;
    if (m_HasPreviousPosition)
    {
        // At f = 0 the birth is at the current position, and with growing f it moves back towards
        // the previous one. This closes the gaps a fast emitter would leave.
        p.x = d.m_PosX + (m_PreviousX - d.m_PosX) * f + ox;
        p.y = d.m_PosY + (m_PreviousY - d.m_PosY) * f + oy;
    }
    else
    {
        p.x = d.m_PosX + ox;
        p.y = d.m_PosY + oy;
    }
    // The anchor is the birth point including the shape's offset, cut to whole units: 10.6 becomes
    // 10.
    p.anchorX = TruncateToInt16(p.x);
    p.anchorY = TruncateToInt16(p.y);

    // The order of the draws from here on is part of the behaviour: adding, dropping or swapping
    // one changes all values drawn later, in other emitters too.
    p.radial = Between(d.m_RadialAccMin, d.m_RadialAccMax, Random());
    p.gravity = Between(d.m_GravityMin, d.m_GravityMax, Random());
    p.wind = (flags & ParticleDescription::kWind) != 0 ? Between(d.m_WindMin, d.m_WindMax, Random()) : 0.0f;
    p.tangential = Between(d.m_TangentialAccMin, d.m_TangentialAccMax, Random());

    const float r1 = Random();
    // The spread is centred on the direction: direction 0 and spread 1 give angles from -0.5 to
    // 0.5 around straight up.
    const float e = d.m_Direction + m_MotionAngle + m_EmitterRotation - d.m_Spread / 2.0f + r1 * d.m_Spread;
    const float speed = Between(d.m_StartSpeedMin, d.m_StartSpeedMax, Random());
    p.vx = std::sin(e) * speed;
    p.vy = -std::cos(e) * speed;

    p.life = std::uint16_t(Truncate(Between(d.m_LifeTimeMin, d.m_LifeTimeMax, Random()), 0, kMaxLife));

    // Channels in the order the draws take them: A, R, G, B; the particle stores R, G, B, A.
    const Color16* colors[] = {&d.m_StartColor, &d.m_MidColor, &d.m_EndColor, &d.m_VarColor,
                               &d.m_BaseVarColor};
    auto channel = [](const Color16& c, int k) -> float
    {
        const std::int16_t values[4] = {c.r, c.g, c.b, c.a};
        return float(values[k]);
    };
    constexpr int kDrawOrder[4] = {3, 0, 1, 2};
    float base[4] = {};
    for (int k : kDrawOrder)
    {
        // One offset per channel goes into all three colours, so a particle keeps its own shade
        // for life.
        base[k] = Random() * channel(*colors[4], k);
    }
    for (int k : kDrawOrder)
    {
        const float start = channel(*colors[0], k);
        const float middle = channel(*colors[1], k);
        const float end = channel(*colors[2], k);
        const float r = Random();
        // The variation colour says how far the start may move towards the middle, 255 being the
        // whole way. Start 100, middle 200, variation 255, draw 0.5 and offset 10 give 160, while
        // the middle colour becomes 210.
        p.startColor[k] =
            TruncateToByte(start + r * (middle - start) * channel(*colors[3], k) / 255.0f + base[k]);
        p.middleColor[k] = TruncateToByte(middle + base[k]);
        p.endColor[k] = TruncateToByte(end + base[k]);
    }

    const float half = HalfLifeDivisor(p.life);
    const ParticleCurve& size = d.m_Size;
    const float sizeOffset = Random() * size.random;
    p.size = size.start + Random() * (size.middle - size.start) * size.spread + sizeOffset;
    // The first rate brings the size to middle plus offset at half life, wherever the start fell.
    // The second covers end minus middle, so the offset lasts to the end. With start 1, middle 2,
    // end 0, no randomness and a life of 1000 ms the rates are 0.002 and -0.004 per ms.
    p.sizeRate1 = (size.middle + sizeOffset - p.size) / half;
    p.sizeRate2 = (size.end - size.middle) / half;

    const ParticleCurve& spin = d.m_Spin;
    const float spinOffset = Random() * spin.random;
    p.rotation = spin.start + m_MotionAngle + m_EmitterRotation +
                 Random() * (spin.middle - spin.start) * spin.spread + spinOffset;
    // Motion angle and emitter rotation are in both the target and the start, so they tilt the
    // particle without adding to its spin.
    p.rotationRate1 = (spin.middle + spinOffset + m_MotionAngle + m_EmitterRotation - p.rotation) / half;
    p.rotationRate2 = (spin.end - spin.middle) / half;

    // About half the particles spin the other way; only the rates are mirrored, not the starting
    // angle.
    if ((flags & ParticleDescription::kRandomRotationDirection) != 0 && Random() > 0.5f)
    {
        p.rotationRate1 = -p.rotationRate1;
        p.rotationRate2 = -p.rotationRate2;
    }
}

// Draws each live particle as two triangles in pool order, tinted with the renderer's colour.
// Nothing is drawn, and no batch state touched, without an image, live particles, a device texture
// or any tint alpha.
void CParticleEmitter::Render(CRenderer& renderer)
{
    if (m_Image == nullptr || m_LiveCount == 0)
    {
        return;
    }
    const Color16 tint = *renderer.GetColor();
    if (tint.a == 0)
    {
        return;
    }
    platform::gpu::CGpuTexture* texture = DeviceTexture(m_Image);
    if (texture == nullptr)
    {
        return;
    }
    CRenderContext& context = renderer.GetContext();
    Matrix3x3 view;
    renderer.GetTransform()->Multiply(view, context.GetViewTransform());
    CRenderBatch& batch = renderer.GetBatch();
    batch.SetBlendMode(IsAdditive() ? BlendAdditive : BlendNormal);
    batch.SetTexture(0, texture);
    // The render context's shader entries are always empty: no device shader.
    batch.SetPixelShader(nullptr);

    const float imageWidth = float(m_Image->GetWidth());
    const float imageHeight = float(m_Image->GetHeight());
    const float quadWidth = imageWidth * m_ScaleX;
    const float quadHeight = imageHeight * m_ScaleY;
    const bool statistics = s_DebugLevel >= kStatisticsDebugLevel;
    const ImageInfo* info = m_Image->GetInfo();
    const bool animated = info != nullptr && info->m_FrameCount > 1;
    const float tintChannels[4] = {float(tint.r), float(tint.g), float(tint.b), float(tint.a)};

    RenderVertex vertices[kVertexCapacity];
    for (std::uint16_t i = 0; i < m_LiveCount; ++i)
    {
        const Particle& p = m_Pool[i];
        // The negated test also skips NaN sizes.
        if (!(p.size >= kMinimumDrawnSize))
        {
            continue;
        }
        if (statistics)
        {
            CRenderStatistics& stats = CRenderStatistics::Instance();
            stats.AddRasterizedPixels(m_Description.m_Id, p.size * quadWidth * p.size * quadHeight, 1);
            stats.AddFetchedTexels(m_Description.m_Id, imageWidth * imageHeight, 1);
        }
        const float halfWidth = p.size * quadWidth / 2.0f;
        const float halfHeight = p.size * quadHeight / 2.0f;
        FloatPoint corners[4] = {{p.x - halfWidth, p.y - halfHeight},
                                 {p.x + halfWidth, p.y - halfHeight},
                                 {p.x + halfWidth, p.y + halfHeight},
                                 {p.x - halfWidth, p.y + halfHeight}};
        UVRect uv = m_Image->GetFirstFrameUV();
        if (animated)
        {
            // The frame depends on the particle's own age, so each one plays the animation from
            // its birth; a negative index falls back to frame 0.
            const int frame = m_Image->GetFrameIndex(p.age);
            uv = m_Image->GetFrameUV(frame >= 0 ? unsigned(frame) : 0u);
        }
        Matrix3x3 m = view;
        // Turns the quad about the particle's centre; tiny angles use the view matrix as it is and
        // spare the extra product.
        if (std::fabs(p.rotation) > kMinimumDrawnRotation)
        {
            Matrix3x3 turn;
            Matrix3x3::RotationAbout(turn, p.rotation, p.x, p.y);
            turn.Multiply(m, view);
        }
        for (FloatPoint& c : corners)
        {
            c = m.TransformPoint(c);
        }

        const std::uint16_t half = p.life / 2;
        const std::uint8_t* from = p.startColor;
        const std::uint8_t* to = p.middleColor;
        float t = 0.0f;
        // For lives of 0 or 1 ms half is 0 and this branch cannot be taken, so it never divides by
        // zero.
        if (p.age < half)
        {
            t = float(p.age) / float(half);
        }
        else
        {
            from = p.middleColor;
            to = p.endColor;
            // An odd life can take t just past 1: life 1001 and age 1001 give 501 / 500.
            // TruncateToByte clamps any overshoot in the colour.
            t = float(p.age - half) / HalfLifeDivisor(p.life);
        }
        std::uint8_t rgba[4];
        for (int k = 0; k < 4; ++k)
        {
            const float value = float(from[k]) + (float(to[k]) - float(from[k])) * t;
            // Halfway from 0 to 200 the value is 100, and a tint of 128 makes it 50.
            rgba[k] = TruncateToByte(value * tintChannels[k] / 255.0f);
        }
        // Alpha goes into the top byte, then red, green and blue, unlike the particle's own R, G,
        // B, A order.
        const std::uint32_t packed = std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 |
                                     std::uint32_t(rgba[1]) << 8 | std::uint32_t(rgba[2]);
        auto vertex = [&](const FloatPoint& c, float u, float v)
        { return RenderVertex{c.x, c.y, 0.0f, 1.0f, packed, 0u, u, v}; };
        vertices[0] = vertex(corners[0], uv.left, uv.top);
        vertices[1] = vertex(corners[1], uv.right, uv.top);
        // Corners 0, 1, 3 form the first triangle and 3, 1, 2 the second, sharing the diagonal.
        vertices[2] = vertex(corners[3], uv.left, uv.bottom);
        vertices[3] = vertices[2];
        vertices[4] = vertices[1];
        vertices[5] = vertex(corners[2], uv.right, uv.bottom);
        std::uint32_t count = 6;
        // Clipping rewrites both the array and the count, which is why all six vertices are set
        // anew for each particle. Fewer than three left means nothing is visible.
        context.ClipPolygon(vertices, count, kVertexCapacity);
        if (count >= 3)
        {
            batch.PushPrimitives(kTriangleList, vertices, count);
        }
    }
}
} // namespace hx::misc::anim
