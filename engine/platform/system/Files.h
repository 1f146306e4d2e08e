#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stands in for the Windows file services the engine's file helpers and pack file system use:
// file and folder queries, folder listing, folder creation, deletion, the working folder, and the
// lookup that forgives a wrong letter case. Promises: paths are UTF-8; "\" and "/" are one
// separator in every path given here; nothing blocks longer than the file system does; failures
// return false or an empty result and never end the process. Not locked: the file system itself
// serialises what needs it.

namespace hx::platform
{
// ---- Paths ----

// The path with every "\" turned into "/". Pure.
std::string NormalizeSeparators(std::string_view path);

// The path of an existing file or folder that matches the given one ignoring ASCII letter case,
// component by component, exact components first; false when there is none. Reads folders.
bool FindPathIgnoringCase(std::string_view path, std::string& onDisk);

// The path a loose file is opened under: the exact path when it exists, else its case-insensitive
// match, else (for a file about to be created) the exact path with its folder matched ignoring
// case when that folder exists. Separators are normalised.
std::string ResolveLoosePath(std::string_view path);

// ---- Queries (exact paths) ----

enum class PathKind
{
    Missing,
    File,
    Folder,
    Other,
};

// What is at the path; Missing also when it cannot be examined. Follows symbolic links.
PathKind GetPathKind(std::string_view path);

// The size of a file in bytes; false when it is missing or not a file.
bool GetFileSize(std::string_view path, std::uint64_t& size);

// The runtime's access test with the Windows mode bits: 0 existence, 2 write, 4 read, 6 both.
// 0 when the access is allowed, -1 otherwise.
int CheckAccess(std::string_view path, int mode);

// The working folder, without a trailing separator; false when the system cannot say.
bool GetWorkingFolder(std::string& folder);

// ---- Listing ----

struct FolderEntry
{
    std::string name;
    bool isFolder = false;
};

// The entries of a folder (never "." or ".."), sorted by name bytes; false when it cannot be read.
bool ListFolder(std::string_view folder, std::vector<FolderEntry>& entries);

// ---- Changes ----

enum class MakeFolderResult
{
    Created,
    AlreadyExists,
    Failed,
};

// Creates one folder with the creating user's default access rights (its parent must exist).
MakeFolderResult MakeFolder(std::string_view path);

// Deletes a file (not a folder); true when it was deleted.
bool DeleteFile(std::string_view path);
} // namespace hx::platform
