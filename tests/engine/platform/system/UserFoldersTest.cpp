/*
 * Checks how the application data folder is chosen: an absolute XDG_DATA_HOME wins, otherwise
 * .local/share under an absolute home, otherwise none. The rules are tested on plain arguments
 * first, then once through the environment.
 */
#include "engine/platform/system/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace hx::platform;

TEST(UserFolders, ApplicationDataFollowsTheBaseDirectoryRules)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* folder; // null: none
    };
    // A trailing slash is dropped before use, so "/data/xdg/" gives "/data/xdg", and a home of "/"
    // gives "/.local/share" without a doubled slash.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg"},
        {"/data/xdg/", "/home/ann", "/data/xdg"},
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann/", "/home/ann/.local/share"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share"}, // relative is invalid, ignored
        {nullptr, "/", "/.local/share"},
        {nullptr, nullptr, nullptr},
        {"", "not-absolute", nullptr},
    };
    for (const Case& c : cases)
    {
        std::string folder;
        EXPECT_EQ(ApplicationDataFolderFrom(c.xdg, c.home, folder), c.folder != nullptr)
            << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
        // Without a folder the return value alone is checked; the output is left unspecified.
        if (c.folder)
        {
            EXPECT_EQ(folder, c.folder);
        }
    }
}

TEST(UserFolders, ReadsTheProcessEnvironment)
{
    ::setenv("XDG_DATA_HOME", "/tmp/hx-user-folder-test", 1);
    std::string folder;
    ASSERT_TRUE(GetApplicationDataFolder(folder));
    EXPECT_EQ(folder, "/tmp/hx-user-folder-test");
}
