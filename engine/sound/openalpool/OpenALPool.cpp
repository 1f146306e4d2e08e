/*
 * Plays Ogg Vorbis streams through a fixed set of OpenAL sources and can move them to another
 * output device in mid-play. AcquireSlot opens a stream in a free slot and Start queues its first
 * buffers; from then on the streaming thread swaps played buffers for fresh ones through
 * RefillAll, until the stream ends or ReleaseSlot closes it. An open stream is what marks a slot
 * as taken. Init(true) has to run before the slot operations, and the threads share g_device and
 * g_context, whose null values tell them that there is no output.
 */
#include "engine/sound/openalpool/OpenALPool.h"

#include <AL/alext.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/core/TimeSystem.h"
#include "engine/platform/crash/CrashSignals.h"
#include "engine/sound/DeferredMessages.h"
#include "engine/sound/openalpool/DeviceChangeNotifier.h"

namespace hx::sound
{
namespace
{
// The source file named in OpenAL error boxes.
constexpr const char* kSourceName = "sound\\openalpool";
// The direct-channels source property of OpenAL Soft: stereo goes straight to the outputs.
constexpr ALenum kDirectChannels = 0x1033;

// Atomic because the main, streaming and notifier threads read them, some without holding a lock.
// Init sets the device before the context, and a device change clears them in the opposite order.
std::atomic<ALCdevice*> g_device{nullptr};
std::atomic<ALCcontext*> g_context{nullptr};
std::mutex g_configMutex;
COpenALPool::DeviceOpener g_opener;
COpenALPool* g_pool = nullptr;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // vsnprintf cuts a longer text at 2047 characters and still terminates it.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

bool HaveDevice()
{
    return g_device.load() != nullptr;
}

// Every OpenAL call is followed by this; an error is shown and the operation goes on.
void CheckAl(int line)
{
    if (!HaveDevice())
        return;
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return;
    const char* text = alGetString(error);
    CDeferredMessages::Show("OpenAL error",
                            Format("%s\nFile %s, line %i.", text ? text : "unknown", kSourceName, line));
}

// Unlike CheckAl this reports the outcome, because Init has to give up the device when its context
// fails.
bool CheckAlc(ALCdevice* device, int line)
{
    const ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR)
        return true;
    const char* text = alcGetString(device, error);
    CDeferredMessages::Show("OpenAL ALC error",
                            Format("%s\nFile %s, line %i.", text ? text : "unknown", kSourceName, line));
    return false;
}

// The device test comes first because the call and alGetError both need a current context. The
// do-while makes the macro a single statement, so it can stand under an if without braces, as it
// does in Refill. __LINE__ gives the line where the macro is used.
#define HX_AL(call)                                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (HaveDevice())                                                                                    \
        {                                                                                                    \
            call;                                                                                            \
            CheckAl(__LINE__);                                                                               \
        }                                                                                                    \
    } while (0)

// The engine clock's current time as last published by the main thread; the device change reads
// it from the notifier's thread.
int CurrentTime()
{
    return static_cast<int>(CTimeSystem::GetPublishedTime());
}

ALenum FormatOf(const COggVorbisStream& stream)
{
    return stream.IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Slot locks taken with the deferred-box scope open first, so boxes show after the unlock.
class SlotGuard
{
public:
    explicit SlotGuard(std::recursive_mutex& lock) : m_lock(lock) { m_lock.lock(); }
    ~SlotGuard() { m_lock.unlock(); }
    SlotGuard(const SlotGuard&) = delete;
    SlotGuard& operator=(const SlotGuard&) = delete;

private:
    // The destructor body unlocks before the members are destroyed, so this scope ends with the
    // lock already free.
    CDeferredMessages::Scope m_scope;
    std::recursive_mutex& m_lock;
};
} // namespace

// --- slots -------------------------------------------------------------------------------------

COpenALPool::Slot::Slot() : m_stream(std::make_unique<COggVorbisStream>(static_cast<int>(kBufferBytes)))
{
    CreateSource();
}

COpenALPool::Slot::~Slot()
{
    DeleteSource();
}

