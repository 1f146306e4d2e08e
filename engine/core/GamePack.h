#pragma once

#include "engine/core/PackFormat.h"
#include "engine/misc/NameIndex.h"
#include "engine/platform/system/FileMapping.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace hx
{
// One mounted pack file, mapped whole and read-only; its directory was checked as a whole when it
// was mapped. Lookups search the language version of a path ("!langs/<code>/<path>") first and then
// the plain path; "\" in a path is read as "/", case matters. They go through a hash index of the
// directory built at mapping time, which answers as FindPackEntry does. Main thread only.
class CGamePack
{
public:
    // Maps the file; a missing file leaves the pack invalid quietly, a damaged, empty or unreadable
    // one (or a folder) with the log line "<path> is invalid: <why>". languageCode is used when
    // languageKnown.
    CGamePack(std::string path, std::string_view languageCode, bool languageKnown);
    CGamePack(const CGamePack&) = delete;
    CGamePack& operator=(const CGamePack&) = delete;
    // Waits for this pack's warm-up, then releases the mapping.
    ~CGamePack();

    bool IsValid() const { return m_View.data != nullptr; }
    const std::string& GetPath() const { return m_Path; }

    // The file's bytes inside the mapping, or null.
    const unsigned char* GetFileData(std::string_view path, std::size_t& size) const;
    // The file's offset from the start of the pack, or -1.
    std::int64_t FindFileLocation(std::string_view path, std::size_t& size) const;
    bool HasFile(std::string_view path) const;
    // True only when the language version is in this pack.
    bool HasLanguageVersion(std::string_view path) const;
    // The pack file opened "rb" at its start when it holds the path (the caller seeks to offset
    // and closes it), else null.
    std::FILE* OpenFile(std::string_view path, std::uint32_t& offset, std::uint32_t& size) const;
    // True when the pointer lies inside the mapping (after its first byte).
    bool ContainsPointer(const void* pointer) const;
    // Pulls the mapping's pages into memory on the process's one warm-up thread; only the first
    // request of the process starts it.
    void StartWarmUp();

    // The directory entries, for tools and tests; empty for an invalid pack.
    const PackEntry* EntriesBegin() const;
    const PackEntry* EntriesEnd() const;

private:
    // Where an entry's bytes are, copied out of the directory, whose entries are 128 bytes apart:
    // a lookup then touches the index, the name it confirms and this dense array.
    struct Location
    {
        std::uint32_t offset;
        std::uint32_t size;
    };

    // Entry numbers, CNameIndex::kNone when absent.
    std::uint32_t FindEntry(std::string_view path) const;
    // FindEntry for a path with "/" only, and for one with "\" to turn first.
    std::uint32_t FindNormalEntry(std::string_view normalPath) const;
    std::uint32_t FindTurnedEntry(std::string_view path) const;
    std::uint32_t FindLanguageEntry(std::string_view normalPath) const;
    // The entry of a name as FindPackEntry over the whole directory finds it, through the index.
    std::uint32_t FindIndexed(std::string_view name) const;
    void BuildIndex();
    // The log line for a path that is there but gave no mapping.
    void ReportUnmappable() const;

    std::string m_Path;
    std::string m_LanguagePrefix; // "!langs/<code>/", empty when no language is known
    platform::FileView m_View;
    // The language range as entry numbers; empty when no language version is there.
    std::uint32_t m_LanguageFirst = 0;
    std::uint32_t m_LanguageEnd = 0;
    CNameIndex m_Index;                      // name -> entry number
    std::unique_ptr<Location[]> m_Locations; // by entry number
};

// Binary search of a sorted directory range by exact name; null when absent or when the path has
// no room in a pack name key (112 bytes or more with its terminator).
const PackEntry* FindPackEntry(std::string_view path, const PackEntry* first, const PackEntry* end);

using PackRangeCallback = void (*)(void* argument, const char* entryName);

// The consecutive entries of a checked pack image whose names start with text: their count, and
// first and end bounds (both null when there are none). The callback, when given, sees each name.
std::size_t FindPackRange(const unsigned char* packBase, std::string_view text, PackRangeCallback callback,
                          void* argument, const PackEntry*& first, const PackEntry*& end);
} // namespace hx
