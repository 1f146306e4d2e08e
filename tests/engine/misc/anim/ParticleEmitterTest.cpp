/*
 * Checks the particle emitter against a separate model and against cases worked out by hand.
 * ReferenceSystem repeats birth, motion and death in plain code with its own random state; the
 * parameterised test feeds both the same moves and frame times and compares them particle by
 * particle. The other tests load a short XML description, make an emitter on the fixture's clock
 * and drive it with Step or Advance. Random draws come from one state shared by all emitters, so
 * SetUp resets it, and the number and order of draws matter as much as the formulas.
 */
#include "engine/misc/anim/ParticleEmitter.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hx::misc::anim
{
namespace
{
constexpr float kPi = 3.14159265f;

// The system as its rules read, kept apart from the engine's code: the expected values of the
// frame-by-frame comparison.
class ReferenceSystem
{
public:
    struct Body
    {
        // The rates are changes per millisecond: the first of each pair holds for the first half
        // of the life, the second for the rest.
        float rotation, rate1, rate2, size, sizeRate1, sizeRate2;
        // Accelerations per second squared; Simulate multiplies them by the step in seconds.
        float gravity, wind, radial, tangential;
        // Both in milliseconds.
        int life, age;
        int start[4], middle[4], end[4]; // R G B A
        float x, y, vx, vy;
        // The birthplace cut to whole units. It moves with the emitter and is the centre for the
        // radial and tangential pull unless flag 0x2000000 picks the emitter itself.
        int anchorX, anchorY;
    };

    ReferenceSystem(const ParticleDescription& description, std::uint32_t seed) : d(description), state(seed)
    {
        windCos = std::cos(d.m_WindDirection);
        windSin = std::sin(d.m_WindDirection);
        float life = d.m_LifeTimeMax;
        // Without flag 0x800 the system ends after its own life time, so no more than that span of
        // births needs room.
        if (!(d.m_Flags & 0x800))
            life = std::min(life, d.m_SystemLifeTime);
        // Room for one and a half lives of births. The box description gives 90 * 0.6 * 1.5 = 81,
        // below its maximum of 400; the oval would need 135 and is held to its 60.
        const int n = int(d.m_Emission * (life / 1000.0f * 1.5f));
        limit = std::min({n, d.m_MaxLifeParticles, 512});
    }

    float Draw()
    {
        // The product wraps at 32 bits on purpose. A state of 7 becomes 117649, whose bits from 16
        // up are 1, so the first draw is 1 / 32767. Draws run from 0 to 1 with both ends possible.
        state *= 16807u;
        return float((state >> 16) & 0x7fff) / 32767.0f;
    }

    // Called before Simulate and Emit of the same frame. It moves the anchors but not the
    // particles: the flag 0x800000 that carries particles along is not modelled, and neither
    // compared description sets it.
    void MoveTo(float x, float y)
    {
        const float dx = x - px;
        const float dy = y - py;
        for (Body& b : live)
        {
            // The fraction of each move is dropped, so a move of 7.5 shifts an anchor by 7.
            b.anchorX += int(dx);
            b.anchorY += int(dy);
        }
        // On the first move the old place is set to the new one, so that frame's births are not
        // spread along a way from the start position.
        prevX = hasPrev ? px : x;
        prevY = hasPrev ? py : y;
        hasPrev = true;
        px = x;
        py = y;
    }

    void Simulate(int dt)
    {
        const float s = dt / 1000.0f;
        // The index advances only for survivors. A dead particle is overwritten by the last one,
        // which has not been stepped yet and must be handled at the same index. This also fixes
        // the order of the pool, which the comparison checks index by index.
        for (std::size_t i = 0; i < live.size();)
        {
            Body& b = live[i];
            b.age += dt;
            // A particle whose age equals its life is still alive; it goes on the first step
            // beyond.
            if (b.age > b.life)
            {
                b = live.back();
                live.pop_back();
                continue;
            }
            // Decided by the age after the step and applied to the whole step, so a step that
            // crosses the middle uses the second rate throughout. An odd life of 301 has its
            // middle at 150.
            const bool first = b.age < b.life / 2;
            b.size += (first ? b.sizeRate1 : b.sizeRate2) * dt;
            b.rotation += (first ? b.rate1 : b.rate2) * dt;
            const bool aroundEmitter = (d.m_Flags & 0x2000000) != 0;
            float lx = b.x - (aroundEmitter ? px : float(b.anchorX));
            float ly = b.y - (aroundEmitter ? py : float(b.anchorY));
            // Makes a unit vector away from the centre. A particle on the centre has no direction;
            // skipping the division avoids 0 / 0 and leaves it almost without pull.
            if (std::fabs(lx) > 0.0001f || std::fabs(ly) > 0.0001f)
            {
                const float l = std::sqrt(lx * lx + ly * ly);
                lx /= l;
                ly /= l;
            }
            // The tangential part is at a right angle to the radial one: for a particle straight
            // to the right, (1, 0), the pull is (radial, tangential).
            float ax = b.radial * lx - b.tangential * ly;
            float ay = b.radial * ly + b.tangential * lx;
            if (d.m_Flags & 0x100000)
            {
                float w = b.wind;
                // With this flag the wind grows with the particle's size, and a size of nearly
                // nothing or below feels none.
                if (d.m_Flags & 0x200000)
                    w = b.size > 0.00001f ? b.wind * b.size : 0.0f;
                ax += windCos * w;
                ay += windSin * w;
            }
            // Velocity is updated before position, so the new speed already counts in this step.
            // Swapping the two would shift every place from the first frame on.
            b.vx += ax * s;
            b.vy += ay * s;
            b.vy += b.gravity * s;
            b.x += b.vx * s;
            b.y += b.vy * s;
            ++i;
        }
        // Counted before Emit runs, so the frame that brings elapsed up to the system's life time
        // no longer emits.
        elapsed += dt;
    }

    void Emit(int dt)
    {
        if (!(d.m_Flags & 0x800) && !(float(elapsed) < d.m_SystemLifeTime))
            return;
        // Time too short for a birth is carried to the next frame. At 30 per second the interval
        // is 33.3 ms: two frames of 16 give none, the third reaches 48, gives one and leaves 14.7.
        remainder += float(dt);
        const float interval = 1000.0f / d.m_Emission;
        const int n = int(remainder / interval);
        remainder -= float(n) * interval;
        for (int i = 0; i < n; ++i)
        {
            // Birth 0 happens now and later ones lie further back: of 10 births in a 20 ms frame,
            // number 3 has an age of 6 ms and stands three tenths of the way back.
            const float f = float(i) / float(n);
            const float t = f * float(dt);
            // Leaving the loop drops the rest of the frame's births for good, since their time has
            // already been taken off the remainder.
            if (t > d.m_LifeTimeMax || int(live.size()) >= limit)
                break;
            live.push_back(Born(f, t));
        }
    }

    // The order of the draws below is part of the result. Moving one, or drawing where a flag says
    // not to, changes every later value of this particle and of all that follow.
    Body Born(float f, float t)
    {
        Body b{};
        b.age = int(t);
        const float w = d.m_EmitterWidth;
        const float h = d.m_EmitterHeight;
        float sx = 0;
        float sy = 0;
        if (d.m_EmitterType == 0)
        {
            // The vertical offset is drawn first. Both offsets are centred, so a height of 12
            // gives -6 to 6.
            sy = Draw() * h - h / 2;
            sx = Draw() * w - w / 2;
        }
        else
        {
            bool inside = false;
            // Picks points in the surrounding rectangle until one falls in the ellipse, three
            // times at most. Each try takes two draws, and with the fallback a birth uses up to
            // eight for its place.
            for (int k = 0; k < 3 && !inside; ++k)
            {
                sy = Draw() * h - h / 2;
                sx = Draw() * w - w / 2;
                inside = (sy / (h / 2)) * (sy / (h / 2)) + (sx / (w / 2)) * (sx / (w / 2)) <= 1;
            }
            if (!inside)
            {
                // The fallback takes a point on the ellipse and then a height between its two
                // mirror images, so it is inside without a further test. The angle can slightly
                // pass half a turn, where the sine is negative; fabs keeps y0 from turning over.
                const float a = Draw() * 3.145f;
                sx = std::cos(a) * w / 2;
                const float y0 = std::fabs(std::sin(a) * h / 2);
                sy = y0 - Draw() * 2 * y0;
            }
        }
        const float dist = std::sqrt(sx * sx + sy * sy);
        // Splits the offset into direction and length for the turn below. An offset of nearly zero
        // is left as it is, which avoids a division by zero.
        if (std::fabs(sx) > 0.0001f || std::fabs(sy) > 0.0001f)
        {
            sx /= dist;
            sy /= dist;
        }
        const float theta = d.m_EmitterAngle;
        // Turns the offset by the emitter's angle and restores its length. At a quarter turn (0,
        // 1) becomes (1, 0).
        const float ox = (std::cos(theta) * sx + std::sin(theta) * sy) * dist;
        const float oy = (std::cos(theta) * sy - std::sin(theta) * sx) * dist;
        // Places the birth between the present position and the one before the last move, f of the
        // way back. Before the first move there is no way to spread along.
        b.x = hasPrev ? px + (prevX - px) * f + ox : px + ox;
        b.y = hasPrev ? py + (prevY - py) * f + oy : py + oy;
        b.anchorX = int(b.x);
        b.anchorY = int(b.y);
        b.radial = d.m_RadialAccMin + Draw() * (d.m_RadialAccMax - d.m_RadialAccMin);
        b.gravity = d.m_GravityMin + Draw() * (d.m_GravityMax - d.m_GravityMin);
        // Without the wind flag no draw is taken, so the draws after it move up by one.
        b.wind = (d.m_Flags & 0x100000) ? d.m_WindMin + Draw() * (d.m_WindMax - d.m_WindMin) : 0.0f;
        b.tangential = d.m_TangentialAccMin + Draw() * (d.m_TangentialAccMax - d.m_TangentialAccMin);
        const float e = d.m_Direction - d.m_Spread / 2 + Draw() * d.m_Spread;
        const float speed = d.m_StartSpeedMin + Draw() * (d.m_StartSpeedMax - d.m_StartSpeedMin);
        // Angle 0 points up, as y grows downwards: the velocity is then (0, -speed). A quarter
        // turn points to the right.
        b.vx = std::sin(e) * speed;
        b.vy = -std::cos(e) * speed;
        // The life is cut to whole milliseconds and held at 65500, which still fits in 16 bits.
        b.life = std::min(int(d.m_LifeTimeMin + Draw() * (d.m_LifeTimeMax - d.m_LifeTimeMin)), 65500);
        auto channels = [](const Color16& c) {
            return std::vector<float>{float(c.r), float(c.g), float(c.b), float(c.a)};
        };
        const auto s0 = channels(d.m_StartColor), m0 = channels(d.m_MidColor), e0 = channels(d.m_EndColor);
        const auto var = channels(d.m_VarColor), baseVar = channels(d.m_BaseVarColor);
        // Channels are stored as R, G, B, A but drawn with alpha first. All four base values are
        // drawn before the first start colour.
        const int order[4] = {3, 0, 1, 2};
        float base[4];
        for (int k : order)
            base[k] = Draw() * baseVar[k];
        // Cuts the fraction and limits only upwards. No lower limit is needed: the start colour
        // lies between the start and middle values, and the base is not negative.
        auto byte = [](float v) { return std::min(int(v), 255); };
        for (int k : order)
        {
            b.start[k] = byte(s0[k] + Draw() * (m0[k] - s0[k]) * var[k] / 255 + base[k]);
            b.middle[k] = byte(m0[k] + base[k]);
            b.end[k] = byte(e0[k] + base[k]);
        }
        // Half the life in whole milliseconds, the same point at which Simulate changes rates. It
        // is 0 for lives below 2 ms; the compared descriptions start at 100.
        const float half = float(b.life / 2);
        const float sk = Draw() * d.m_Size.random;
        // The random part sk is drawn once and added to the whole curve. The first rate leads to
        // middle + sk at half life and the second to end + sk. With sk 0, a size going 1, 2, 0.5
        // over 400 ms changes by 0.005 and then by -0.0075 per millisecond.
        b.size = d.m_Size.start + Draw() * (d.m_Size.middle - d.m_Size.start) * d.m_Size.spread + sk;
        b.sizeRate1 = (d.m_Size.middle + sk - b.size) / half;
        b.sizeRate2 = (d.m_Size.end - d.m_Size.middle) / half;
        const float rk = Draw() * d.m_Spin.random;
        b.rotation = d.m_Spin.start + Draw() * (d.m_Spin.middle - d.m_Spin.start) * d.m_Spin.spread + rk;
        b.rate1 = (d.m_Spin.middle + rk - b.rotation) / half;
        b.rate2 = (d.m_Spin.end - d.m_Spin.middle) / half;
        // The draw is taken only when the flag is set. A draw above one half reverses both rates,
        // so the particle turns the other way for its whole life.
        if ((d.m_Flags & 0x20000) && Draw() > 0.5f)
        {
            b.rate1 = -b.rate1;
            b.rate2 = -b.rate2;
        }
        return b;
    }

    ParticleDescription d;
    std::uint32_t state;
    float windCos = 0, windSin = 0;
    int limit = 0;
    std::vector<Body> live;
    // Milliseconds not yet turned into births, below one interval after each Emit that gets past
    // its first check.
    float remainder = 0;
    std::uint32_t elapsed = 0;
    // The present position and the one before the last move. The test sets the present one from
    // the description before the first frame.
    float px = 0, py = 0, prevX = 0, prevY = 0;
    bool hasPrev = false;
};

class ParticleEmitterTest : public testing::Test
{
protected:
    // The random state outlives each emitter, so without this reset the outcome would depend on
    // which tests ran before.
    void SetUp() override { CParticleEmitter::SetRandomState(CParticleEmitter::kRandomStart); }
    void TearDown() override { CParticleLibrary::Instance().Release(); }

    // An emitter on a timer of the test's own clock; Step feeds it one frame.
    CParticleEmitter MakeEmitter(const char* name)
    {
        CParticleEmitter emitter(m_Clock.CreateTimer());
        EXPECT_TRUE(emitter.Load(name)) << name;
        return emitter;
    }
    static void Step(CParticleEmitter& emitter, std::int32_t dt)
    {
        // The delta is written straight into the timer, so the fixture's clock need not run and
        // each frame has exactly the length asked for.
        emitter.GetTimer()->m_Delta = dt;
        emitter.Update();
    }

    // The clock whose timers the emitters use; as a member it outlives the emitters made in a
    // test's body.
    CTimeSystem m_Clock;
};

TEST_F(ParticleEmitterTest, TheGeneratorStartsAtSevenAndIsShared)
{
    // The raw 15-bit values before division: 7 * 16807 = 117649 and 117649 / 65536 gives 1, then
    // the next product gives 30171.
    const int expected[] = {1, 30171, 9477, 2930, 4720, 4043};
    for (int value : expected)
        EXPECT_EQ(CParticleEmitter::Random(), float(value) / 32767.0f);
    // By the reference's formula this state yields 32767 / 32767, exactly the upper bound.
    CParticleEmitter::SetRandomState(0xFFFFFFFFu);
    const float r = CParticleEmitter::Random();
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 1.0f);
}

struct FrameCase
{
    const char* name;
    const char* xml;
    // Whether the emitter is moved before each frame, which exercises the anchors and the spread
    // of births along the way.
    bool moving;
};

class ParticleReferenceTest : public ParticleEmitterTest, public testing::WithParamInterface<FrameCase>
{
};

TEST_P(ParticleReferenceTest, FramesMatchTheRulesParticleByParticle)
{
    const FrameCase& c = GetParam();
    test::LoadParticleXml(c.xml);
    const ParticleDescription* description = CParticleLibrary::Instance().Find(c.name);
    ASSERT_NE(description, nullptr);
    CParticleEmitter emitter = MakeEmitter(c.name);
    // Starts from the same value that SetUp gave the shared state. Nothing has been drawn from
    // that state yet, so both sides begin level.
    ReferenceSystem reference(*description, CParticleEmitter::kRandomStart);
    reference.px = description->m_PosX;
    reference.py = description->m_PosY;
    ASSERT_EQ(emitter.GetLiveLimit(), reference.limit);
    // The times include an empty frame and one of 100 ms. A round is 464 ms, so the box system,
    // which lives 1000 ms, stops emitting within the third round.
    const int frames[] = {16, 17, 16, 33, 0, 16, 50, 16, 16, 100, 16, 16, 16, 16, 16, 40, 16, 16, 16, 16};
    std::size_t peak = 0;
    for (int round = 0; round < 3; ++round)
        for (int dt : frames)
        {
            if (c.moving)
            {
                const FloatPoint at = emitter.GetPosition();
                // Whole-number steps, so the anchors lose no fraction here. Both sides are given
                // the same target.
                emitter.MoveTo(at.x + 3.0f, at.y - 1.0f);
                reference.MoveTo(at.x + 3.0f, at.y - 1.0f);
            }
            Step(emitter, dt);
            // Simulate comes before Emit, so particles born in a frame are not moved until the
            // next one.
            reference.Simulate(dt);
            reference.Emit(dt);
            // The counts must agree before the loop reads the emitter's array up to the
            // reference's size.
            ASSERT_EQ(emitter.GetParticleCount(), reference.live.size()) << "round " << round << " dt " << dt;
            peak = std::max(peak, reference.live.size());
            const Particle* particles = emitter.GetParticles();
            for (std::size_t i = 0; i < reference.live.size(); ++i)
            {
                const Particle& p = particles[i];
                const ReferenceSystem::Body& b = reference.live[i];
                // Ages and lives are whole numbers and must match exactly; places, sizes and
                // angles are sums of floats and get a small tolerance.
                ASSERT_EQ(p.age, b.age) << i;
                ASSERT_EQ(p.life, b.life) << i;
                ASSERT_NEAR(p.x, b.x, 1e-3f) << i;
                ASSERT_NEAR(p.y, b.y, 1e-3f) << i;
                ASSERT_NEAR(p.size, b.size, 1e-4f) << i;
                ASSERT_NEAR(p.rotation, b.rotation, 1e-4f) << i;
                ASSERT_EQ(p.anchorX, b.anchorX) << i;
                for (int k = 0; k < 4; ++k)
                {
                    ASSERT_EQ(p.startColor[k], b.start[k]) << i << " channel " << k;
                    ASSERT_EQ(p.middleColor[k], b.middle[k]) << i << " channel " << k;
                    ASSERT_EQ(p.endColor[k], b.end[k]) << i << " channel " << k;
                }
            }
        }
    EXPECT_GT(peak, 5u); // the comparison saw a crowd, births and deaths
    // Equal states mean that both sides drew the same number of times, even where a draw left no
    // trace in the compared fields.
    EXPECT_EQ(CParticleEmitter::GetRandomState(), reference.state);
}

// The box has no flags: a rectangle without wind and with a limited life. The oval's flags,
// 36833280 or 0x2320800, switch on endless emission, random turning, wind scaled by size and the
// pull around the emitter. Its emitter is an ellipse and it moves.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ParticleReferenceTest,
    testing::Values(
        FrameCase{"box", R"(<particle id="box" pos="100 80" direction="0.3" spread="1.2" start_speed_min="20"
            start_speed_max="60" rad_acc_min="-5" rad_acc_max="15" tang_acc_min="2" tang_acc_max="9" grav_min="10"
            grav_max="30" life_time_min="150" life_time_max="600" max_life_particles="400" emission="90"
            system_life_time="1000" emiter_type="0" emiter_size="30 12" emiter_angle="0.4" spin="0.1 1.5 3 0.5 0.2"
            size="0.5 1.5 0.2 0.8 0.3" start_color="-16744320" mid_color="2147516416" end_color="16777215"
            var_color="-8355712" base_var_color="336860180"/>)",
                  false},
        FrameCase{"oval", R"(<particle id="oval" pos="-40 25" direction="-2" spread="6.28" start_speed_min="5"
            start_speed_max="15" rad_acc_min="8" rad_acc_max="8" tang_acc_min="-20" tang_acc_max="20"
            wind_min="3" wind_max="12" wind_direction="0.7" life_time_min="100" life_time_max="450"
            max_life_particles="60" emission="200" flags="36833280" emiter_type="1" emiter_size="50 20"
            spin="0 2 -1 1 0.5" size="1 2 0.5 1 0.25" start_color="-1" mid_color="-65536" end_color="255"
            var_color="-16777216" base_var_color="0"/>)",
                  true}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleEmitterTest, ThirtyPerSecondIsKeptOverSixteenMillisecondFrames)
{
    test::LoadParticleXml(R"(<particle id="steady" life_time_min="5000" life_time_max="5000" emission="30"
        max_life_particles="500" flags="2048" start_speed_max="0"/>)");
    CParticleEmitter emitter = MakeEmitter("steady");
    int elapsed = 0;
    int previous = 0;
    int quiet = 0;
    // Takes 63 frames. No particle dies in this time, as each lives 5000 ms, so a change in the
    // count is the number of births.
    while (elapsed + 16 <= 1008)
    {
        Step(emitter, 16);
        elapsed += 16;
        const int births = emitter.GetParticleCount() - previous;
        ASSERT_LE(births, 1) << elapsed;
        quiet = births == 0 ? quiet + 1 : 0;
        // An interval of 33.3 ms spans a little over two frames, so a birth comes every second or
        // third frame.
        ASSERT_LE(quiet, 2) << "more than two frames without a birth at " << elapsed;
        previous = emitter.GetParticleCount();
    }
    EXPECT_EQ(elapsed, 1008);
    EXPECT_EQ(emitter.GetParticleCount(), 30); // 1008 ms at 30 per second: none lost, none doubled
}

