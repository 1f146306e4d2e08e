#include "engine/sound/openalpool/DeviceChangeNotifier.h"

#include <gtest/gtest.h>

#include <string>

namespace hx::sound
{
namespace
{
int g_changes = 0;
void CountChange()
{
    ++g_changes;
}

// The notifier alone, with a counting callback in place of the pool: the server reports a
// change once per role and for other flows too, and only a new output device may rebuild.
TEST(DeviceChangeNotifier, OnlyANewOutputDeviceRunsTheCallback)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::Instance();
    notifier.SetCallback(&CountChange);
    EXPECT_FALSE(notifier.Register()); // no sound server in the test environment
    EXPECT_FALSE(notifier.IsRegistered());

    struct Case
    {
        int flow;
        int role;
        const char16_t* id;
        int changesAfter;
    };
    const std::u16string longId(300, u'x');
    const Case cases[] = {
        {DeviceChangeNotifier::kRenderFlow, 0, u"speakers", 1},
        {DeviceChangeNotifier::kRenderFlow, 1, u"speakers", 1}, // the same change for another role
        {DeviceChangeNotifier::kRenderFlow, 2, u"speakers", 1},
        {1, 0, u"microphone", 1}, // capture devices do not matter
        {DeviceChangeNotifier::kRenderFlow, 0, u"headphones", 2},
        {DeviceChangeNotifier::kRenderFlow, 0, nullptr, 3}, // no id reads as the empty id
        {DeviceChangeNotifier::kRenderFlow, 0, u"", 3},
        {DeviceChangeNotifier::kRenderFlow, 0, longId.c_str(), 4},
        {DeviceChangeNotifier::kRenderFlow, 0, longId.c_str(), 4}, // kept cut, compared cut
        {DeviceChangeNotifier::kRenderFlow, 0, u"speakers", 5},
    };
    for (const Case& c : cases)
    {
        notifier.OnDefaultDeviceChanged(c.flow, c.role, c.id);
        EXPECT_EQ(g_changes, c.changesAfter) << std::string(c.id ? "id" : "null") << " flow " << c.flow;
    }
    EXPECT_EQ(notifier.GetDeviceId(), u"speakers");
}
} // namespace
} // namespace hx::sound
