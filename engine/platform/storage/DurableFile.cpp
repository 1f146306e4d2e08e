#include "engine/platform/storage/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace hx::platform
{
namespace
{
bool WriteAll(int handle, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// The rename itself is kept only once the folder's entry is on disk too.
void SyncFolderOf(const std::string& file)
{
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}
} // namespace

DurableWriteResult ReplaceFileDurably(std::string_view path, std::span<const std::string_view> pieces)
{
    std::string target(path);
    std::replace(target.begin(), target.end(), '\\', '/');
    const std::string temporary = target + ".tmp";
    const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0)
        return DurableWriteResult::CannotCreate;
    bool ok = std::all_of(pieces.begin(), pieces.end(),
                          [handle](std::string_view piece) { return WriteAll(handle, piece); });
    // On disk before the rename: after a power loss the new name must not stand for an empty file.
    ok = ok && ::fsync(handle) == 0;
    ok = ::close(handle) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
    {
        SyncFolderOf(target);
        return DurableWriteResult::Written;
    }
    ::unlink(temporary.c_str());
    return DurableWriteResult::CannotWrite;
}
} // namespace hx::platform
