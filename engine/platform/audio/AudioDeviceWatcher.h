#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Stands in for the system's default-audio-endpoint notifications. Promises: while started, every
// change of the sound server's default output device is reported once with the new device's
// name, on a thread of the watcher's own (never on the sound server's event thread), one report
// after another. Reports may repeat a name the caller already knows; deduplication is the
// caller's. Without a reachable sound server nothing is registered and Start says so. Built on
// the sound server's server-change subscription (PipeWire serves it as well).

struct pa_threaded_mainloop;
struct pa_context;

namespace hx::platform
{
class CAudioDeviceWatcher
{
public:
    using Listener = std::function<void(const std::string& deviceName)>;

    CAudioDeviceWatcher() = default;
    CAudioDeviceWatcher(const CAudioDeviceWatcher&) = delete;
    CAudioDeviceWatcher& operator=(const CAudioDeviceWatcher&) = delete;
    // Stops the watcher; no report runs after it returns.
    ~CAudioDeviceWatcher();

    // ---- Lifecycle ----

    // Connects (never starting a server itself) and subscribes. False when no server answers or
    // when already started; nothing is left running then. Not thread-safe with Stop.
    bool Start(Listener listener);
    // Disconnects and joins the report thread. Must not be called from a listener.
    void Stop();
    bool IsStarted() const { return m_mainloop != nullptr; }

    // ---- State ----

    // The default output device when Start succeeded (empty when the server names none).
    const std::string& GetInitialDevice() const { return m_initialDevice; }

private:
    friend struct PulseCallbacks;
    void Report(const char* deviceName);
    void Dispatch();
    void Teardown();

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    Listener m_listener;
    std::string m_initialDevice;
    bool m_waitingForInitial = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_reports;
    bool m_stopping = false;
    std::thread m_dispatcher;
};
} // namespace hx::platform
