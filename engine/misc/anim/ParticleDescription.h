#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"

namespace hx::misc::anim
{
// A size or rotation curve of a particle's life.
struct ParticleCurve
{
    float start = 0.0f;
    float middle = 0.0f;
    float end = 0.0f;
    float spread = 0.0f; // share of (middle - start) drawn at random into the start value
    float random = 0.0f; // random offset added to start and middle
};

// One particle-system description, 384 bytes: the record of "properties/particles.bindump" and the
// same bytes in memory. Floats are 32-bit IEEE, little-endian; angles in radians, times in ms. The
// cache's records are used in place in the host's byte order, which is little-endian on every
// machine this runs on.
static_assert(std::endian::native == std::endian::little, "particle records are read in place");
struct ParticleDescription
{
    // The table's defaults; the bytes behind the keys' texts are zero, so built caches are the same
    // bytes every time.
    ParticleDescription()
    {
        std::memset(m_Id.TextBytes(), 0, NameKey::kCapacity);
        std::memset(m_TexId.TextBytes(), 0, NameKey::kCapacity);
    }

    NameKey m_Id;
    float m_PosX = 0.0f; // the emitter position
    float m_PosY = 0.0f;
    float m_Direction = 0.0f; // 0 points up (negative y); positive turns towards positive x
    float m_Spread = 0.0f;
    float m_StartSpeedMax = 0.0f;
    float m_StartSpeedMin = 0.0f;
    float m_RadialAccMax = 0.0f;
    float m_RadialAccMin = 0.0f;
    float m_TangentialAccMax = 0.0f;
    float m_TangentialAccMin = 0.0f;
    float m_GravityMax = 0.0f;
    float m_GravityMin = 0.0f;
    float m_WindMax = 0.0f;
    float m_WindMin = 0.0f;
    float m_LifeTimeMax = 0.0f;
    float m_LifeTimeMin = 0.0f;
    std::int32_t m_MaxLifeParticles = 0; // in an emitter's copy: its live limit
    float m_Emission = 0.0f;             // per second; per burst in burst mode
    float m_Unused = 0.0001f;            // never read
    float m_SystemLifeTime = 0.0f;
    std::uint32_t m_Flags = 0;
    float m_WindDirection = 0.0f;
    std::int32_t m_EmitterType = 0; // 0 rectangle, 1 ellipse, other values a point
    float m_EmitterWidth = 0.0f;
    float m_EmitterHeight = 0.0f;
    float m_EmitterAngle = 0.0f;
    ParticleCurve m_Spin;
    ParticleCurve m_Size;
    Color16 m_StartColor;
    Color16 m_MidColor;
    Color16 m_EndColor;
    Color16 m_VarColor;
    Color16 m_BaseVarColor;
    float m_WindCos = 0.0f; // 0 in files; an emitter stores the wind direction's cosine and sine
    float m_WindSin = 0.0f;
    NameKey m_TexId;

    // Flag bits of m_Flags.
    static constexpr std::uint32_t kAdditive = 0x200;
    static constexpr std::uint32_t kEndless = 0x800;
    static constexpr std::uint32_t kBurst = 0x1000;
    static constexpr std::uint32_t kTrail = 0x2000;
    static constexpr std::uint32_t kNoContinuousEmission = 0x8000;
    static constexpr std::uint32_t kRandomRotationDirection = 0x20000;
    static constexpr std::uint32_t kGravityBySize = 0x40000;
    static constexpr std::uint32_t kGravityDividedBySize = 0x80000;
    static constexpr std::uint32_t kWind = 0x100000;
    static constexpr std::uint32_t kWindBySize = 0x200000;
    static constexpr std::uint32_t kWindDividedBySize = 0x400000;
    static constexpr std::uint32_t kMoveWithEmitter = 0x800000;
    static constexpr std::uint32_t kEmitOnOutline = 0x1000000;
    static constexpr std::uint32_t kAccelerateAroundEmitter = 0x2000000;
};

static_assert(sizeof(ParticleCurve) == 20);
// The keys make the record non-standard-layout, yet every member sits at a fixed place: the layout
// is the file format, so the offsets are pinned here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ParticleDescription) == 384, "the record of the particle cache");
static_assert(offsetof(ParticleDescription, m_PosX) == 96);
static_assert(offsetof(ParticleDescription, m_Direction) == 104);
static_assert(offsetof(ParticleDescription, m_Spread) == 108);
static_assert(offsetof(ParticleDescription, m_StartSpeedMax) == 112);
static_assert(offsetof(ParticleDescription, m_RadialAccMax) == 120);
static_assert(offsetof(ParticleDescription, m_TangentialAccMax) == 128);
static_assert(offsetof(ParticleDescription, m_GravityMax) == 136);
static_assert(offsetof(ParticleDescription, m_WindMax) == 144);
static_assert(offsetof(ParticleDescription, m_LifeTimeMax) == 152);
static_assert(offsetof(ParticleDescription, m_MaxLifeParticles) == 160);
static_assert(offsetof(ParticleDescription, m_Emission) == 164);
static_assert(offsetof(ParticleDescription, m_Unused) == 168);
static_assert(offsetof(ParticleDescription, m_SystemLifeTime) == 172);
static_assert(offsetof(ParticleDescription, m_Flags) == 176);
static_assert(offsetof(ParticleDescription, m_WindDirection) == 180);
static_assert(offsetof(ParticleDescription, m_EmitterType) == 184);
static_assert(offsetof(ParticleDescription, m_EmitterWidth) == 188);
static_assert(offsetof(ParticleDescription, m_EmitterAngle) == 196);
static_assert(offsetof(ParticleDescription, m_Spin) == 200);
static_assert(offsetof(ParticleDescription, m_Size) == 220);
static_assert(offsetof(ParticleDescription, m_StartColor) == 240);
static_assert(offsetof(ParticleDescription, m_MidColor) == 248);
static_assert(offsetof(ParticleDescription, m_EndColor) == 256);
static_assert(offsetof(ParticleDescription, m_VarColor) == 264);
static_assert(offsetof(ParticleDescription, m_BaseVarColor) == 272);
static_assert(offsetof(ParticleDescription, m_WindCos) == 280);
static_assert(offsetof(ParticleDescription, m_TexId) == 288);
#pragma GCC diagnostic pop
static_assert(alignof(ParticleDescription) == 4);
} // namespace hx::misc::anim