TEST_F(ParticleEmitterTest, PoolSizingFollowsLifeRateAndBounds)
{
    // The factor is the number of pool places per unit of emission. A negative one marks a pool
    // whose size is fixed by the declared maximum instead.
    const struct
    {
        const char* xml;
        float factor;
        int limit;
    } cases[] = {
        {R"(<particle id="p" life_time_max="2000" system_life_time="1000" emission="100" max_life_particles="1000"/>)",
         1.5f, 150},
        {R"(<particle id="p" life_time_max="2000" system_life_time="1000" emission="100" max_life_particles="1000"
            flags="2048"/>)",
         3.0f, 300},
        {R"(<particle id="p" life_time_max="2000" emission="40" max_life_particles="100" flags="4096"/>)",
         1.0f, 40},
        {R"(<particle id="p" life_time_max="2000" system_life_time="1000" emission="100" max_life_particles="90"/>)",
         -1.0f, 90},
        {R"(<particle id="p" life_time_max="9000" emission="900" max_life_particles="100000" flags="2048"/>)",
         13.5f, 512},
        {R"(<particle id="p" life_time_max="9000" emission="900" max_life_particles="-5" flags="2048"/>)",
         -1.0f, 512},
    };
    // The first case has min(2000, 1000) ms * 1.5 = 1.5 and so 150 places; flag 2048 lifts the
    // system's limit and doubles both. A burst, flag 4096, needs just its emission of 40. The
    // fourth would need 150 but may have only 90, so it is fixed. The last two end at the cap of
    // 512.
    for (const auto& c : cases)
    {
        test::LoadParticleXml(c.xml);
        CParticleEmitter emitter = MakeEmitter("p");
        EXPECT_FLOAT_EQ(emitter.GetPoolFactor(), c.factor) << c.xml;
        EXPECT_EQ(emitter.GetLiveLimit(), c.limit) << c.xml;
    }
}

