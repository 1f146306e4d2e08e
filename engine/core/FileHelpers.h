#pragma once

#include "engine/misc/WideChar.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Loose files and folders. Paths are relative to the working folder or absolute; "\" and "/" are
// one separator; a loose file whose exact name is missing is looked up once more ignoring letter
// case. Wide paths are UTF-16. Safe from any thread unless noted.
namespace hx
{
// Most loose files mapped at once; a further map fails (and says so in the log).
constexpr std::size_t kMaxLooseMappings = 256;

// A read-only view of the whole file, or null (missing, empty, unreadable, or every slot in use).
// Release it with UnmapWholeFile.
const unsigned char* MapWholeFile(std::string_view path, std::size_t& size);
const unsigned char* MapWholeFileW(WStringView path, std::size_t& size);
// Releases a view from MapWholeFile; other pointers are ignored.
void UnmapWholeFile(const void* view);
// Loose views held now.
std::size_t CountLooseMappings();

// 0 when the file is accessible in the mode (0 exists, 2 write, 4 read, 6 both), else -1.
int CheckFileAccess(std::string_view path, int mode);
int CheckFileAccessW(WStringView path, int mode);
// The C runtime's open with its modes ("rb", "wt" ...; text mode writes plain LF). The caller
// closes the stream.
std::FILE* OpenFile(std::string_view path, const char* mode);
std::FILE* OpenFileW(WStringView path, const char* mode);
// True when the file was deleted.
bool DeleteFilePath(WStringView path);

// The working folder; false when the system cannot say.
bool GetCurrentDir(WString& folder);
// Appends more to path with one separator between them; true on success.
bool AppendPath(WString& path, WStringView more);
// a with b appended by AppendPath.
WString JoinPath(WStringView a, WStringView b);
// A name from content as one folder name, for JoinPath: "/", "\" and NUL become "_", and "." or
// ".." get a "_" in front, so the joined path neither climbs out of the folder nor reaches below
// it. An empty name stays empty (JoinPath then adds nothing).
WString SafeFolderName(WStringView name);
// Creates the folder with any missing parents, with the user's default access rights; true when
// it was created, false when it existed already or could not be made.
bool CreateDirectoryTree(WStringView path);
// A file or folder is there.
bool PathExists(WStringView path);
// Renames the file or folder to "<path>.bad", or to "<path>.2.bad", "<path>.3.bad" ... when that
// is taken, so that nothing set aside before is overwritten. The name it is kept under (UTF-8,
// "/" separators), or "" when it could not be renamed.
std::string SetPathAside(WStringView path);
// Neither starts at the root nor with a separator.
bool IsRelativePath(WStringView path);

// Appends the path of every file (not folder) matching a wildcard pattern such as "clips/*.xml"
// ("*" any run, "?" one character, letter case ignored): the pattern's folder part with "\"
// separators and a closing "\", then the name. Not recursive; ordered by name ignoring case.
void ListMatchingFiles(std::vector<WString>& list, WStringView pattern);
// The same for the folders whose names match.
void ListMatchingFolders(std::vector<WString>& list, WStringView pattern);
void ListFiles(std::vector<WString>& list, WStringView pattern);

// The ISO 639 name of the user-interface language (at most 63 characters); false when unknown.
bool GetCurrentUserPreferredLanguage(std::string& code);

// Whether a name matches a wildcard pattern as ListMatchingFiles matches it.
bool MatchesWildcard(std::string_view name, std::string_view pattern);
} // namespace hx
