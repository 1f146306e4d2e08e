/*
 * Follows the default sink of a PulseAudio server and passes its name to a listener. Start
 * connects through a threaded main loop, asks for the current sink, subscribes to server changes
 * and then launches the dispatcher thread. A change event makes Subscription query the server
 * again; ServerInfo queues the answer through Report, and Dispatch takes it out and calls the
 * listener. The main loop's lock covers the connection, while m_mutex covers the queue between the
 * two threads.
 */
#include "engine/platform/audio/AudioDeviceWatcher.h"

#include "engine/platform/crash/CrashSignals.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace hx::platform
{
struct PulseCallbacks
{
    static void ContextState(pa_context*, void* user)
    {
        auto* self = static_cast<CAudioDeviceWatcher*>(user);
        // Wakes Start, which reads the new state itself; without this signal its wait would not
        // end.
        pa_threaded_mainloop_signal(self->m_mainloop, 0);
    }

    static void ServerInfo(pa_context*, const pa_server_info* info, void* user)
    {
        auto* self = static_cast<CAudioDeviceWatcher*>(user);
        // A failed query arrives with null info; like a server without a default sink, it yields
        // an empty name.
        const char* name =
            (info != nullptr && info->default_sink_name != nullptr) ? info->default_sink_name : "";
        // The first answer belongs to Start, which is waiting for it; later ones are reports.
        if (self->m_waitingForInitial)
        {
            self->m_initialDevice = name;
            self->m_waitingForInitial = false;
            pa_threaded_mainloop_signal(self->m_mainloop, 0);
            return;
        }
        self->Report(name);
    }

    static void Subscription(pa_context* context, pa_subscription_event_type_t type, uint32_t, void* user)
    {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER)
            return;
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE)
            return;
        // The event says only that the server changed, not to what, so the name has to be asked
        // for.
        pa_operation* operation = pa_context_get_server_info(context, &PulseCallbacks::ServerInfo, user);
        if (operation != nullptr)
            pa_operation_unref(operation);
    }
};

CAudioDeviceWatcher::~CAudioDeviceWatcher()
{
    Stop();
}

bool CAudioDeviceWatcher::Start(Listener listener)
{
    if (m_mainloop != nullptr)
        return false;
    m_mainloop = pa_threaded_mainloop_new();
    if (m_mainloop == nullptr)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "hx audio device watcher");
    if (m_context == nullptr)
    {
        Teardown();
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseCallbacks::ContextState, this);
    if (pa_threaded_mainloop_start(m_mainloop) < 0)
    {
        Teardown();
        return false;
    }

    // The loop thread is running now, so the context may be touched only under this lock; each
    // wait below releases it to let callbacks run.
    pa_threaded_mainloop_lock(m_mainloop);
    bool ready = pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    while (ready)
    {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state))
            ready = false;
        else
            pa_threaded_mainloop_wait(m_mainloop);
    }
    if (ready)
    {
        // The device in use now is known before any change is reported.
        m_waitingForInitial = true;
        pa_operation* operation = pa_context_get_server_info(m_context, &PulseCallbacks::ServerInfo, this);
        if (operation == nullptr)
        {
            ready = false;
        }
        else
        {
            // The second condition ends the wait when the query is cancelled without an answer, as
            // on a lost connection.
            while (m_waitingForInitial && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
                pa_threaded_mainloop_wait(m_mainloop);
            pa_operation_unref(operation);
            m_waitingForInitial = false;
        }
    }
    if (ready)
    {
        m_listener = std::move(listener);
        pa_context_set_subscribe_callback(m_context, &PulseCallbacks::Subscription, this);
        pa_operation* operation =
            pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr);
        ready = operation != nullptr;
        if (operation != nullptr)
            pa_operation_unref(operation);
    }
    // Must come before Teardown: stopping the loop joins its thread, which may need this lock to
    // finish.
    pa_threaded_mainloop_unlock(m_mainloop);
    if (!ready)
    {
        Teardown();
        return false;
    }
    m_stopping = false;
    // Reports queued before this point are not lost, as Dispatch checks the queue before it
    // sleeps.
    m_dispatcher = std::thread(&CAudioDeviceWatcher::Dispatch, this);
    return true;
}

void CAudioDeviceWatcher::Report(const char* deviceName)
{
    {
        std::lock_guard lock(m_mutex);
        m_reports.emplace_back(deviceName);
    }
    m_wake.notify_one();
}

void CAudioDeviceWatcher::Dispatch()
{
    // A stack overflow here must still leave a crash dump.
    EnableCrashStackForThisThread();
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stopping || !m_reports.empty(); });
        if (m_stopping)
            return;
        const std::string name = std::move(m_reports.front());
        m_reports.pop_front();
        lock.unlock();
        // The listener may take long (a device rebuild): the server's event thread never waits on it.
        m_listener(name);
        lock.lock();
    }
}

void CAudioDeviceWatcher::Stop()
{
    if (m_mainloop == nullptr)
        return;
    // The event thread goes first, so no Report can refill the queue after it is cleared below.
    Teardown();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_reports.clear();
    }
    m_wake.notify_all();
    if (m_dispatcher.joinable())
        m_dispatcher.join();
}

// Also cleans up after a Start that failed halfway, hence the null checks. Once the loop has
// stopped, no callback can run, so the context is released without the lock.
void CAudioDeviceWatcher::Teardown()
{
    if (m_mainloop != nullptr)
        pa_threaded_mainloop_stop(m_mainloop);
    if (m_context != nullptr)
    {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_mainloop != nullptr)
    {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
    }
}
} // namespace hx::platform
