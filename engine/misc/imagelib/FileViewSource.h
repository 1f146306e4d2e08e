#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hx::misc::imagelib
{

// Whole-file, read-only views handed to the decoders. The decoders sit below the file system, so the
// layer that owns the pack file system supplies this (the graphics layer maps through its packs and
// language folder); tests can serve plain files.
struct FileView
{
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    const void* m_Handle = nullptr; // whatever the source needs to give the view back
};

class CFileViewSource
{
public:
    virtual ~CFileViewSource() = default;
    // False when the file does not exist; an existing empty file is a view of size 0.
    virtual bool MapFile(std::string_view path, FileView& view) = 0;
    virtual void UnmapFile(const FileView& view) = 0;
    // Whether the player's language folder holds its own version of the file.
    virtual bool HasLanguageVersion(std::string_view) { return false; }
};

} // namespace hx::misc::imagelib