// Runs from the slot's constructor and again after a device change. Without a device the names
// stay 0, and the next device change tries again.
void COpenALPool::Slot::CreateSource()
{
    if (!HaveDevice())
        return;
    HX_AL(alGenSources(1, &m_source));
    HX_AL(alGenBuffers(kBufferCount, m_buffers));
    // OpenAL Soft would otherwise be free to mix stereo channels into its virtual speaker layout.
    HX_AL(alSourcei(m_source, kDirectChannels, AL_TRUE));
    // Sounds are not positioned; a fresh source sits at the listener.
    HX_AL(alSourcef(m_source, AL_GAIN, m_gain));
}

void COpenALPool::Slot::DeleteSource()
{
    if (!HaveDevice() || m_source == 0)
        return;
    // OpenAL refuses to delete a buffer that is still attached to a source, so the source is
    // stopped and its queue detached before anything is deleted.
    HX_AL(alSourceStop(m_source));
    HX_AL(alSourcei(m_source, AL_BUFFER, 0));
    HX_AL(alDeleteSources(1, &m_source));
    HX_AL(alDeleteBuffers(kBufferCount, m_buffers));
    // Zero marks the slot as having no source, so a second call returns at the top instead of
    // deleting the names again.
    m_source = 0;
    for (ALuint& buffer : m_buffers)
        buffer = 0;
}

int COpenALPool::Slot::GetState() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

ALuint COpenALPool::Slot::GetSource() const
{
    std::lock_guard lock(m_lock);
    return m_source;
}

double COpenALPool::Slot::GetPlayed() const
{
    std::lock_guard lock(m_lock);
    return m_played;
}

bool COpenALPool::Slot::IsLooping() const
{
    std::lock_guard lock(m_lock);
    return m_loop;
}

// --- start-up ----------------------------------------------------------------------------------

COpenALPool::COpenALPool() = default;

COpenALPool* COpenALPool::Pool()
{
    return g_pool;
}

void COpenALPool::SetDeviceOpener(DeviceOpener opener)
{
    std::lock_guard lock(g_configMutex);
    g_opener = std::move(opener);
}

// Tests the context, which Init publishes last, so true means that the device has been set as
// well.
bool COpenALPool::HasDevice()
{
    return g_context.load() != nullptr;
}

ALCdevice* COpenALPool::GetDevice()
{
    return g_device.load();
}

bool COpenALPool::Init(bool create)
{
    // Only the first call creates; a repeated first call must not orphan the sources in use.
    if (create && g_pool != nullptr)
        return HasDevice();
    DeviceOpener opener;
    {
        // Copied under the lock so that the opener itself runs without it.
        std::lock_guard lock(g_configMutex);
        opener = g_opener;
    }
    // The same steps serve the first start and each device change; the change passes create as
    // false and keeps the existing pool, thread and registration.
    ALCdevice* device = opener.open ? opener.open() : alcOpenDevice(nullptr);
    bool ok = device != nullptr;
    if (!ok)
    {
        // Shown even while boxes are silenced: the player must learn that there is no sound.
        CDeferredMessages::Show("Warning", "Cannot initialize audio subsystem.", true);
    }
    if (ok)
    {
        const ALCint* attributes =
            opener.contextAttributes.empty() ? nullptr : opener.contextAttributes.data();
        ALCcontext* context = alcCreateContext(device, attributes);
        // An ALC error counts as failure even when a context came back, so that context is
        // destroyed before its device is closed. OpenAL does not close a device that still has
        // contexts.
        if (!CheckAlc(device, __LINE__) || context == nullptr)
        {
            if (context != nullptr)
                alcDestroyContext(context);
            alcCloseDevice(device);
            ok = false;
        }
        else
        {
            alcMakeContextCurrent(context);
            // Set before the listener calls below, since HX_AL skips its call while g_device is
            // null.
            g_device = device;
            g_context = context;
            const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
            HX_AL(alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f));
            HX_AL(alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f));
            HX_AL(alListenerfv(AL_ORIENTATION, orientation));
        }
    }
    // Done even when opening failed: the slots then have no sources, and a later device change can
    // still bring the sound up. The context is made current above because the slots' constructors
    // generate their sources at once.
    if (create && g_pool == nullptr)
    {
        // The pool lives until the process ends; only its thread is stopped at exit.
        g_pool = new COpenALPool();
        // g_pool must be set before the thread starts, because StreamThread fetches it through
        // Pool() and uses it without a null test.
        g_pool->m_thread = std::thread(&COpenALPool::StreamThread);
        std::atexit(&COpenALPool::ShutDownAtExit);
        DeviceChangeNotifier& notifier = DeviceChangeNotifier::Instance();
        // The callback is in place before registration, so the first report already finds it.
        notifier.SetCallback(&COpenALPool::OnDefaultDeviceChanged);
        notifier.Register();
    }
    return ok;
}

