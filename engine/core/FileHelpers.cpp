/*
 * Wraps the platform layer for loose files and folders: mapping, opening, testing, creating,
 * renaming and listing them. The wide-character functions convert UTF-16 paths to UTF-8, and paths
 * to existing files usually go through ResolveLoosePath before the system sees them. The one
 * shared state is a fixed table of mapped views behind a mutex; MapWholeFile fills a slot, and
 * UnmapWholeFile needs that same pointer to free it. Listing runs through ListMatching, which
 * filters a single folder with MatchesWildcard and sorts what is left.
 */
#include "engine/core/FileHelpers.h"

#include "engine/core/Log.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/system/FileMapping.h"
#include "engine/platform/system/Files.h"
#include "engine/platform/system/Language.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace hx
{
namespace
{
// A longer code is refused whole, not cut: 63 characters pass, 64 make
// GetCurrentUserPreferredLanguage return false.
constexpr std::size_t kMaxLanguageCodeLength = 63;

// The loose-mapping table. Readers map from the main thread, but a lock costs nothing here and
// keeps the table whole should a streaming thread ever map too.
struct LooseMappings
{
    std::mutex mutex;
    // A slot is free exactly while its data is null. Mapping, unmapping and counting all depend on
    // that, so a released slot has to be cleared.
    std::array<platform::FileView, kMaxLooseMappings> slots{};
};

LooseMappings& Loose()
{
    // Allocated once and never deleted, so a view released during static destruction still finds a
    // live table and mutex.
    static LooseMappings* table = new LooseMappings();
    return *table;
}

char LowerAscii(char c)
{
    // Only A to Z change. The bytes of multi-byte UTF-8 characters pass through untouched, and the
    // locale has no say.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names that differ only in letter case keep a fixed order among themselves.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        // Compared as unsigned, so UTF-8 bytes above 127 sort after ASCII instead of turning
        // negative where char is signed.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // std::sort does not keep equal items in their order, so this byte comparison puts "A.xml"
    // before "a.xml" whatever order the folder was listed in.
    return a < b;
}

std::string WithoutTextMode(const char* mode)
{
    // Text mode is the plain mode here: files are written with LF line ends.
    std::string result;
    for (const char* p = mode; p != nullptr && *p != '\0'; ++p)
        if (*p != 't')
            result += *p;
    return result;
}
} // namespace

const unsigned char* MapWholeFile(std::string_view path, std::size_t& size)
{
    LooseMappings& table = Loose();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The free slot is sought before anything is mapped, so a full table fails without leaving a
    // view that nobody could release.
    const auto slot = std::find_if(table.slots.begin(), table.slots.end(),
                                   [](const platform::FileView& view) { return view.data == nullptr; });
    if (slot == table.slots.end())
    {
        const std::string text(path);
        CLog::Instance().Write("gamepack", kLogError, "all %zu loose file views in use, cannot map %s",
                               kMaxLooseMappings, text.c_str());
        return nullptr;
    }
    const platform::FileView view = platform::MapFileReadOnly(platform::ResolveLoosePath(path));
    if (!view)
        return nullptr;
    *slot = view;
    // Written on success only; after a null result the caller's size is what it was before.
    size = view.size;
    return view.data;
}

const unsigned char* MapWholeFileW(WStringView path, std::size_t& size)
{
    return MapWholeFile(WideToUtf8(path), size);
}

void UnmapWholeFile(const void* view)
{
    if (view == nullptr)
        return;
    LooseMappings& table = Loose();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (platform::FileView& slot : table.slots)
    {
        // Only the address a view starts at matches. A pointer further into the file releases
        // nothing.
        if (slot.data == view)
        {
            platform::UnmapFileView(slot);
            slot = {};
            return;
        }
    }
}

std::size_t CountLooseMappings()
{
    LooseMappings& table = Loose();
    std::lock_guard<std::mutex> lock(table.mutex);
    return static_cast<std::size_t>(std::count_if(table.slots.begin(), table.slots.end(),
                                                  [](const platform::FileView& view)
                                                  { return view.data != nullptr; }));
}

int CheckFileAccess(std::string_view path, int mode)
{
    return platform::CheckAccess(platform::ResolveLoosePath(path), mode);
}

int CheckFileAccessW(WStringView path, int mode)
{
    return CheckFileAccess(WideToUtf8(path), mode);
}

std::FILE* OpenFile(std::string_view path, const char* mode)
{
    return std::fopen(platform::ResolveLoosePath(path).c_str(), WithoutTextMode(mode).c_str());
}

std::FILE* OpenFileW(WStringView path, const char* mode)
{
    return OpenFile(WideToUtf8(path), mode);
}

bool DeleteFilePath(WStringView path)
{
    return platform::DeleteFile(platform::ResolveLoosePath(WideToUtf8(path)));
}

bool GetCurrentDir(WString& folder)
{
    std::string narrow;
    if (!platform::GetWorkingFolder(narrow))
        return false;
    folder = Utf8ToWide(narrow);
    return true;
}

// The native separator is inserted, so a joined path also works where it leaves the file layer
// (SDL, the C runtime); the file layer reads "\" the same.
bool AppendPath(WString& path, WStringView more)
{
    // Leading separators go first, so a rooted second part still lands below path: "a/" and "\b"
    // give "a/b". A part made of separators alone leaves path as it is.
    while (!more.empty() && (more.front() == u'/' || more.front() == u'\\'))
        more.remove_prefix(1);
    if (more.empty())
        return true;
    // An empty path gets no separator, since "/" in front would turn a relative result into an
    // absolute one.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    path += more;
    return true;
}

WString JoinPath(WStringView a, WStringView b)
{
    WString result(a);
    AppendPath(result, b);
    return result;
}

WString SafeFolderName(WStringView name)
{
    WString safe(name);
    for (WChar& c : safe)
        if (c == u'/' || c == u'\\' || c == 0)
            c = u'_';
    // Tested after the replacement, on the whole name: ".." becomes "_..", while "../x" is already
    // the harmless single name ".._x".
    if (safe == u"." || safe == u"..")
        safe.insert(safe.begin(), u'_');
    return safe;
}

bool CreateDirectoryTree(WStringView path)
{
    std::string normal = platform::NormalizeSeparators(WideToUtf8(path));
    // Closing separators are dropped so that the last level found below is the folder itself; a
    // lone "/" is kept.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    if (normal.empty() || platform::GetPathKind(normal) != platform::PathKind::Missing)
        return false;
    // Each missing level from the top down; a level that exists already is fine on the way.
    std::size_t at = normal.front() == '/' ? 1 : 0;
    for (;;)
    {
        const std::size_t slash = normal.find('/', at);
        // The path from its start up to this separator: "a/b/c" yields "a", then "a/b", then
        // "a/b/c". With no separator left, substr takes the whole string.
        const std::string level = normal.substr(0, slash);
        // A doubled separator gives a level ending in "/", as "a/" in "a//b"; it names a folder
        // already dealt with and is skipped.
        if (!level.empty() && level.back() != '/')
        {
            const platform::MakeFolderResult made = platform::MakeFolder(level);
            if (made == platform::MakeFolderResult::Failed)
                return false;
            // For the last level, "exists already" counts as false too, which covers a folder that
            // something else made since the test above.
            if (slash == std::string::npos)
                return made == platform::MakeFolderResult::Created;
        }
        // Going on from here would wrap npos + 1 to 0 and start the walk again.
        if (slash == std::string::npos)
            return false;
        at = slash + 1;
    }
}

bool PathExists(WStringView path)
{
    return platform::GetPathKind(platform::ResolveLoosePath(WideToUtf8(path))) != platform::PathKind::Missing;
}

std::string SetPathAside(WStringView path)
{
    std::string from = WideToUtf8(path);
    std::replace(from.begin(), from.end(), '\\', '/');
    constexpr int kMostAside = 1000;
    for (int n = 1; n <= kMostAside; ++n)
    {
        const std::string to = n == 1 ? from + ".bad" : from + "." + std::to_string(n) + ".bad";
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as taken. A failed probe
        // also differs from not_found and moves on to the next number.
        if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found)
            continue;
        // Only the first free name is tried. A successful rename clears error, so what the probe
        // left in it does not count as a failure.
        std::filesystem::rename(from, to, error);
        return error ? std::string() : to;
    }
    return std::string();
}

