/*
 * Keeps what is known about one kind of sound and decides whether another may start now. MayPlay
 * rests on the count and start time that OnStarted and OnHalted keep, so both have to be reported.
 * The type's own timer supplies the time, and AcquireSlot learns the length from the first stream
 * it opens.
 */
#include "engine/sound/SoundType.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundFiles.h"

namespace hx::sound
{
CSoundType::CSoundType() : m_timer(CreateTimer(AudioManager::Instance().GetClockGroup())) {}

CSoundType::CSoundType(const CSoundType& other)
    : CBaseSound(other), m_file(other.m_file), m_length(other.m_length), m_playing(other.m_playing),
      m_maxConcurrent(other.m_maxConcurrent), m_lastStart(other.m_lastStart), m_delay(other.m_delay),
      m_timer(other.m_timer ? other.m_timer->Clone() : nullptr)
{
}

CSoundType& CSoundType::operator=(const CSoundType& other)
{
    if (this == &other)
        return *this;
    CBaseSound::operator=(other);
    // Each object releases its own timer, so the copy needs a clone, never the shared pointer.
    CTimer* clone = other.m_timer ? other.m_timer->Clone() : nullptr;
    ReleaseTimer(m_timer);
    m_timer = clone;
    m_file = other.m_file;
    m_length = other.m_length;
    m_playing = other.m_playing;
    m_maxConcurrent = other.m_maxConcurrent;
    m_lastStart = other.m_lastStart;
    m_delay = other.m_delay;
    return *this;
}

CSoundType::~CSoundType()
{
    ReleaseTimer(m_timer);
}

bool CSoundType::SetFile(const char* path, int maxConcurrent)
{
    m_maxConcurrent = maxConcurrent;
    if (path == nullptr || !CSoundFiles::Exists(path))
        return false;
    m_file = path;
    return true;
}

float CSoundType::TimerTime() const
{
    return m_timer ? static_cast<float>(m_timer->m_Elapsed) : 0.0f;
}

bool CSoundType::MayPlay() const
{
    // A negative maximum or delay means no limit. With a delay of 500 and a start at 2000, the
    // type is refused until the timer reads 2500.
    const bool room = m_maxConcurrent < 0 || m_playing < m_maxConcurrent;
    const bool tooSoon = m_delay >= 0.0f && m_lastStart + m_delay > TimerTime();
    return room && !tooSoon;
}

COpenALPool::Slot* CSoundType::AcquireSlot()
{
    if (m_file.empty())
        return nullptr;
    COpenALPool::Slot* slot = COpenALPool::AcquireSlot(m_file.c_str());
    // Seconds become milliseconds: 2.5 gives 2500. A negative length is stored as 0, because below
    // zero means not yet measured.
    if (slot != nullptr && m_length < 0.0)
    {
        m_length = COpenALPool::GetLength(slot) * 1000.0;
        if (m_length < 0.0)
            m_length = 0.0;
    }
    return slot;
}

void CSoundType::OnStarted()
{
    ++m_playing;
    m_lastStart = TimerTime();
}

void CSoundType::OnHalted()
{
    if (m_playing > 0)
        --m_playing;
}
} // namespace hx::sound