void COpenALPool::StreamThread()
{
    // A stack overflow here must still leave a crash dump.
    platform::EnableCrashStackForThisThread();
    COpenALPool* pool = Pool();
    while (!pool->m_stop.load())
    {
        RefillAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(kStreamIntervalMs));
    }
}

// Neither a device change nor the streaming thread may be inside OpenAL while the library shuts
// down at exit. The device is closed here too: the library complains of every device left open,
// and a sound object torn down later finds no device and touches nothing.
void COpenALPool::ShutDownAtExit()
{
    DeviceChangeNotifier::Instance().Unregister();
    COpenALPool* pool = Pool();
    if (pool == nullptr)
        return;
    // The stop flag is seen after the current pass and sleep, so the join waits about one
    // interval. It comes before the pool lock is taken, because the thread needs that lock to
    // finish its pass.
    if (pool->m_thread.joinable())
    {
        pool->m_stop = true;
        pool->m_thread.join();
    }
    std::lock_guard poolLock(pool->m_lock);
    for (Slot& slot : pool->m_slots)
    {
        std::lock_guard slotLock(slot.m_lock);
        // Has to precede the exchange below: with g_device null, DeleteSource would return without
        // freeing anything.
        slot.DeleteSource();
    }
    ALCdevice* device = g_device.exchange(nullptr);
    ALCcontext* context = g_context.exchange(nullptr);
    alcMakeContextCurrent(nullptr);
    if (context != nullptr)
        alcDestroyContext(context);
    if (device != nullptr)
        alcCloseDevice(device);
}

// --- slot operations ---------------------------------------------------------------------------

COpenALPool::Slot* COpenALPool::FindFreeSlot()
{
    COpenALPool* pool = Pool();
    if (pool == nullptr)
        return nullptr;
    for (Slot& slot : pool->m_slots)
    {
        std::lock_guard lock(slot.m_lock);
        if (!slot.m_stream->IsOpen())
            return &slot;
    }
    return nullptr;
}

COpenALPool::Slot* COpenALPool::AcquireSlot(const char* path)
{
    CDeferredMessages::Scope scope;
    // A quick way out taken without a lock; the binding test follows once the slot is locked.
    if (!HasDevice())
        return nullptr;
    Slot* slot = FindFreeSlot();
    if (slot == nullptr)
    {
        CDeferredMessages::Show(
            "Error",
            Format("Total number of concurrently playing sounds exceeded allowed maximum (%i).", kSlotCount));
        return nullptr;
    }
    std::lock_guard lock(slot->m_lock);
    // A device change may have taken the context away while we looked.
    if (!HasDevice() || slot->m_stream->IsOpen())
        return nullptr;
    slot->m_stream->Close();
    // Opening the stream is what claims the slot. If it fails the slot stays free, and if it
    // succeeds the slot stays stopped until Start is called.
    const bool opened = slot->m_stream->Open(path);
    slot->m_played = 0.0;
    return opened ? slot : nullptr;
}

void COpenALPool::ReleaseSlot(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    if (!slot->m_stream->IsOpen())
        return;
    // Stop comes first so that the source has let go of its buffers before the stream is closed;
    // closing then makes the slot free for AcquireSlot.
    Stop(slot);
    slot->m_stream->Close();
    slot->m_played = 0.0;
    slot->m_loop = false;
}

