#include "engine/platform/audio/AudioDeviceWatcher.h"

#include <gtest/gtest.h>

namespace hx::platform
{
namespace
{
// The test environment points the client at a server that does not exist, as on a machine
// without sound: nothing may be registered, nothing left running, and no report ever comes.
TEST(AudioDeviceWatcher, WithoutASoundServerNothingIsRegistered)
{
    int reports = 0;
    CAudioDeviceWatcher watcher;
    EXPECT_FALSE(watcher.Start([&](const std::string&) { ++reports; }));
    EXPECT_FALSE(watcher.IsStarted());
    EXPECT_TRUE(watcher.GetInitialDevice().empty());
    watcher.Stop();
    // A second attempt is as safe as the first.
    EXPECT_FALSE(watcher.Start([&](const std::string&) { ++reports; }));
    EXPECT_EQ(reports, 0);
}
} // namespace
} // namespace hx::platform
