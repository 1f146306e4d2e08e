#pragma once

#include "engine/misc/imagelib/FileViewSource.h"
#include "engine/misc/imagelib/ImageBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hx::misc::imagelib
{

enum class ImageFileKind
{
    Unknown,
    Png,
    Jpeg,
};

// The text from the last "." compared with ".png" and ".jpg" ignoring case.
ImageFileKind GetImageFileKind(std::string_view path);

// Decodes a ".png" or ".jpg" file; any other extension, a missing file or a refused image: false.
// error (when given) receives the decoder's message.
bool DecodeImageFile(CFileViewSource& files, std::string_view path, ImageBuffer& image,
                     std::string* error = nullptr);
bool ReadImageSize(CFileViewSource& files, std::string_view path, uint32_t& width, uint32_t& height);

} // namespace hx::misc::imagelib