TEST_F(ParticleEmitterTest, SetEmissionRaisesTheLimitOnlyWhenThePoolMayGrow)
{
    test::LoadParticleXml(R"(<particle id="grow" life_time_max="1000" emission="10" max_life_particles="500"
        flags="2048"/><particle id="fixed" life_time_max="1000" emission="100" max_life_particles="20" flags="2048"/>)");
    CParticleEmitter grow = MakeEmitter("grow");
    // One second of life gives a factor of 1.5, so 10 per second needs 15 places and 40 needs 60.
    EXPECT_EQ(grow.GetLiveLimit(), 15);
    grow.SetEmission(40);
    EXPECT_EQ(grow.GetLiveLimit(), 60);
    grow.SetEmission(4);
    EXPECT_EQ(grow.GetLiveLimit(), 60); // never down
    grow.SetEmission(4000);
    EXPECT_EQ(grow.GetLiveLimit(), 512);
    // A negative emission is stored as 0.
    grow.SetEmission(-3);
    EXPECT_EQ(grow.GetDescription().m_Emission, 0.0f);

    CParticleEmitter fixed = MakeEmitter("fixed");
    // This one would need 150 places but is declared with 20, so its size is fixed. The emission
    // still changes, only the limit does not.
    EXPECT_EQ(fixed.GetLiveLimit(), 20);
    fixed.SetEmission(1000);
    EXPECT_EQ(fixed.GetLiveLimit(), 20);
    EXPECT_EQ(fixed.GetDescription().m_Emission, 1000.0f);
}

