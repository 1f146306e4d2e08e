#pragma once

#include <memory>
#include <mutex>

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

namespace hx::platform
{
class CAudioDeviceWatcher;
}

namespace hx::sound
{
// Hears of a new default output device and lets the source pool rebuild on it. One instance per
// process. The sound server reports changes on its own thread; repeated reports of the device
// already known do nothing. Without a sound server nothing is registered and no change ever comes.
class DeviceChangeNotifier
{
public:
    using Callback = void (*)();
    // The data flow of output devices; reports for other flows are ignored.
    static constexpr int kRenderFlow = 0;

    static DeviceChangeNotifier& Instance();

    void SetCallback(Callback callback);
    // Subscribes to the sound server's default-device changes; false (and nothing registered)
    // when no server answers. The device in use at that moment becomes the known one.
    bool Register();
    bool IsRegistered() const;
    // Stops listening; no callback runs after it returns. Called at process exit.
    void Unregister();

    // One report: the flow, the role (ignored), the new default device's id (null reads empty).
    // Runs the callback when the id differs from the known one. Thread-safe.
    void OnDefaultDeviceChanged(int flow, int role, const WChar* id);

    // The id of the last default device reported.
    WString GetDeviceId() const;

private:
    DeviceChangeNotifier();
    ~DeviceChangeNotifier();

    mutable std::mutex m_mutex;
    Callback m_callback = nullptr;
    TFixedString<WChar, 124> m_deviceId;
    std::unique_ptr<platform::CAudioDeviceWatcher> m_watcher;
};
} // namespace hx::sound