// Returns the bytes written, with 0 meaning that there is nothing more to play. The last buffer of
// a file may come back short; a looping stream is rewound on the read after that.
size_t COpenALPool::FillBuffer(Slot& slot, void* destination, size_t maxBytes)
{
    COggVorbisStream& stream = *slot.m_stream;
    if (!stream.IsOpen() || (!slot.m_loop && stream.IsAtEnd()))
        return 0;
    size_t bytes = stream.Read(destination, maxBytes);
    if (bytes > 0)
        return bytes;
    // A loop continues from the start inside the same buffer sequence: no gap, no restart.
    if (slot.m_loop && stream.IsAtEnd())
    {
        if (!stream.Rewind())
            return 0;
        bytes = stream.Read(destination, maxBytes);
    }
    return bytes;
}

// alBufferData copies the samples, so callers can reuse one stack array for each buffer in turn.
// The buffer must not be queued on a source at this point.
bool COpenALPool::QueueBuffer(Slot& slot, ALuint buffer, const void* data, size_t bytes)
{
    const COggVorbisStream& stream = *slot.m_stream;
    HX_AL(alBufferData(buffer, FormatOf(stream), data, static_cast<ALsizei>(bytes), stream.GetSampleRate()));
    HX_AL(alSourceQueueBuffers(slot.m_source, 1, &buffer));
    return true;
}

// Reads on from wherever the stream stands and does not rewind it. Up to four buffers are filled
// before playback begins; at 44100 Hz stereo 16-bit, 4 * 8192 bytes last about 0.19 s, well over
// the 20 ms between refills.
void COpenALPool::Start(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    if (slot->m_state != kStopped)
        return;
    alignas(8) unsigned char pcm[kBufferBytes];
    slot->m_nextBuffer = 0;
    for (int i = 0; i < kBufferCount; ++i)
    {
        const size_t bytes = FillBuffer(*slot, pcm, kBufferBytes);
        if (bytes == 0)
        {
            if (i == 0)
            {
                slot->m_nextBuffer = -1; // nothing to play: the slot stays stopped
                return;
            }
            // A short sound ends before the ring is full and plays with the buffers queued so far.
            break;
        }
        QueueBuffer(*slot, slot->m_buffers[i], pcm, bytes);
    }
    HX_AL(alSourcePlay(slot->m_source));
    slot->m_state = kPlaying;
}

void COpenALPool::Stop(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    slot->m_state = kStopped;
    HX_AL(alSourceStop(slot->m_source));
    ALint processed = 0;
    HX_AL(alGetSourcei(slot->m_source, AL_BUFFERS_PROCESSED, &processed));
    // Stopping a source turns its whole queue into processed buffers. They are taken off here
    // because Start fills them again, and OpenAL rejects new data for a buffer that is still
    // queued.
    for (ALint i = 0; i < processed && i < kBufferCount; ++i)
    {
        ALuint buffer = 0;
        HX_AL(alSourceUnqueueBuffers(slot->m_source, 1, &buffer));
    }
    slot->m_nextBuffer = -1;
    // The played time is lost here, so SuspendAll saves it beforehand and Seek sets it afterwards.
    // The stream's own position is left alone.
    slot->m_played = 0.0;
}

void COpenALPool::Pause(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    if (slot->m_state != kPlaying)
        return;
    HX_AL(alSourcePause(slot->m_source));
    slot->m_state = kPaused;
}

void COpenALPool::Resume(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    if (slot->m_state != kPaused)
        return;
    HX_AL(alSourcePlay(slot->m_source));
    slot->m_state = kPlaying;
}

// Stop discards the audio queued from the old position, then Start fills the ring from the new
// one. Both lock the slot again, which the recursive mutex allows. A paused slot is playing
// afterwards, not paused.
void COpenALPool::Seek(Slot* slot, double seconds)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    Stop(slot);
    if (slot->m_stream->Seek(seconds))
    {
        slot->m_played = seconds;
    }
    else
    {
        slot->m_played = 0.0;
        slot->m_stream->Rewind();
    }
    Start(slot);
}

void COpenALPool::SetGain(Slot* slot, float gain)
{
    if (slot == nullptr)
        return;
    // Locked so that a device rebuild never sees half a change, and kept for the new source.
    SlotGuard guard(slot->m_lock);
    slot->m_gain = gain;
    HX_AL(alSourcef(slot->m_source, AL_GAIN, gain));
}

