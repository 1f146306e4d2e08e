#include "engine/sound/openalpool/DeviceChangeNotifier.h"

#include "engine/misc/TextConversion.h"
#include "engine/platform/audio/AudioDeviceWatcher.h"

namespace hx::sound
{
namespace
{
WString ToWide(const std::string& text)
{
    return Utf8ToWide(text);
}
} // namespace

DeviceChangeNotifier& DeviceChangeNotifier::Instance()
{
    // Lives until the process ends, like the pool that it serves.
    static DeviceChangeNotifier* instance = new DeviceChangeNotifier();
    return *instance;
}

DeviceChangeNotifier::DeviceChangeNotifier() = default;
DeviceChangeNotifier::~DeviceChangeNotifier() = default;

void DeviceChangeNotifier::SetCallback(Callback callback)
{
    std::lock_guard lock(m_mutex);
    m_callback = callback;
}

bool DeviceChangeNotifier::Register()
{
    std::lock_guard lock(m_mutex);
    if (m_watcher)
        return true;
    auto watcher = std::make_unique<platform::CAudioDeviceWatcher>();
    const bool started = watcher->Start(
        [this](const std::string& device)
        {
            const WString id = ToWide(device);
            OnDefaultDeviceChanged(kRenderFlow, 0, id.c_str());
        });
    if (!started)
        return false;
    const WString current = ToWide(watcher->GetInitialDevice());
    m_deviceId.Set(WStringView(current));
    m_watcher = std::move(watcher);
    return true;
}

void DeviceChangeNotifier::Unregister()
{
    std::unique_ptr<platform::CAudioDeviceWatcher> watcher;
    {
        std::lock_guard lock(m_mutex);
        watcher = std::move(m_watcher);
    }
    // Stopped outside the lock: a report in flight takes it on its way to the callback.
    if (watcher)
        watcher->Stop();
}

bool DeviceChangeNotifier::IsRegistered() const
{
    std::lock_guard lock(m_mutex);
    return m_watcher != nullptr;
}

void DeviceChangeNotifier::OnDefaultDeviceChanged(int flow, int role, const WChar* id)
{
    (void)role; // one change is reported once per role; the id test below absorbs the repeats
    TFixedString<WChar, 124> newId;
    if (id != nullptr)
        newId.Set(id);
    if (flow != kRenderFlow)
        return;
    Callback callback = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (newId.Equals(m_deviceId))
            return;
        m_deviceId = newId;
        callback = m_callback;
    }
    if (callback != nullptr)
        callback();
}

WString DeviceChangeNotifier::GetDeviceId() const
{
    std::lock_guard lock(m_mutex);
    return WString(m_deviceId.View());
}
} // namespace hx::sound
