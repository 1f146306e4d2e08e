/*
 * Makes one process at a time the holder of a name, by taking an exclusive flock on a file in the
 * user's runtime folder. The name is turned into a path, the file is opened and locked without
 * waiting, and the open descriptor then carries the lock for the life of the object. AcquireWithin
 * repeats that attempt until a time limit. The heldElsewhere flag separates a name in use from a
 * file that failed.
 */
#include "engine/platform/window/InstanceLock.h"

#include "engine/misc/DiagnosticsHook.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace hx::platform
{
namespace
{
// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? std::string(value) : std::string(fallback);
}

// mkdir -p with owner-only rights for what we create; existing folders are left as they are.
void MakeFolders(const std::string& path)
{
    // Each prefix that ends before a slash or at the end is created in turn: "/run/app" tries
    // "/run", then "/run/app".
    for (std::size_t at = 1; at <= path.size(); ++at)
    {
        if (at == path.size() || path[at] == '/')
        {
            std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            {
                return;
            }
        }
    }
}
} // namespace

std::string RuntimeFolder()
{
    std::string folder = EnvOr("XDG_RUNTIME_DIR", "");
    if (folder.empty())
    {
        folder = EnvOr("TMPDIR", "/tmp");
    }
    // The size test keeps the root folder "/" from becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/')
    {
        folder.pop_back();
    }
    MakeFolders(folder);
    return folder;
}

std::string SafeFileName(std::string_view name)
{
    std::string safe(name);
    for (char& c : safe)
    {
        if (c == '/' || c == '\0')
        {
            c = '_';
        }
    }
    // "." and ".." would name folders, so they become "_." and "_..".
    if (safe.empty() || safe == "." || safe == "..")
    {
        safe = "_" + safe;
    }
    return safe;
}

std::unique_ptr<CInstanceLock> CInstanceLock::TryAcquire(std::string_view name, bool& heldElsewhere)
{
    heldElsewhere = false;
    std::string path = RuntimeFolder() + "/" + SafeFileName(name);
    // O_NOFOLLOW: in a shared temporary folder a planted link must not make us open another file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        misc::ReportDiagnostic("platform", 3, "instance lock %s cannot be opened: %s", path.c_str(),
                               std::strerror(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved first, because close may overwrite errno.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
        {
            heldElsewhere = true;
            return nullptr;
        }
        misc::ReportDiagnostic("platform", 3, "instance lock %s cannot be taken: %s", path.c_str(),
                               std::strerror(error));
        return nullptr;
    }
    return std::unique_ptr<CInstanceLock>(new CInstanceLock(fd, std::move(path)));
}

std::unique_ptr<CInstanceLock> CInstanceLock::AcquireWithin(std::string_view name, int limitMs,
                                                            bool& heldElsewhere)
{
    std::unique_ptr<CInstanceLock> lock = TryAcquire(name, heldElsewhere);
    // Success and a file error both end here; waiting helps only while somebody holds the lock.
    if (!heldElsewhere)
    {
        return lock;
    }
    misc::ReportDiagnostic("platform", 1,
                           "instance lock %s is held; waiting up to %d ms for its holder to end",
                           SafeFileName(name).c_str(), limitMs);
    // flock has no time limit of its own; the holder is ending, so a short poll finds it gone soon.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The limit is tested before each sleep, so a wait may overrun by about one 20 ms step.
    while (heldElsewhere && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lock = TryAcquire(name, heldElsewhere);
    }
    return lock;
}

CInstanceLock::~CInstanceLock()
{
    ::flock(m_Fd, LOCK_UN);
    ::close(m_Fd);
}
} // namespace hx::platform