void COpenALPool::SetLoop(Slot* slot, bool loop)
{
    if (slot == nullptr)
        return;
    std::lock_guard lock(slot->m_lock);
    slot->m_loop = loop;
}

bool COpenALPool::IsFinished(Slot* slot)
{
    if (slot == nullptr)
        return false;
    std::lock_guard lock(slot->m_lock);
    // Without a device nothing counts as finished, so sounds stopped by a device change are not
    // taken for played out while they wait for the next device.
    return HaveDevice() && slot->m_state == kStopped;
}

void COpenALPool::UpdateState(Slot* slot)
{
    if (slot == nullptr)
        return;
    SlotGuard guard(slot->m_lock);
    // Looping slots are left out: Refill itself marks them stopped when a rewind fails.
    if (slot->m_loop || !HaveDevice() || slot->m_state == kStopped)
        return;
    ALint state = AL_STOPPED;
    HX_AL(alGetSourcei(slot->m_source, AL_SOURCE_STATE, &state));
    // A source also stops when it runs dry before a refill. The stream is then not at its end, and
    // Refill starts the source again.
    if (state == AL_STOPPED && slot->m_stream->IsAtEnd())
        slot->m_state = kStopped;
}

// In seconds, as the stream reports it.
double COpenALPool::GetLength(Slot* slot)
{
    if (slot == nullptr)
        return 0.0;
    std::lock_guard lock(slot->m_lock);
    return slot->m_stream->GetLength();
}

// --- streaming ---------------------------------------------------------------------------------

void COpenALPool::Refill(Slot& slot)
{
    if (!HaveDevice() || slot.m_nextBuffer < 0 || slot.m_state == kStopped)
        return;
    ALint processed = 0;
    HX_AL(alGetSourcei(slot.m_source, AL_BUFFERS_PROCESSED, &processed));
    if (processed <= 0)
        return;
    const COggVorbisStream& stream = *slot.m_stream;
    // Two bytes per sample: 44100 Hz stereo gives 176400 bytes a second, so a full buffer of 8192
    // bytes adds about 0.046 s to m_played.
    const double bytesPerSecond = static_cast<double>(stream.GetSampleRate()) * stream.GetChannels() * 2.0;
    alignas(8) unsigned char pcm[kBufferBytes];
    int requeued = 0;
    for (ALint i = 0; i < processed && i < kBufferCount; ++i)
    {
        // The source hands back its oldest buffer; that one is refilled, whatever ring index it has.
        ALuint buffer = 0;
        HX_AL(alSourceUnqueueBuffers(slot.m_source, 1, &buffer));
        ALint size = 0;
        // The size is read before the refill overwrites it, since the buffer may have been a short
        // one.
        HX_AL(alGetBufferi(buffer, AL_SIZE, &size));
        if (bytesPerSecond > 0.0)
            slot.m_played += size / bytesPerSecond;
        const size_t bytes = FillBuffer(slot, pcm, kBufferBytes);
        slot.m_nextBuffer = (slot.m_nextBuffer + 1) % kBufferCount;
        // At the end of a stream that does not loop, the buffer is simply not queued again. The
        // source plays out the rest and stops, which UpdateState then notices.
        if (bytes > 0)
        {
            QueueBuffer(slot, buffer, pcm, bytes);
            ++requeued;
        }
        else if (slot.m_loop)
        {
            // The loop broke (its rewind failed): the slot reports finished, so its sound is
            // stopped and the slot released rather than left silent.
            slot.m_state = kStopped;
            return;
        }
    }
    // A source that used up its queue has stopped by itself and does not go on when buffers
    // arrive, so it is started again. A paused slot is left as it is.
    if (requeued > 0 && slot.m_state == kPlaying)
    {
        ALint state = AL_PLAYING;
        HX_AL(alGetSourcei(slot.m_source, AL_SOURCE_STATE, &state));
        if (state == AL_STOPPED)
            HX_AL(alSourcePlay(slot.m_source));
    }
}

