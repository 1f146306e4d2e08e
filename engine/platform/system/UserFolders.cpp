/*
 * Picks the per-user data folder from environment values, accepting absolute paths only and
 * leaving the output untouched on failure.
 */
#include "engine/platform/system/UserFolders.h"

#include <cstdlib>

namespace hx::platform
{
namespace
{
std::string WithoutTrailingSeparators(std::string path)
{
    // The size test keeps the root "/" from becoming an empty string.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool ApplicationDataFolderFrom(const char* xdgDataHome, const char* home, std::string& folder)
{
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
    {
        folder = WithoutTrailingSeparators(xdgDataHome);
        return true;
    }
    if (home != nullptr && home[0] == '/')
    {
        folder = WithoutTrailingSeparators(home) + "/.local/share";
        // A home of "/" gives "//.local/share"; one slash is dropped to make it "/.local/share".
        if (folder.rfind("//", 0) == 0)
            folder.erase(0, 1);
        return true;
    }
    return false;
}

bool GetApplicationDataFolder(std::string& folder)
{
    return ApplicationDataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), folder);
}
} // namespace hx::platform
