#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hx
{

// A cache file that passed its reader's validation, kept mapped while the reader uses it in place
// and given back to its source on Release or destruction.
class CMappedCacheFile
{
public:
    using Validator = bool (*)(const uint8_t* data, size_t size, std::string* reason);

    CMappedCacheFile() = default;
    CMappedCacheFile(const CMappedCacheFile&) = delete;
    CMappedCacheFile& operator=(const CMappedCacheFile&) = delete;
    ~CMappedCacheFile() { Release(); }

    // Releases what is mapped, then maps path and keeps it when validate accepts it. A refused file
    // is given back and logged under logTag as "<what> bindump is corrupted or has another
    // version", with validate's reason when the file's revision byte is that of magic. False when
    // the file is missing or refused.
    bool Map(misc::imagelib::CFileViewSource& files, std::string_view path, Validator validate,
             const char* logTag, const char* what, uint32_t magic);
    void Release();

    // Null and 0 while nothing is mapped.
    const uint8_t* Data() const { return m_View.m_Data; }
    size_t Size() const { return m_View.m_Size; }

private:
    misc::imagelib::CFileViewSource* m_MappedFrom = nullptr;
    misc::imagelib::FileView m_View;
};

} // namespace hx