TEST_F(ParticleEmitterTest, ABurstComesOncePerTriggerAndFinishesWithItsLastParticle)
{
    test::LoadParticleXml(R"(<particle id="pop" life_time_min="100" life_time_max="300" emission="12"
        max_life_particles="50" flags="4096" start_speed_max="50"/>)");
    CParticleEmitter emitter = MakeEmitter("pop");
    // Before its first frame the burst has no particles and counts as finished; the pending burst
    // still goes off in the next step.
    EXPECT_TRUE(emitter.IsFinished());
    Step(emitter, 16);
    EXPECT_EQ(emitter.GetParticleCount(), 12);
    EXPECT_FALSE(emitter.IsFinished());
    Step(emitter, 16);
    EXPECT_EQ(emitter.GetParticleCount(), 12);
    // 320 ms, longer than the longest life of 300, so the whole burst has died.
    for (int i = 0; i < 20; ++i)
        Step(emitter, 16);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_TRUE(emitter.IsFinished());
    // A finished burst gives its pool back, and the next trigger must therefore build it again.
    EXPECT_EQ(emitter.GetPoolSize(), 0u);
    emitter.TriggerBurst();
    Step(emitter, 16);
    EXPECT_EQ(emitter.GetParticleCount(), 12);
    // Unlike TriggerBurst, this removes the live particles at once; the burst goes off again in
    // the next step.
    emitter.Reset();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    Step(emitter, 16);
    EXPECT_EQ(emitter.GetParticleCount(), 12);
}

