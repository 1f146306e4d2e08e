#pragma once

#include <memory>
#include <string>
#include <string_view>

// Stands in for the named mutex the single-instance check creates. Promises: at most one holder
// per name and user at a time, across processes; the lock goes away with its holder, also when
// the process dies. It is an exclusive advisory lock on a file of that name in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the temporary folder).

namespace hx::platform
{
class CInstanceLock
{
public:
    // Takes the lock named name. Null when another holder has it (heldElsewhere true) or the lock
    // file cannot be opened (heldElsewhere false, a diagnostic line says why).
    static std::unique_ptr<CInstanceLock> TryAcquire(std::string_view name, bool& heldElsewhere);
    // TryAcquire, and while another holder has the lock, again until it lets go or limitMs have
    // passed (then null, heldElsewhere true). Blocks the calling thread; for a start that found
    // the holder ending. A diagnostic line says when it begins to wait.
    static std::unique_ptr<CInstanceLock> AcquireWithin(std::string_view name, int limitMs,
                                                        bool& heldElsewhere);
    // Releases the lock (the file stays; it holds nothing).
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    CInstanceLock(int fd, std::string path) : m_Fd(fd), m_Path(std::move(path)) {}
    int m_Fd;
    std::string m_Path;
};

// The folder for per-user locks and channels: $XDG_RUNTIME_DIR when set, else $TMPDIR, else /tmp.
// Created (owner only) when missing.
std::string RuntimeFolder();
// A name made safe for one path component: '/' and NUL become '_'; an empty name becomes "_".
std::string SafeFileName(std::string_view name);
} // namespace hx::platform
