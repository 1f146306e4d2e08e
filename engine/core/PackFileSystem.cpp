/*
 * Looks files up in an ordered map of mounted packs first and on disk second. The constructor
 * settles the language before it mounts the first pack, because each pack is given the language
 * when it is built. Mapping, existence tests and opening walk the same map in the same order, so
 * they agree on which pack supplies a path. Pack keys and language paths go through
 * NormalizeSeparators first.
 */
#include "engine/core/PackFileSystem.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/platform/system/Files.h"

namespace hx
{
namespace
{
const char kGamePack[] = "game.pack";
}

CPackFileSystem& CPackFileSystem::Instance()
{
    static CPackFileSystem* instance = new CPackFileSystem();
    return *instance;
}

CPackFileSystem::CPackFileSystem()
{
    if (GetCurrentUserPreferredLanguage(m_Language) && !m_Language.empty())
    {
        CLog::Instance().Write("gamepack", kLogInfo, "User preferred language: %s", m_Language.c_str());
        m_LanguageKnown = true;
    }
    else
    {
        // A call that succeeds with an empty code also lands here, so a known language is never
        // empty and LanguagePath cannot build "!langs//...".
        m_Language.clear();
        CLog::Instance().Write("gamepack", kLogInfo, "GetCurrentUserPreferredLanguage() returned false");
    }
    // The result is not needed: without this pack the lookups fall through to the loose files.
    MountPack(kGamePack);
}

CPackFileSystem::~CPackFileSystem() = default;

bool CPackFileSystem::MountPack(const std::string& path)
{
    const std::string key = platform::NormalizeSeparators(path);
    // A pack mounted earlier is left as it is, so turning warm-up on and mounting it again does
    // not warm it up.
    if (m_Packs.count(key) != 0)
        return true;
    auto pack = std::make_unique<CGamePack>(key, m_Language, m_LanguageKnown);
    if (!pack->IsValid())
        return false;
    if (m_WarmUp)
        pack->StartWarmUp();
    m_Packs.emplace(key, std::move(pack));
    return true;
}

void CPackFileSystem::UnmountPack(const std::string& path)
{
    m_Packs.erase(platform::NormalizeSeparators(path));
}

bool CPackFileSystem::IsPackMounted(const std::string& path) const
{
    return m_Packs.count(platform::NormalizeSeparators(path)) != 0;
}

std::string CPackFileSystem::LanguagePath(std::string_view path) const
{
    if (!m_LanguageKnown)
        return {};
    return "!langs/" + m_Language + "/" + platform::NormalizeSeparators(path);
}

const unsigned char* CPackFileSystem::MapFile(std::string_view path, std::size_t& size)
{
    for (const auto& [name, pack] : m_Packs)
    {
        if (const unsigned char* data = pack->GetFileData(path, size))
            return data;
    }
    if (m_LanguageKnown)
    {
        if (const unsigned char* data = MapWholeFile(LanguagePath(path), size))
            return data;
    }
    return MapWholeFile(path, size);
}

void CPackFileSystem::UnmapFile(const void* data)
{
    // Data inside a pack belongs to the pack's mapping and is left alone; other pointers go to
    // UnmapWholeFile. Call this before UnmountPack: once the pack has left the map, its pointers
    // are no longer recognised here and would be passed on as loose mappings.
    for (const auto& [name, pack] : m_Packs)
    {
        if (pack->ContainsPointer(data))
            return;
    }
    UnmapWholeFile(data);
}

bool CPackFileSystem::FileExists(std::string_view path) const
{
    for (const auto& [name, pack] : m_Packs)
    {
        if (pack->HasFile(path))
            return true;
    }
    if (m_LanguageKnown && CheckFileAccess(LanguagePath(path), 0) == 0)
        return true;
    return CheckFileAccess(path, 0) == 0;
}

bool CPackFileSystem::HasLanguageVersion(std::string_view path) const
{
    if (!m_LanguageKnown)
        return false;
    for (const auto& [name, pack] : m_Packs)
    {
        if (pack->HasLanguageVersion(path))
            return true;
    }
    // Reached when no pack has the language version. Unlike FileExists, a plain file at the path
    // does not count.
    return CheckFileAccess(LanguagePath(path), 0) == 0;
}

std::FILE* CPackFileSystem::OpenPackedFile(std::string_view path, std::uint32_t& offset,
                                           std::uint32_t& size) const
{
    for (const auto& [name, pack] : m_Packs)
    {
        if (std::FILE* file = pack->OpenFile(path, offset, size))
            return file;
    }
    return nullptr;
}
} // namespace hx