TEST_F(ParticleEmitterTest, ASystemOfLimitedLifeStopsEmittingAndFinishes)
{
    test::LoadParticleXml(R"(<particle id="short" life_time_min="50" life_time_max="50" emission="100"
        system_life_time="200" max_life_particles="100"/>)");
    CParticleEmitter emitter = MakeEmitter("short");
    // Exactly the system's 200 ms. Particles of the last frames are younger than their 50 ms, so
    // the system has stopped emitting but is not finished.
    for (int i = 0; i < 10; ++i)
        Step(emitter, 20);
    EXPECT_GT(emitter.GetParticleCount(), 0);
    EXPECT_FALSE(emitter.IsFinished());
    for (int i = 0; i < 10; ++i)
        Step(emitter, 20);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_TRUE(emitter.IsFinished());
}

TEST_F(ParticleEmitterTest, TheTrailTurnsEmissionAgainstTheMove)
{
    // Flags 10240 are 2048 for endless emission plus 8192 for the trail. Equal speeds and no
    // spread make the velocity exact.
    test::LoadParticleXml(R"(<particle id="trail" life_time_min="1000" life_time_max="1000" emission="100"
        max_life_particles="100" flags="10240" start_speed_min="50" start_speed_max="50" spread="0"/>)");
    CParticleEmitter emitter = MakeEmitter("trail");
    // The first move only sets the starting place; an angle needs a second one.
    emitter.MoveTo(0, 0);
    emitter.MoveTo(10, 0);
    EXPECT_NEAR(emitter.GetMotionAngle(), -kPi / 2, 1e-5f);
    Step(emitter, 20);
    ASSERT_GT(emitter.GetParticleCount(), 0);
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_NEAR(p.vx, -50.0f, 1e-3f); // direction 0 (up), turned by the rightward move: to the left
    EXPECT_NEAR(p.vy, 0.0f, 1e-3f);
    const struct
    {
        float dx, dy, angle;
    } moves[] = {{0, 5, 0}, {-5, 0, kPi / 2}, {0, -5, kPi}, {0, 0, 0}};
    // Moving down leaves the direction up, moving left turns it right and moving up turns it down.
    // Without a move the angle falls back to 0 instead of keeping the last one.
    for (const auto& m : moves)
    {
        const FloatPoint at = emitter.GetPosition();
        emitter.MoveTo(at.x + m.dx, at.y + m.dy);
        EXPECT_NEAR(emitter.GetMotionAngle(), m.angle, 1e-5f) << m.dx << "," << m.dy;
    }
}

