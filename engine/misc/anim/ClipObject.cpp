/*
 * Gives an animated object its clock, play state, sounds and key walk. Update calls Evaluate when
 * the time has moved; Evaluate hands a stopped object to EvaluateStopped and a running or paused
 * one with several keys to Walk. Both set the visual through ApplyState or Interpolate, then let
 * FirePoints start sounds and notify the listener. m_LastTime links one evaluation to the next:
 * keys after it and up to the current time are due, and -1 means nothing has been evaluated. Load
 * must come first, since keys and their count come from the declaration.
 */
#include "engine/misc/anim/ClipObject.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/misc/anim/ClipSoundList.h"
#include "engine/misc/anim/KeyPointListener.h"
#include "engine/misc/anim/PathObject.h"
#include "engine/sound/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace hx::misc::anim
{
namespace
{
const NameKey& EmptyKey()
{
    static const NameKey empty;
    return empty;
}

std::int32_t ClockNow()
{
    return CTimeSystem::Instance().GetCurrentTime();
}

float Lerp(float a, float b, float e)
{
    return a + (b - a) * e;
}

// |k| without its integer part above 1.001; negative parameters count from the end.
float NormaliseParameter(float k)
{
    // 2.25 becomes 0.25, and -0.25 becomes 0.75. The margin above 1 keeps a parameter of exactly
    // 1, the end of the curve, from folding to 0.
    float v = std::fabs(k);
    if (v > 1.001f)
        v -= std::floor(v);
    return k < 0.0f ? 1.0f - v : v;
}

std::int16_t LerpChannel(std::int16_t a, std::int16_t b, float e)
{
    const float v = float(a) + float(b - a) * e;
    // Truncates towards zero, so halfway from 10 to 13 gives 11.
    return std::int16_t(std::trunc(v));
}
} // namespace

CClipObject::CClipObject(CTimerGroup* group)
{
    if (group)
        m_Timer = CTimeSystem::Instance().CreateTimer(group);
    else
        m_StartOffset = ClockNow();
}

// The timer is missing from the initialiser list because each object releases its own in the
// destructor; a shared pointer would be released twice. The start offset is copied, so a copy
// without a timer shows the same time as its source.
CClipObject::CClipObject(const CClipObject& other)
    : m_Path(other.m_Path), m_Declaration(other.m_Declaration), m_UserFlags(other.m_UserFlags),
      m_Muted(other.m_Muted), m_Visible(other.m_Visible), m_OwnsKeys(other.m_OwnsKeys),
      m_State(other.m_State), m_LoopMode(other.m_LoopMode), m_Direction(other.m_Direction),
      m_LastTime(other.m_LastTime), m_Keys(other.m_Keys), m_Interpolated(other.m_Interpolated),
      m_StartOffset(other.m_StartOffset), m_Listener(other.m_Listener)
{
    if (other.m_OwnedKeys)
    {
        const int n = other.GetKeyCount();
        m_OwnedKeys = std::make_unique<KeyPoint[]>(std::size_t(n));
        std::copy(other.m_OwnedKeys.get(), other.m_OwnedKeys.get() + n, m_OwnedKeys.get());
        // m_Keys still points into the source's private buffer here, which dies with the source,
        // so it is moved to the new copy.
        m_Keys = m_OwnedKeys.get();
    }
    if (other.m_Timer)
        m_Timer = other.m_Timer->Clone();
}

CClipObject::~CClipObject()
{
    // Within a destructor this virtual call runs this class's version, not a subclass's. The sound
    // list knows objects by address only, so no entry may outlive the object.
    StopSounds();
    ClipSoundList::Instance().RemoveObject(this);
    ReleaseTimer(m_Timer);
}

const FixedString& CClipObject::GetResourceName() const
{
    return EmptyKey();
}

ObjectPlacement CClipObject::GetPlacement() const
{
    ObjectPlacement placement;
    placement.position = GetPosition();
    float quad[8];
    GetQuad(quad);
    for (int i = 0; i < 4; ++i)
        placement.corners[i] = {quad[2 * i], quad[2 * i + 1]};
    placement.angle = GetAngle();
    return placement;
}

bool CClipObject::HitTest(FloatPoint point) const
{
    return GetPlacement().Contains(point);
}

bool CClipObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    // A private key copy belongs to the previous declaration, so it goes before m_Keys is pointed
    // at the new one. The declaration is used in place and has to outlive the object.
    m_OwnedKeys.reset();
    m_OwnsKeys = false;
    StopSounds();
    m_Declaration = &declaration;
    m_Keys = declaration.Keys();
    MoveTo(declaration.p.x, declaration.p.y);
    SetQuad(declaration.py);
    SetAngle(declaration.a);
    SetColor(declaration.c);
    SetAdditive(declaration.additive != 0);
    SetFlags(declaration.flip);
    m_UserFlags = declaration.uflags;
    m_Visible = declaration.visible != 0;
    // A value outside the known modes leaves the current loop mode as it is; the direction below
    // is handled the same way.
    if (declaration.at >= 0 && declaration.at <= 2)
        m_LoopMode = std::uint8_t(declaration.at);
    if (declaration.ad == 0 || declaration.ad == 1)
        m_Direction = std::uint8_t(declaration.ad);
    if (!declaration.path.Empty())
        SetPath(paths.FindPath(declaration.path));
    return true;
}