bool IsRelativePath(WStringView path)
{
    return path.empty() || (path.front() != u'/' && path.front() != u'\\');
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    // "*.*" means every name, as the Windows listing reads it.
    if (pattern == "*.*")
        return true;
    // Walks both strings once and remembers the latest "*" for retries. Name "aab" with "*ab": the
    // star first takes nothing, "a" matches, "b" fails on the second "a"; the star then takes one
    // character and "ab" fits.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n])))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            // Mismatch after a star: let that star take one more character and retry the pattern
            // behind it. Earlier stars need no retry, because the latest one can absorb whatever
            // they could.
            p = starP + 1;
            n = ++starN;
        }
        else
            return false;
    }
    // Stars left over match the empty rest, so "clips*" accepts "clips".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace
{
void ListMatching(std::vector<WString>& list, WStringView pattern, bool folders)
{
    std::string narrow = WideToUtf8(pattern);
    std::replace(narrow.begin(), narrow.end(), '/', '\\');
    const std::size_t split = narrow.rfind('\\');
    const std::string folderPart = split == std::string::npos ? std::string() : narrow.substr(0, split + 1);
    const std::string namePattern = split == std::string::npos ? narrow : narrow.substr(split + 1);
    const std::string folder = folderPart.empty() ? std::string(".") : platform::ResolveLoosePath(folderPart);

    std::vector<platform::FolderEntry> entries;
    // A folder that cannot be listed adds nothing; entries already in list stay, here and on
    // success.
    if (!platform::ListFolder(folder, entries))
        return;
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : entries)
    {
        if (entry.isFolder == folders && MatchesWildcard(entry.name, namePattern))
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (const std::string& name : names)
        list.push_back(Utf8ToWide(folderPart + name));
}
} // namespace

void ListMatchingFiles(std::vector<WString>& list, WStringView pattern)
{
    ListMatching(list, pattern, false);
}

void ListMatchingFolders(std::vector<WString>& list, WStringView pattern)
{
    ListMatching(list, pattern, true);
}

void ListFiles(std::vector<WString>& list, WStringView pattern)
{
    ListMatchingFiles(list, pattern);
}

bool GetCurrentUserPreferredLanguage(std::string& code)
{
    // Read into a local first, so code keeps its old value on every false return.
    std::string found;
    if (!platform::GetUserInterfaceLanguage(found) || found.empty() || found.size() > kMaxLanguageCodeLength)
        return false;
    code = std::move(found);
    return true;
}
} // namespace hx
