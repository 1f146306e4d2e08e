#include "engine/platform/audio/AudioDeviceWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
// A private sound server with two null outputs, in a folder of its own; the test switches the
// default output as a desktop's volume control would. Skipped where no server program exists.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() / ("hx-pa-" + std::to_string(random()));
        std::filesystem::create_directories(m_dir);
        m_socket = (m_dir / "native").string();
        std::ofstream(m_dir / "pa.conf") << "load-module module-null-sink sink_name=first\n"
                                            "load-module module-null-sink sink_name=second\n"
                                            "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                         << m_socket << "\nset-default-sink first\n";
        const std::string dir = m_dir.string();
        const std::string command = "HOME=" + dir + " XDG_RUNTIME_DIR=" + dir + " pulseaudio -n -F " + dir +
                                    "/pa.conf --daemonize=no --exit-idle-time=-1 --disallow-exit=no "
                                    "--use-pid-file=no >" +
                                    dir + "/server.log 2>&1 &";
        m_started = std::system(command.c_str()) == 0;
        // Bounded only for a server that never comes up; a working one answers within moments.
        for (int i = 0; i < 500 && m_started && !Answers(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~PrivateSoundServer()
    {
        Control("exit");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    static bool Available()
    {
        return std::system("command -v pulseaudio >/dev/null && command -v pactl >/dev/null") == 0;
    }
    bool Answers() const { return Control("info >/dev/null"); }
    bool Control(const std::string& what) const
    {
        return std::system(("PULSE_SERVER=unix:" + m_socket + " pactl " + what + " 2>/dev/null").c_str()) ==
               0;
    }
    std::string Address() const { return "unix:" + m_socket; }

private:
    std::filesystem::path m_dir;
    std::string m_socket;
    bool m_started = false;
};

TEST(AudioDeviceWatcher, ReportsANewDefaultOutputDeviceByName)
{
    if (!PrivateSoundServer::Available())
        GTEST_SKIP() << "no sound server program on this machine";
    PrivateSoundServer server;
    ASSERT_TRUE(server.Answers());
    ::setenv("PULSE_SERVER", server.Address().c_str(), 1);

    std::mutex mutex;
    std::condition_variable reported;
    std::vector<std::string> names;
    CAudioDeviceWatcher watcher;
    ASSERT_TRUE(watcher.Start(
        [&](const std::string& name)
        {
            std::lock_guard lock(mutex);
            names.push_back(name);
            reported.notify_all();
        }));
    EXPECT_EQ(watcher.GetInitialDevice(), "first");

    ASSERT_TRUE(server.Control("set-default-sink second"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(reported.wait_for(lock, std::chrono::seconds(10), [&] { return !names.empty(); }));
        EXPECT_EQ(names.back(), "second");
    }
    watcher.Stop();
    EXPECT_FALSE(watcher.IsStarted());
    // Nothing is reported once stopped.
    const size_t before = names.size();
    ASSERT_TRUE(server.Control("set-default-sink first"));
    EXPECT_TRUE(server.Answers());
    std::lock_guard lock(mutex);
    EXPECT_EQ(names.size(), before);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/hx-no-sound-server", 1);
}
} // namespace
} // namespace hx::platform
