/*
 * Wraps the POSIX file calls behind functions that accept either separator. Each public function
 * normalises its path first, so the system calls see only "/". The lookup that ignores letter case
 * walks a path one component at a time, listing a folder only where the exact name is absent;
 * ResolveLoosePath builds on it to choose the name a file is opened or created under.
 */
#include "engine/platform/system/Files.h"

#include "engine/misc/TextHelpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace hx::platform
{
namespace
{
std::string JoinComponent(const std::string& base, std::string_view component)
{
    // An empty base stands for the working folder, so the result stays relative; adding "/" here
    // would turn it into a path from the root.
    if (base.empty())
        return std::string(component);
    if (base.back() == '/')
        return base + std::string(component);
    return base + "/" + std::string(component);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}
} // namespace

std::string NormalizeSeparators(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Takes the first match at each level and never goes back: once an exact "Data" is found, a
// sibling "data" is not tried, even if the rest of the path exists only there. onDisk is written
// on success only.
bool FindPathIgnoringCase(std::string_view path, std::string& onDisk)
{
    const std::string normal = NormalizeSeparators(path);
    if (normal.empty())
        return false;
    std::string current = normal.front() == '/' ? "/" : "";
    size_t pos = current.size();
    // pos ends one past the size, after the last component. Empty components are skipped, so
    // "a//b/" comes out as "a/b".
    while (pos <= normal.size())
    {
        size_t end = normal.find('/', pos);
        if (end == std::string::npos)
            end = normal.size();
        const std::string_view component(normal.data() + pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        std::string candidate = JoinComponent(current, component);
        if (component != "." && component != ".." && !Exists(candidate))
        {
            std::vector<FolderEntry> entries;
            if (!ListFolder(current.empty() ? "." : current, entries))
                return false;
            // The entries are sorted by bytes, so among several matches the choice is stable:
            // "DATA" wins over "Data".
            const auto match = std::find_if(entries.begin(), entries.end(),
                                            [&](const FolderEntry& entry)
                                            { return EqualsIgnoringAsciiCase(entry.name, component); });
            if (match == entries.end())
                return false;
            candidate = JoinComponent(current, match->name);
        }
        current = std::move(candidate);
    }
    if (current.empty() || !Exists(current))
        return false;
    onDisk = std::move(current);
    return true;
}

std::string ResolveLoosePath(std::string_view path)
{
    std::string normal = NormalizeSeparators(path);
    if (normal.empty() || Exists(normal))
        return normal;
    std::string found;
    if (FindPathIgnoringCase(normal, found))
        return found;
    // The file itself is absent, so only its folder is matched: "Saves/New.sav" beside an existing
    // "saves" becomes "saves/New.sav", which keeps new files out of a second folder differing only
    // in case. A path directly under the root, or one ending in "/", has no folder and name to
    // split.
    const size_t slash = normal.rfind('/');
    if (slash != std::string::npos && slash != 0 && slash + 1 < normal.size())
    {
        std::string folder;
        if (FindPathIgnoringCase(std::string_view(normal).substr(0, slash), folder))
            return folder + normal.substr(slash);
    }
    return normal;
}

PathKind GetPathKind(std::string_view path)
{
    struct stat info;
    if (::stat(NormalizeSeparators(path).c_str(), &info) != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

bool GetFileSize(std::string_view path, std::uint64_t& size)
{
    struct stat info;
    if (::stat(NormalizeSeparators(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

int CheckAccess(std::string_view path, int mode)
{
    // F_OK is zero, so mode 0 tests existence alone, and mode 6 asks for both rights in one call.
    int bits = F_OK;
    if (mode & 2)
        bits |= W_OK;
    if (mode & 4)
        bits |= R_OK;
    return ::access(NormalizeSeparators(path).c_str(), bits) == 0 ? 0 : -1;
}

bool GetWorkingFolder(std::string& folder)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            folder = std::move(buffer);
            return true;
        }
        // ERANGE means the buffer was too short, so it doubles from 256 bytes. Any other error
        // ends the search, as does a buffer already past 1 MiB, which bounds the loop.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool ListFolder(std::string_view folder, std::vector<FolderEntry>& entries)
{
    const std::string path = NormalizeSeparators(folder);
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (dir == nullptr)
        return false;
    std::vector<FolderEntry> found;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Some file systems report no entry type, and a link's type says nothing about its target.
        // Both cases take a further stat, which follows the link, so a link to a folder counts as
        // a folder.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            isFolder = GetPathKind(JoinComponent(path, name)) == PathKind::Folder;
        found.push_back({std::string(name), isFolder});
    }
    ::closedir(dir);
    // readdir returns entries in no particular order.
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    entries = std::move(found);
    return true;
}

MakeFolderResult MakeFolder(std::string_view path)
{
    const std::string normal = NormalizeSeparators(path);
    if (::mkdir(normal.c_str(), 0777) == 0)
        return MakeFolderResult::Created;
    // mkdir gives EEXIST for a plain file of that name as well, which must count as a failure.
    if (errno == EEXIST && GetPathKind(normal) == PathKind::Folder)
        return MakeFolderResult::AlreadyExists;
    return MakeFolderResult::Failed;
}

bool DeleteFile(std::string_view path)
{
    return ::unlink(NormalizeSeparators(path).c_str()) == 0;
}
} // namespace hx::platform
