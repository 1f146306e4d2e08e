#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hx
{

class CTexture;

// Uploads the top level of a PVR file as stored (no conversion). False unless the tag, the pixel
// type, the size (equal to the texture's) and the data behind the header all hold.
bool UploadPvrData(const uint8_t* data, size_t size, CTexture& texture);
// Maps the file (unpacking ".pvrlzo"), then UploadPvrData.
bool LoadPvrTexture(misc::imagelib::CFileViewSource& files, std::string_view path, CTexture* texture);

} // namespace hx
