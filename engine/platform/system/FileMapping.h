#pragma once

#include <cstddef>
#include <string_view>

// Stands in for Windows file mapping: a whole file shown read-only in memory. Promises: the bytes
// stay valid and unchanged by this process until the view is released; writing through a view
// faults; an empty file, a folder or a missing file gives no view. Thread-safe. A file that another
// process truncates while mapped can fault on access: content files are not changed under a
// running game.

namespace hx::platform
{
struct FileView
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;

    explicit operator bool() const { return data != nullptr; }
};

// Maps the whole file at the (exact, separator-normalised) path; an empty view on any failure. The
// caller releases it with UnmapFileView.
FileView MapFileReadOnly(std::string_view path);

// Releases a view made by MapFileReadOnly; an empty view is ignored.
void UnmapFileView(const FileView& view);
} // namespace hx::platform