TEST_F(ParticleEmitterTest, AFarMoveSpreadsTheFramesBirthsAlongTheWay)
{
    test::LoadParticleXml(R"(<particle id="line" life_time_min="1000" life_time_max="1000" emission="500"
        max_life_particles="500" flags="2048"/>)");
    CParticleEmitter emitter = MakeEmitter("line");
    emitter.MoveTo(0, 0); // the first move leaves no trail
    // The interval is 2 ms, so a frame of 20 ms brings ten births.
    Step(emitter, 20);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(emitter.GetParticles()[i].x, 0.0f);
    emitter.MoveTo(100, 50);
    Step(emitter, 20);
    ASSERT_EQ(emitter.GetParticleCount(), 20);
    // Birth i of n happened i/n of the frame ago, so it stands that far back towards the old place.
    for (int i = 0; i < 10; ++i)
    {
        // None of the first ten has died, so the new births follow them in the pool in their order
        // of birth.
        const Particle& p = emitter.GetParticles()[10 + i];
        EXPECT_NEAR(p.x, 100.0f - 10.0f * float(i), 1e-3f) << i;
        EXPECT_NEAR(p.y, 50.0f - 5.0f * float(i), 1e-3f) << i;
        // The age is cut to whole milliseconds, and float rounding just below a whole number may
        // take one off.
        EXPECT_NEAR(p.age, 2 * i, 1) << i;
    }
    // Older particles' anchors moved along; the particles themselves stayed.
    EXPECT_EQ(emitter.GetParticles()[0].anchorX, 100);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].x, 0.0f);
}

TEST_F(ParticleEmitterTest, ParticlesFollowTheEmitterWithTheirFlag)
{
    // Flags 8390656 are 2048 for endless emission plus 0x800000, which carries living particles
    // along.
    test::LoadParticleXml(R"(<particle id="carry" life_time_min="1000" life_time_max="1000" emission="100"
        max_life_particles="100" flags="8390656"/>)");
    CParticleEmitter emitter = MakeEmitter("carry");
    Step(emitter, 50);
    ASSERT_EQ(emitter.GetParticleCount(), 5);
    emitter.MoveTo(7.5f, -2.5f);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(emitter.GetParticles()[i].x, 7.5f);
        EXPECT_FLOAT_EQ(emitter.GetParticles()[i].y, -2.5f);
        // Particles move by the full fraction while anchors take only the whole part, cut towards
        // zero: 7 and -2.
        EXPECT_EQ(emitter.GetParticles()[i].anchorX, 7);
        EXPECT_EQ(emitter.GetParticles()[i].anchorY, -2);
    }
}

TEST_F(ParticleEmitterTest, TheLiveCountNeverPassesFiveHundredTwelve)
{
    // An emission of 1e9 over a life of 60 s asks for 9e10 places, far beyond a 32-bit int, and
    // the limit must still come out as 512.
    test::LoadParticleXml(R"(<particle id="flood" life_time_min="60000" life_time_max="60000" emission="1e9"
        max_life_particles="2000000000" flags="2048"/>)");
    CParticleEmitter emitter = MakeEmitter("flood");
    EXPECT_EQ(emitter.GetLiveLimit(), 512);
    for (int i = 0; i < 5; ++i)
    {
        Step(emitter, 1000);
        EXPECT_EQ(emitter.GetParticleCount(), 512);
    }
    emitter.SetEmission(1e12f);
    Step(emitter, 1000);
    EXPECT_EQ(emitter.GetParticleCount(), 512);
}