void CClipObject::MoveTo(float x, float y)
{
    FloatPoint p{x, y};
    if (m_Declaration && m_Declaration->snap && m_Path)
    {
        FloatPoint offset;
        const float t = m_Path->Curve().NearestParameter(p, offset);
        p = m_Path->Curve().PointAt(t);
    }
    SetPosition(p.x, p.y);
}

// With keys from 300 to 1300 ms this gives 1300, or 2300 in mode 2, where the cycle also runs
// back. The sum is done in 64 bits and clamped, since doubling a long cycle could overflow.
std::int32_t CClipObject::GetDuration() const
{
    const int n = GetKeyCount();
    if (n == 0)
        return 0;
    const std::int64_t first = m_Keys[0].t;
    const std::int64_t cycle = std::int64_t(m_Keys[n - 1].t) - first;
    const std::int64_t duration = m_LoopMode == 2 ? first + 2 * cycle : first + cycle;
    return std::int32_t(std::clamp<std::int64_t>(duration, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// Does nothing before Load or when a copy is already held. The copy gets the declaration's key
// count, which GetKeyCount goes on reporting, so the buffer can't grow or shrink on its own.
void CClipObject::MakeKeysOwned()
{
    if (m_OwnsKeys || m_Declaration == nullptr)
        return;
    const int n = GetKeyCount();
    // At least one element is allocated, so GetOwnedKeys is non-null even for a declaration
    // without keys.
    m_OwnedKeys = std::make_unique<KeyPoint[]>(std::size_t(std::max(n, 1)));
    std::memcpy(static_cast<void*>(m_OwnedKeys.get()), m_Keys, sizeof(KeyPoint) * std::size_t(n));
    m_Keys = m_OwnedKeys.get();
    m_OwnsKeys = true;
}

std::int32_t CClipObject::GetCurrentTime() const
{
    if (m_Timer)
        return m_Timer->m_Elapsed;
    // Subtracting as unsigned keeps the difference right when the engine clock wraps. With an
    // offset of 4800 and a clock of 5000 the time is 200.
    return std::int32_t(std::uint32_t(ClockNow()) - std::uint32_t(m_StartOffset));
}

void CClipObject::SetCurrentTime(std::int32_t ms)
{
    if (m_Timer)
        m_Timer->m_Elapsed = ms;
    else
        m_StartOffset = std::int32_t(std::uint32_t(ClockNow()) - std::uint32_t(ms));
}

void CClipObject::EnsureTimer()
{
    if (m_Timer)
        return;
    // Read before m_Timer is set, because GetCurrentTime switches to the timer as soon as there is
    // one. The new timer then carries on from the time the offset gave.
    const std::int32_t now = GetCurrentTime();
    m_Timer = CTimeSystem::Instance().CreateTimer(nullptr);
    m_Timer->m_Elapsed = now;
}

// ---- sounds

void CClipObject::SetMuted(bool muted)
{
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    ClipSoundList::Instance().DropFinished(this);
    AudioManager& audio = AudioManager::Instance();
    for (int handle : ClipSoundList::Instance().HandlesOf(this))
        audio.SetSoundVolume(handle, muted ? 0.0f : audio.GetTypeVolume(handle), 0.0f, 0.0f);
}

// Finished sounds are dropped first so that only handles still playing are stopped. HandlesOf
// returns a copy, so the loop doesn't depend on the list staying unchanged.
void CClipObject::StopSounds()
{
    ClipSoundList& list = ClipSoundList::Instance();
    list.DropFinished(this);
    for (int handle : list.HandlesOf(this))
        AudioManager::Instance().StopSound(handle, 0.0f);
    list.RemoveObject(this);
}

// elapsed is how many milliseconds ago the key was due, so a sound reached late starts part-way
// in. While muted nothing is started, and unmuting doesn't make up for sounds passed over.
void CClipObject::StartSound(const NameKey& name, std::int64_t elapsed)
{
    if (m_Muted)
        return;
    AudioManager& audio = AudioManager::Instance();
    double length = -1.0;
    // A repeat value of -1 skips this test. Otherwise a sound whose known length has already gone
    // by is never started: 800 ms of sound for a key reached 900 ms late is skipped.
    if (audio.GetSoundRepeat(name) != -1)
    {
        length = audio.GetSoundLength(name);
        if (length >= 0.0 && length <= double(elapsed))
            return;
    }
    const int handle = audio.PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
    if (handle == 0)
        return;
    // The length by name was negative or not asked for, so the playing sound is asked instead.
    if (length < 0.0)
        length = audio.GetPlayingLength(handle);
    // Written as a negation so that a NaN length also ends here. The sound plays on, but Pause,
    // SetMuted and StopSounds can't reach it, as they work from the list.
    if (!(length > 0.001))
        return; // untracked
    if (double(elapsed) > length)
    {
        audio.StopSound(handle, 0.0f);
        return;
    }
    // A length below 1 ms truncates to 0 and would make the offset a division by zero.
    const std::int64_t whole = std::int64_t(length);
    // The clip counts milliseconds and the seek takes seconds: 250 ms into a 1000 ms sound seeks
    // to 0.25.
    if (whole > 0 && elapsed % whole != 0)
        audio.SeekSound(handle, double(elapsed % whole) / 1000.0);
    ClipSoundList::Instance().Add(this, handle);
    ClipSoundList::Instance().DropFinished(this);
}

// k is the key's own time when a key is reached, or -1 for states between keys and while stopped,
// which matches only points declared with -1. At most one sound and one id fire per call, the
// first match in declaration order, and the sound comes before the listener.
void CClipObject::FirePoints(std::int32_t k, std::int64_t elapsed)
{
    const ObjectDeclaration& d = *m_Declaration;
    const SoundPoint* sounds = d.Sounds();
    for (int i = 0; i < d.soundCount; ++i)
    {
        if (sounds[i].k == k && !sounds[i].id.Empty())
        {
            StartSound(sounds[i].id, elapsed);
            break;
        }
    }
    if (m_Listener == nullptr)
        return;
    const KeyPointId* ids = d.KeyIds();
    for (int i = 0; i < d.keyIdCount; ++i)
    {
        if (ids[i].k == k && !ids[i].id.Empty())
        {
            m_Listener->OnKeyPoint(ids[i].id);
            break;
        }
    }
}

// ---- play state

void CClipObject::Play()
{
    if (m_State == kPaused)
    {
        ClipSoundList::Instance().DropFinished(this);
        for (int handle : ClipSoundList::Instance().HandlesOf(this))
            AudioManager::Instance().PauseSound(handle, false);
    }
    if (m_Timer && m_Timer->IsPaused())
        m_Timer->Pause(false);
    // One less than the current time makes Update see a change and lets a key standing exactly at
    // this time count as due. At time 0 this gives -1, the value a single-key object needs to
    // apply its key.
    m_LastTime = std::int32_t(std::uint32_t(GetCurrentTime()) - 1u);
    m_State = kRunning;
}

void CClipObject::Pause()
{
    ClipSoundList::Instance().DropFinished(this);
    for (int handle : ClipSoundList::Instance().HandlesOf(this))
        AudioManager::Instance().PauseSound(handle, true);
    if (GetKeyCount() == 0)
        return;
    // An offset against the engine clock can't be held still, so pausing moves the object onto a
    // timer.
    EnsureTimer();
    if (!m_Timer->IsPaused())
        m_Timer->Pause(true);
    m_State = kPaused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (GetKeyCount() == 0)
        return;
    EnsureTimer();
    m_Timer->m_Elapsed = 0;
    if (!m_Timer->IsPaused())
        m_Timer->Pause(true);
    // Time 0 differs from -1, so the next Update evaluates once and shows the stopped state at
    // time 0.
    m_LastTime = -1;
    m_State = kStopped;
}

// Jumps: the last time is set just behind the new one, so keys passed over don't fire, while one
// exactly at ms still can.
void CClipObject::SetTime(std::int32_t ms, bool apply, const ClipTransform& transform)
{
    if (GetKeyCount() == 0)
        return;
    SetCurrentTime(ms);
    m_LastTime = std::int32_t(std::uint32_t(GetCurrentTime()) - 1u);
    if (apply)
        Evaluate(transform);
}

// Unlike SetTime, leaves m_LastTime alone, so the walk also applies and fires the keys between the
// last evaluation and ms.
void CClipObject::ApplyTime(std::int32_t ms, bool apply, const ClipTransform& transform)
{
    if (GetKeyCount() == 0)
        return;
    SetCurrentTime(ms);
    if (apply)
        Evaluate(transform);
}

void CClipObject::Update(const ClipTransform& transform)
{
    if (GetKeyCount() > 0 && GetCurrentTime() != m_LastTime)
        Evaluate(transform);
}

// ---- the key walk

void CClipObject::ApplyState(const KeyPoint& s, const ClipTransform& x)
{
    // On a snapping object the curve parameter decides the position and the key's own point is
    // ignored. The transform is applied afterwards in both cases.
    FloatPoint p = s.p;
    if (m_Declaration->snap && m_Path)
        p = m_Path->Curve().PointAt(s.k);
    p = x.Point(p);
    SetPosition(p.x, p.y);
    float quad[8];
    x.Quad(s.py, s.a, quad);
    SetQuad(quad);
    SetAngle(x.Angle(s.a));
    SetColor(s.c);
    SetFlags(s.fl);
    SetControlFlags(s.cf);
}

float CClipObject::InterpolatePathParameter(float ka, float kb, float e) const
{
    if (!m_Path->Curve().IsClosed())
        return Lerp(ka, kb, e);
    ka = NormaliseParameter(ka);
    kb = NormaliseParameter(kb);
    // Distances round the loop: from 0.9 to 0.1 forward is 0.2 and backward 0.8, so the result
    // runs through 1 and comes out at 0.1. From 0.1 to 0.9 it goes backward to -0.1, which
    // normalises to 0.9.
    const float forward = (ka <= kb && kb <= 1.001f) ? kb - ka : 1.0f - ka + kb;
    const float backward = (0.0f <= kb && kb <= ka) ? ka - kb : 1.0f - kb + ka;
    // The shorter way round the loop.
    return NormaliseParameter(forward < backward ? ka + forward * e : ka - backward * e);
}

void CClipObject::Interpolate(const KeyPoint& a, const KeyPoint& b, float e, const ClipTransform& x)
{
    m_SegmentA = &a;
    m_SegmentB = &b;
    KeyPoint& s = m_Interpolated;
    s.p = {Lerp(a.p.x, b.p.x, e), Lerp(a.p.y, b.p.y, e)};
    if (m_Path)
        s.k = InterpolatePathParameter(a.k, b.k, e);
    s.a = Lerp(a.a, b.a, e);
    // Flags can't be blended. The plain ones stay those of the first key until the very end, and
    // control flags hold only at either end and are 0 in between.
    s.fl = e > 0.999f ? b.fl : a.fl;
    s.cf = e > 0.999f ? b.cf : (e < 0.001f ? a.cf : 0);
    s.c = {LerpChannel(a.c.r, b.c.r, e), LerpChannel(a.c.g, b.c.g, e), LerpChannel(a.c.b, b.c.b, e),
           LerpChannel(a.c.a, b.c.a, e)};
    for (int i = 0; i < 8; ++i)
        s.py[i] = Lerp(a.py[i], b.py[i], e);
    ApplyState(s, x);
}

void CClipObject::Evaluate(const ClipTransform& x)
{
    const std::int64_t t = GetCurrentTime();
    const std::int64_t last = m_LastTime;
    // Stored before the walk, which works from the saved previous value; Walk puts that value back
    // when it finds nothing left to play.
    m_LastTime = std::int32_t(t);
    if (m_State == kStopped)
        return EvaluateStopped(x, t);
    if (GetKeyCount() == 1)
    {
        // A lone key has no segment to interpolate, so it is applied and fired once and not again
        // until m_LastTime returns to -1.
        if (last == -1)
        {
            ApplyState(m_Keys[0], x);
            FirePoints(0, 0);
        }
        return;
    }
    Walk(x, t, last);
}

// Shows the state at t without walking, so keys passed don't fire. Before the first key of several
// nothing is applied.
void CClipObject::EvaluateStopped(const ClipTransform& x, std::int64_t t)
{
    const int n = GetKeyCount();
    const KeyPoint* k = m_Keys;
    if (n == 1)
    {
        ApplyState(k[0], x);
        FirePoints(-1, 0);
        return;
    }
    if (t > k[n - 1].t)
    {
        // Blending the last key with itself keeps its values, but the factor 0.5 clears the
        // control flags.
        Interpolate(k[n - 1], k[n - 1], 0.5f, x);
        FirePoints(-1, 0);
        return;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        if (k[i].t <= t && t <= k[i + 1].t)
        {
            const std::int64_t span = std::int64_t(k[i + 1].t) - k[i].t;
            const float e = (k[i].itpl && span > 0) ? float(double(t - k[i].t) / double(span)) : 0.0f;
            Interpolate(k[i], k[i + 1], e, x);
            FirePoints(-1, 0);
            return;
        }
    }
}

// Runs c, the playback time of key f, forward from the start of a cycle. Keys up to last are
// skipped, keys up to t are applied and fired in order, and the rest is interpolated towards the
// next key. Needs at least two keys in time order.
void CClipObject::Walk(const ClipTransform& x, std::int64_t t, std::int64_t last)
{
    const int n = GetKeyCount();
    const KeyPoint* k = m_Keys;
    int start = m_Direction == 1 ? n - 1 : 0;
    int end = m_Direction == 1 ? 0 : n - 1;
    int d = m_Direction == 1 ? -1 : 1;
    // The timeline starts where the first key stands; a cycle runs from the first key to the last.
    const std::int64_t origin = k[0].t;
    const std::int64_t span = std::int64_t(k[n - 1].t) - origin;
    // A positive span keeps the divisions by cycle below valid and makes c grow with each cycle,
    // so the loops end.
    const bool loops = m_LoopMode != 0 && span > 0;
    const std::int64_t cycle = m_LoopMode == 2 ? 2 * span : span;

    std::int64_t c = origin;
    // Starts at the cycle holding last instead of the first one: origin 300, cycle 1000 and last
    // 2750 give 2300.
    if (last != -1 && loops && last >= origin)
        c = origin + cycle * ((last - origin) / cycle);
    // Far behind (a jump of many cycles): walk only the last whole cycle before the time.
    if (loops && t - std::max(c, last) > 4 * cycle)
    {
        c = origin + cycle * ((t - origin) / cycle - 1);
        last = c - 1;
    }
    int f = start;
    bool stepped = false;
    const auto step = [&]
    {
        const int next = f + d;
        // The sign of d cancels the falling key times in reverse, so c never goes back. Keys at 0,
        // 200 and 1000 played backwards are reached at 0, 800 and 1000.
        c += std::int64_t(d) * (std::int64_t(k[next].t) - k[f].t);
        f = next;
        stepped = true;
    };
    const auto turn = [&]
    {
        std::swap(start, end);
        d = -d;
    };

    if (last >= c)
    {
        for (;;)
        {
            if (f == end)
            {
                if (!loops)
                {
                    // The final key was applied earlier, so nothing changes and the time Evaluate
                    // stored is undone.
                    m_LastTime = std::int32_t(last);
                    return;
                }
                if (m_LoopMode == 1)
                    f = start; // the start key coincides in time with the end key
                else
                {
                    turn();
                    step();
                }
            }
            else
                step();
            if (last < c)
                break;
        }
    }
    // Each key due is applied even when several fall in one frame, so none of their sounds or ids
    // is lost. t - c tells how late each one is.
    while (t >= c)
    {
        ApplyState(k[f], x);
        FirePoints(k[f].t, t - c);
        if (f == end)
        {
            if (!loops)
                return;
            if (m_LoopMode == 1)
            {
                // c stays as it is, so the next pass applies the start key at the same moment as
                // the end key.
                f = start;
                stepped = true;
                continue;
            }
            // Turning before the step keeps the end key from being applied twice in ping-pong.
            turn();
        }
        step();
    }
    if (!stepped)
        return; // before the first key
    // f is the first key after t, and the key before it in play order decides through itpl whether
    // to blend or hold. Exactly on that key nothing is blended, as the loop has applied it.
    const int previous = f - d;
    const std::int64_t gap = std::llabs(std::int64_t(k[f].t) - k[previous].t);
    if (t != c - gap && k[previous].itpl)
    {
        // With the previous key at 1000 and the next at 1400, t = 1100 gives (1100 + 400 - 1400) /
        // 400 = 0.25.
        float e = gap > 0 ? float(double(t + gap - c) / double(gap)) : 0.0f;
        e = std::clamp(e, 0.0f, 1.0f);
        Interpolate(k[previous], k[f], e, x);
        FirePoints(-1, 0);
    }
}
} // namespace hx::misc::anim
