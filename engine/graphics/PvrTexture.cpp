/*
 * Loads PVR textures by mapping a file, checking its header and handing the bytes behind the
 * header to the texture.
 */
#include "engine/graphics/PvrTexture.h"

#include "engine/graphics/Texture.h"
#include "engine/misc/imagelib/PvrContainer.h"

namespace hx
{

namespace
{
// Works as a list of accepted types: a number absent from the cases is refused before anything is
// uploaded.
bool IsUploadableType(uint32_t type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 2:
    case 5:
    case 16:
    case 17:
    case 18:
    case 19:
    case 24:
    case 25:
    case 32:
    case 34:
    case 36:
    case 54:
        return true;
    default:
        return false;
    }
}
} // namespace

bool UploadPvrData(const uint8_t* data, size_t size, CTexture& texture)
{
    PvrHeader header;
    if (!ParsePvrHeader(data, size, header) || !IsUploadableType(header.m_PixelType))
        return false;
    // The pixel type itself is not passed on; Upload gets the stored bytes and the two dimensions.
    return texture.Upload(data + kPvrHeaderSize, size - kPvrHeaderSize, header.m_Width, header.m_Height);
}

bool LoadPvrTexture(misc::imagelib::CFileViewSource& files, std::string_view path, CTexture* texture)
{
    if (path.empty() || !texture)
        return false;
    return UsePvrFile(files, path,
                      [&](const uint8_t* data, size_t size) { return UploadPvrData(data, size, *texture); });
}

} // namespace hx