TEST_F(ParticleEmitterTest, ShortLivesDivideByNothing)
{
    // Without life_time_* every particle lives 0 ms; a life of 1 ms has no half either.
    test::LoadParticleXml(R"(<particle id="flash" emission="10" max_life_particles="50" flags="4096"
        size="1 2 3 0 0" spin="1 2 3 0 0"/><particle id="blink" emission="10" max_life_particles="50"
        flags="4096" life_time_min="1" life_time_max="1" size="1 2 3 0 0"/>)");
    for (const char* name : {"flash", "blink"})
    {
        CParticleEmitter emitter = MakeEmitter(name);
        // The burst is emitted after the step's ageing, so even particles with a life of 0 are
        // there to be looked at.
        Step(emitter, 1);
        ASSERT_GT(emitter.GetParticleCount(), 0) << name;
        for (int i = 0; i < emitter.GetParticleCount(); ++i)
        {
            const Particle& p = emitter.GetParticles()[i];
            // The rates are divided by half the life, which is 0 here in whole milliseconds; an
            // unguarded division would give infinity or NaN.
            EXPECT_TRUE(std::isfinite(p.sizeRate1) && std::isfinite(p.sizeRate2)) << name;
            EXPECT_TRUE(std::isfinite(p.rotationRate1) && std::isfinite(p.rotationRate2)) << name;
            EXPECT_TRUE(std::isfinite(p.size)) << name;
        }
    }
}

TEST_F(ParticleEmitterTest, AdvanceRunsAheadInStepsAndIgnoresNegativeTimes)
{
    test::LoadParticleXml(R"(<particle id="warm" life_time_min="100" life_time_max="400" emission="60"
        max_life_particles="100" flags="2048" start_speed_max="30" spread="3"/>)");
    CParticleEmitter ahead = MakeEmitter("warm");
    ahead.GetTimer()->m_Elapsed = 1000;
    // Saved before the run so that the second emitter can draw the very same sequence.
    const std::uint32_t seed = CParticleEmitter::GetRandomState();
    // 210 ms in steps of 20 makes ten full steps and one of 10, the same frames that are fed by
    // hand below.
    ahead.Advance(210, 20);
    EXPECT_EQ(ahead.GetTimer()->m_Elapsed, 1210);
    EXPECT_EQ(ahead.GetElapsed(), 210u);
    const std::uint32_t after = CParticleEmitter::GetRandomState();

    CParticleEmitter::SetRandomState(seed);
    CParticleEmitter stepped = MakeEmitter("warm");
    for (int i = 0; i < 10; ++i)
        Step(stepped, 20);
    Step(stepped, 10);
    // Shows that both ways took the same number of draws.
    EXPECT_EQ(CParticleEmitter::GetRandomState(), after);
    ASSERT_EQ(stepped.GetParticleCount(), ahead.GetParticleCount());
    for (int i = 0; i < ahead.GetParticleCount(); ++i)
    {
        EXPECT_FLOAT_EQ(stepped.GetParticles()[i].x, ahead.GetParticles()[i].x);
        EXPECT_EQ(stepped.GetParticles()[i].age, ahead.GetParticles()[i].age);
    }

    CParticleEmitter idle = MakeEmitter("warm");
    for (std::int32_t total : {0, -20, -2147483647})
    {
        idle.Advance(total, 20);
        EXPECT_EQ(idle.GetParticleCount(), 0);
        EXPECT_EQ(idle.GetElapsed(), 0u);
        EXPECT_EQ(idle.GetTimer()->m_Elapsed, 0);
    }
}

// Nothing born more than a life before the end of a pre-run lives at its end. A system that draws
// nothing at random shows it exactly: a long pre-run leaves the very particles of a run frame by
// frame, in far fewer steps.
TEST_F(ParticleEmitterTest, ALongPreRunLeavesWhatAFrameByFrameRunLeaves)
{
    // An interval of 20 ms and equal minimum and maximum values: one birth per frame, all alike
    // except for age. With a life of 300 ms about fifteen are alive at a time.
    test::LoadParticleXml(R"(<particle id="even" life_time_min="300" life_time_max="300" emission="50"
        max_life_particles="100" flags="2048" start_speed_min="30" start_speed_max="30" grav_min="40"
        grav_max="40"/>)");
    CParticleEmitter ahead = MakeEmitter("even");
    ahead.Advance(100000, 20);
    EXPECT_EQ(ahead.GetTimer()->m_Elapsed, 100000);
    EXPECT_EQ(ahead.GetElapsed(), 100000u);

    CParticleEmitter stepped = MakeEmitter("even");
    // 5000 steps of 20 ms make up the same 100000 ms.
    for (int i = 0; i < 5000; ++i)
        Step(stepped, 20);
    ASSERT_GT(stepped.GetParticleCount(), 10);
    // The pool's order depends on its history of deaths, so particles are compared by age.
    const auto byAge = [](const CParticleEmitter& emitter)
    {
        std::vector<Particle> particles(emitter.GetParticles(),
                                        emitter.GetParticles() + emitter.GetParticleCount());
        std::sort(particles.begin(), particles.end(),
                  [](const Particle& a, const Particle& b) { return a.age < b.age; });
        return particles;
    };
    const std::vector<Particle> expected = byAge(stepped);
    const std::vector<Particle> actual = byAge(ahead);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].age, expected[i].age) << i;
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << i;
    }
}

