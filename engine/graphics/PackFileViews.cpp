/*
 * Adapts the pack file system to the view interface of the image library, forwarding each call to
 * it.
 */
#include "engine/graphics/PackFileViews.h"

#include "engine/core/PackFileSystem.h"

namespace hx
{

CPackFileViews& CPackFileViews::Instance()
{
    static CPackFileViews views(CPackFileSystem::Instance());
    return views;
}

bool CPackFileViews::MapFile(std::string_view path, misc::imagelib::FileView& view)
{
    size_t size = 0;
    const unsigned char* data = m_Files.MapFile(path, size);
    if (!data)
        return false;
    view.m_Data = data;
    view.m_Size = size;
    // The data pointer doubles as the handle, since the pack file system unmaps by that pointer; a
    // null handle is ignored on unmapping.
    view.m_Handle = data;
    return true;
}

void CPackFileViews::UnmapFile(const misc::imagelib::FileView& view)
{
    if (view.m_Handle)
        m_Files.UnmapFile(view.m_Handle);
}

bool CPackFileViews::HasLanguageVersion(std::string_view path)
{
    return m_Files.HasLanguageVersion(path);
}

} // namespace hx