void COpenALPool::RefillAll()
{
    COpenALPool* pool = Pool();
    if (pool == nullptr)
        return;
    CDeferredMessages::Scope scope;
    // Holding the pool lock for the whole pass keeps a device change from starting between two
    // slots.
    std::lock_guard poolLock(pool->m_lock);
    for (Slot& slot : pool->m_slots)
    {
        std::lock_guard lock(slot.m_lock);
        if (slot.m_stream->IsOpen())
            Refill(slot);
    }
}

// --- device change -----------------------------------------------------------------------------

void COpenALPool::SuspendAll()
{
    COpenALPool* pool = Pool();
    for (Slot& slot : pool->m_slots)
    {
        // With no device there is nothing to tear down. A slot suspended by an earlier change
        // keeps its saved position and time, and can resume once a device opens.
        if (!HaveDevice())
            continue;
        if (slot.m_state == kStopped)
        {
            slot.m_suspended = false;
        }
        else
        {
            slot.m_suspended = true;
            slot.m_suspendedPaused = slot.m_state == kPaused;
            // Saved before Stop, which resets the played time to 0.
            slot.m_savedPosition = slot.m_played;
            slot.m_savedTime = CurrentTime();
            Stop(&slot);
        }
        slot.DeleteSource();
    }
}

void COpenALPool::ResumeSuspended(Slot& slot)
{
    slot.m_suspended = false;
    // A paused sound stays where it was paused; a playing one is where it would be by now.
    double position = slot.m_savedPosition;
    // The clock is in milliseconds. A sound saved at 12.0 s and resumed 500 ms later continues at
    // 12.5 s; if it loops over 5 s, the fmod below turns that into 2.5 s.
    if (!slot.m_suspendedPaused)
        position += (CurrentTime() - slot.m_savedTime) / 1000.0;
    const double length = slot.m_stream->GetLength();
    if (slot.m_loop && length > 0.0)
        position = std::fmod(position, length); // the played time counts every past loop
    Stop(&slot);
    if (!slot.m_loop && length > 0.0 && position >= length)
        return; // it would have played out meanwhile: it stays stopped and finishes
    // A position under a millisecond, or a failed seek, starts the stream from its beginning.
    if (position >= 0.001 && slot.m_stream->Seek(position))
    {
        slot.m_played = position;
    }
    else
    {
        slot.m_played = 0.0;
        slot.m_stream->Rewind();
    }
    // Pause acts on a playing slot alone, so a paused sound has to be started before it can be
    // paused again.
    Start(&slot);
    if (slot.m_suspendedPaused)
        Pause(&slot);
}

// Expects every slot locked by OnDefaultDeviceChanged and unlocks each one as soon as it is
// rebuilt. Leaving the loop early would keep the remaining slots locked.
void COpenALPool::RecreateAll()
{
    COpenALPool* pool = Pool();
    for (Slot& slot : pool->m_slots)
    {
        slot.CreateSource();
        if (slot.m_suspended && HaveDevice())
            ResumeSuspended(slot);
        slot.m_lock.unlock();
    }
}

void COpenALPool::OnDefaultDeviceChanged()
{
    COpenALPool* pool = Pool();
    if (pool == nullptr)
        return;
    CDeferredMessages::Scope scope;
    // The pool lock keeps the streaming thread out, and the slot locks hold back the main thread's
    // slot operations until their source exists again.
    std::lock_guard poolLock(pool->m_lock);
    for (Slot& slot : pool->m_slots)
        slot.m_lock.lock();
    // The sources belong to the old context, so they are deleted while it is still current.
    SuspendAll();

    ALCdevice* oldDevice = g_device.load();
    ALCcontext* oldContext = g_context.load();
    // A context should not be current when it is destroyed, and it has to be gone before its
    // device is closed.
    alcMakeContextCurrent(nullptr);
    if (oldContext != nullptr)
        alcDestroyContext(oldContext);
    g_context = nullptr;
    g_device = nullptr;
    if (oldDevice != nullptr)
        alcCloseDevice(oldDevice);

    // The result is not needed: without a device, RecreateAll makes no sources and still unlocks
    // the slots.
    Init(false);
    RecreateAll(); // releases every slot lock
}
} // namespace hx::sound
