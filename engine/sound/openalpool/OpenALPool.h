#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/OggVorbisStream.h"

namespace hx::sound
{
// Owns the OpenAL device and context and a fixed pool of source slots. Each slot is one source
// with a ring of four queued buffers fed from one Ogg Vorbis stream; a streaming thread refills
// the buffers every 20 ms. On a new default output device the pool tears down its context and
// sources, opens the new default and resumes every slot where it was.
//
// Threads: slot operations come from the main thread (through the sound objects), refills from
// the streaming thread, the device change from the notifier's thread. Locks are re-entrant; the
// pool lock is always taken before slot locks. Every operation is a no-op on OpenAL while there
// is no device.
class COpenALPool
{
public:
    static constexpr int kSlotCount = 64;
    static constexpr int kBufferCount = 4;
    static constexpr size_t kBufferBytes = 8192;
    static constexpr int kStreamIntervalMs = 20;

    enum State : int
    {
        kPlaying = 0,
        kPaused = 1,
        kStopped = 2,
    };

    class Slot
    {
    public:
        Slot();
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        // Snapshots for diagnostics and tests; each takes the slot lock.
        int GetState() const;
        ALuint GetSource() const;
        double GetPlayed() const;
        bool IsLooping() const;

    private:
        friend class COpenALPool;
        void CreateSource();
        void DeleteSource();

        std::unique_ptr<COggVorbisStream> m_stream;
        ALuint m_buffers[kBufferCount] = {};
        int m_nextBuffer = -1;
        ALuint m_source = 0;
        int m_state = kStopped;
        bool m_loop = false;
        float m_gain = 1.0f;
        double m_played = 0.0;
        bool m_suspended = false;
        bool m_suspendedPaused = false;
        double m_savedPosition = 0.0;
        int m_savedTime = 0;
        mutable std::recursive_mutex m_lock;
    };

    // How the pool reaches an output device: the system's default unless a test hands in its
    // own (a loopback device, with the context attributes it needs). Set before the first Init.
    struct DeviceOpener
    {
        std::function<ALCdevice*()> open;
        std::vector<ALCint> contextAttributes;
    };
    static void SetDeviceOpener(DeviceOpener opener);

    // Opens the default device and makes a context; true when audio works. With create (the first
    // call) it also builds the pool, starts the streaming thread and registers for device changes,
    // whether or not a device was found.
    static bool Init(bool create);
    static bool HasDevice();
    // The current output device, for a test that renders a loopback device; null without one.
    static ALCdevice* GetDevice();

    static Slot* AcquireSlot(const char* path);
    static void ReleaseSlot(Slot* slot);
    static void Start(Slot* slot);
    static void Stop(Slot* slot);
    static void Pause(Slot* slot);
    static void Resume(Slot* slot);
    static void Seek(Slot* slot, double seconds);
    static void SetGain(Slot* slot, float gain);
    static void SetLoop(Slot* slot, bool loop);
    static bool IsFinished(Slot* slot);
    static void UpdateState(Slot* slot);
    static double GetLength(Slot* slot);

    // One pass of the streaming thread over every slot that holds a stream. Tests call it between
    // rendering steps to drive the refills deterministically.
    static void RefillAll();

    // Rebuilds the device and context on the new default device and resumes every slot.
    static void OnDefaultDeviceChanged();

private:
    COpenALPool();
    static COpenALPool* Pool();
    static void StreamThread();
    static void ShutDownAtExit();

    static Slot* FindFreeSlot();
    static size_t FillBuffer(Slot& slot, void* destination, size_t maxBytes);
    static void Refill(Slot& slot);
    static bool QueueBuffer(Slot& slot, ALuint buffer, const void* data, size_t bytes);
    static void SuspendAll();
    static void RecreateAll();
    static void ResumeSuspended(Slot& slot);

    Slot m_slots[kSlotCount];
    std::recursive_mutex m_lock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
} // namespace hx::sound
