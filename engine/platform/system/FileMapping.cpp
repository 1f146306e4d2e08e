/*
 * Maps a regular file into memory and releases it again. The view carries the length munmap needs,
 * so it must come back unaltered.
 */
#include "engine/platform/system/FileMapping.h"

#include "engine/platform/system/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace hx::platform
{
FileView MapFileReadOnly(std::string_view path)
{
    const std::string normal = NormalizeSeparators(path);
    const int fd = ::open(normal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    FileView view;
    struct stat info;
    // A folder can be opened with O_RDONLY too, and mmap refuses a length of zero; both cases
    // leave the view empty.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (bytes != MAP_FAILED)
        {
            view.data = static_cast<const unsigned char*>(bytes);
            view.size = size;
        }
    }
    // The mapping keeps the file alive on its own.
    ::close(fd);
    return view;
}

void UnmapFileView(const FileView& view)
{
    if (view.data != nullptr)
        ::munmap(const_cast<unsigned char*>(view.data), view.size);
}
} // namespace hx::platform
