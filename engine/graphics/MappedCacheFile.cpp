/*
 * Maps a cache file, runs the caller's validator over the bytes and keeps the view only when they
 * are accepted. The source is remembered with the view because Release must hand the view back to
 * the same object.
 */
#include "engine/graphics/MappedCacheFile.h"

#include "engine/core/Log.h"

namespace hx
{

bool CMappedCacheFile::Map(misc::imagelib::CFileViewSource& files, std::string_view path, Validator validate,
                           const char* logTag, const char* what, uint32_t magic)
{
    // Done first, so a failed Map leaves nothing mapped.
    Release();
    misc::imagelib::FileView view;
    if (!files.MapFile(path, view))
        return false;
    std::string reason;
    if (!validate(view.m_Data, view.m_Size, &reason))
    {
        // The revision is the fourth byte, and a file under four bytes counts as revision 0.
        const unsigned version = view.m_Size >= 4 ? unsigned(view.m_Data[3]) : 0;
        CLog::Instance().Write(logTag, kLogError,
                               "%s bindump is corrupted or has another version. Current revision: %u, "
                               "bindump's revision%u",
                               what, 1u, version);
        if (version == (magic >> 24))
            CLog::Instance().Write(logTag, kLogError, "%.*s: %s", int(path.size()), path.data(),
                                   reason.c_str());
        files.UnmapFile(view);
        return false;
    }
    m_MappedFrom = &files;
    m_View = view;
    return true;
}

void CMappedCacheFile::Release()
{
    if (m_MappedFrom)
        m_MappedFrom->UnmapFile(m_View);
    m_MappedFrom = nullptr;
    m_View = {};
}

} // namespace hx