// A declared pre-run near 2^31 ms ends at once, in the state that much time leaves: an endless
// system full of particles younger than their life, a system whose life is over empty and
// finished, a burst spent. The timers show the whole time.
TEST_F(ParticleEmitterTest, APreRunNearTheLargestTimeEndsAtOnceInTheStateItLeaves)
{
    struct Case
    {
        const char* xml;
        bool emptyAfter;
        bool finished;
    };
    const Case cases[] = {
        {R"(<particle id="long" life_time_min="100" life_time_max="65500" emission="30" max_life_particles="500"
            flags="2048" start_speed_max="30" spread="3"/>)",
         false, false},
        {R"(<particle id="long" life_time_min="100" life_time_max="400" emission="60" max_life_particles="100"
            system_life_time="1000" start_speed_max="30"/>)",
         true, true},
        {R"(<particle id="long" life_time_min="100" life_time_max="400" emission="40" max_life_particles="100"
            flags="4096"/>)",
         true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        test::LoadParticleXml(c.xml);
        CParticleEmitter emitter = MakeEmitter("long");
        // At 20 ms a step this would be about 102 million steps if each were run.
        emitter.Advance(2038004089, 20);
        EXPECT_EQ(emitter.GetTimer()->m_Elapsed, 2038004089);
        EXPECT_EQ(emitter.GetElapsed(), 2038004089u);
        EXPECT_EQ(emitter.GetParticleCount() == 0, c.emptyAfter);
        for (int i = 0; i < emitter.GetParticleCount(); ++i)
            EXPECT_LE(emitter.GetParticles()[i].age, emitter.GetParticles()[i].life);
        EXPECT_EQ(emitter.IsFinished(), c.finished);
        // What follows goes on from there: a spent burst does not go off again.
        Step(emitter, 20);
        EXPECT_EQ(emitter.GetParticleCount() == 0, c.emptyAfter);
    }

    // On top of a timer that already ran, the timer stops at its largest count.
    test::LoadParticleXml(R"(<particle id="late" life_time_max="100" emission="10" flags="2048"/>)");
    CParticleEmitter late = MakeEmitter("late");
    // 5000 ms are already on the timer, so adding the largest 32-bit value would overflow unless
    // the sum is limited.
    late.GetTimer()->m_Elapsed = 5000;
    late.Advance(2147483647, 20);
    EXPECT_EQ(late.GetTimer()->m_Elapsed, 2147483647);
}

TEST_F(ParticleEmitterTest, LoadingAnUnknownNameLogsAndChangesNothing)
{
    // Set up before the failing loads so that their message is captured.
    test::CLogCapture log;
    test::LoadParticleXml(
        R"(<particle id="known" emission="7" life_time_max="100" max_life_particles="9"/>)");
    CParticleEmitter emitter = MakeEmitter("known");
    EXPECT_FALSE(emitter.Load("unknown"));
    EXPECT_FALSE(emitter.Load(""));
    EXPECT_TRUE(log.Contains("[particle][3]: cannot load particle: unknown")) << log.Text();
    EXPECT_EQ(std::string(emitter.GetDescription().m_Id.c_str()), "known");
    EXPECT_EQ(emitter.GetDescription().m_Emission, 7.0f);
}

TEST_F(ParticleEmitterTest, ACopyRunsOnItsOwnTimerFromTheSameState)
{
    test::LoadParticleXml(R"(<particle id="copy" life_time_min="500" life_time_max="500" emission="100"
        max_life_particles="100" flags="2048" start_speed_max="40" spread="2"/>)");
    CParticleEmitter original = MakeEmitter("copy");
    // At 100 per second this brings ten births 10 ms apart, so particle 1 has an age of 10.
    Step(original, 100);
    original.GetTimer()->m_Elapsed = 333;
    CParticleEmitter copy(original);
    ASSERT_NE(copy.GetTimer(), nullptr);
    EXPECT_NE(copy.GetTimer(), original.GetTimer());
    EXPECT_EQ(copy.GetTimer()->m_Elapsed, 333);
    EXPECT_EQ(copy.GetParticleCount(), original.GetParticleCount());
    EXPECT_EQ(copy.GetTimer()->m_Group, original.GetTimer()->m_Group);
    // Only the copy is stepped. Its particle 1 goes from 10 to 26 ms while the original's stays,
    // so the two share no particles.
    Step(copy, 16);
    EXPECT_EQ(original.GetParticles()[1].age, 10u);
    EXPECT_EQ(copy.GetParticles()[1].age, 26u);
}
} // namespace
} // namespace hx::misc::anim

namespace hx::misc::anim
{
namespace
{
TEST_F(ParticleEmitterTest, AStallLongerThanAnyLifeEndsParticlesRatherThanRenewingThem)
{
    test::LoadParticleXml(R"(<particle id="old" life_time_min="65500" life_time_max="65500" emission="10"
        max_life_particles="100" flags="2048"/>)");
    CParticleEmitter emitter = MakeEmitter("old");
    Step(emitter, 1000);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    // Simulate is called by itself because a whole Update would also emit, and the new births
    // would hide whether the old particles had died.
    emitter.Simulate(70000); // a 16-bit age would wrap to 4464 ms and live on
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}
} // namespace
} // namespace hx::misc::anim
