#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hx::sound
{
// Message boxes of the sound system are shown only once the showing thread holds none of the
// pool's locks: a box can be modal, and a thread waiting on it must not keep the main thread, the
// streaming thread or the device-change thread waiting on a slot. While a Scope is open on a
// thread, its boxes queue; the outermost Scope shows them as it closes. Open the Scope before
// taking the lock, so that it closes after the lock is released.
class CDeferredMessages
{
public:
    // Shows the box at once, or queues it while a Scope is open on this thread. A box that must
    // be seen even while boxes are silenced lifts the silence for itself alone.
    static void Show(const char* caption, const std::string& text, bool evenIfSilent = false);

    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

// A warning of the decoder or the pool, for the log (category "sound", level 2).
void ReportSoundWarning(const char* text);
} // namespace hx::sound
