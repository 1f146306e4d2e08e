#pragma once

#include "engine/core/GamePack.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hx
{
// Every data file of the game is read through here: the mounted packs in ascending order of their
// paths, then the loose files relative to the working folder. With a user-interface language
// known, each pack's "!langs/<code>/<path>" version is tried before that pack's plain path, and the
// loose language version before the loose plain file. Paths use "/" or "\"; pack names match
// exactly, loose files forgive a wrong letter case. Main thread only.
class CPackFileSystem
{
public:
    // The process-wide file system, created on first call and never destroyed.
    static CPackFileSystem& Instance();

    // Detects the user-interface language and mounts "game.pack". Tests make their own.
    CPackFileSystem();
    CPackFileSystem(const CPackFileSystem&) = delete;
    CPackFileSystem& operator=(const CPackFileSystem&) = delete;
    ~CPackFileSystem();

    // True when mounted now or before; false for a missing or damaged pack (not kept).
    bool MountPack(const std::string& path);
    // Releases the pack's mapping; pointers into it become invalid. Unknown paths are ignored.
    void UnmountPack(const std::string& path);
    bool IsPackMounted(const std::string& path) const;

    // The whole file read-only, or null; release it with UnmapFile. Pointers into a pack stay
    // valid until the pack is unmounted.
    const unsigned char* MapFile(std::string_view path, std::size_t& size);
    void UnmapFile(const void* data);
    // The same lookup as MapFile; loose files are tested, not mapped.
    bool FileExists(std::string_view path) const;
    // Some pack or the loose folder holds the path's language version; false without a language.
    bool HasLanguageVersion(std::string_view path) const;
    // The pack file holding the path (language version first, pack by pack) opened "rb" at its
    // start, for streaming readers: they seek to offset and close it. Loose files are not looked at.
    std::FILE* OpenPackedFile(std::string_view path, std::uint32_t& offset, std::uint32_t& size) const;

    // Off at start: when on, packs mounted afterwards are warmed up.
    void SetWarmUpEnabled(bool enabled) { m_WarmUp = enabled; }
    bool IsWarmUpEnabled() const { return m_WarmUp; }

    bool IsLanguageKnown() const { return m_LanguageKnown; }
    const std::string& GetLanguage() const { return m_Language; }
    // "!langs/<code>/<path>" for a known language, else empty.
    std::string LanguagePath(std::string_view path) const;

private:
    std::map<std::string, std::unique_ptr<CGamePack>> m_Packs;
    std::string m_Language;
    bool m_LanguageKnown = false;
    bool m_WarmUp = false;
};
} // namespace hx
