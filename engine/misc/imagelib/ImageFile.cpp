/*
 * Picks a PNG or JPEG decoder from the file extension alone and runs it for one call, either for
 * the whole picture or just for its dimensions.
 */
#include "engine/misc/imagelib/ImageFile.h"

#include "engine/misc/TextHelpers.h"
#include "engine/misc/imagelib/JPEGDecoder.h"
#include "engine/misc/imagelib/PNGDecoder.h"

namespace hx::misc::imagelib
{

namespace
{
// Writes error only on failure, so after a success the caller's string still holds whatever it
// held before.
template <typename Decoder>
bool DecodeWith(CFileViewSource& files, std::string_view path, ImageBuffer& image, std::string* error)
{
    Decoder decoder;
    const bool ok = decoder.DecodeFile(files, path, image);
    if (!ok && error)
        *error = decoder.GetError();
    return ok;
}
} // namespace

ImageFileKind GetImageFileKind(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return ImageFileKind::Unknown;
    // The dot stays in the extension, so "dir.v2/photo" yields ".v2/photo" and counts as Unknown.
    const std::string_view extension = path.substr(dot);
    if (EqualsIgnoringAsciiCase(extension, ".png"))
        return ImageFileKind::Png;
    if (EqualsIgnoringAsciiCase(extension, ".jpg"))
        return ImageFileKind::Jpeg;
    return ImageFileKind::Unknown;
}

bool DecodeImageFile(CFileViewSource& files, std::string_view path, ImageBuffer& image, std::string* error)
{
    switch (GetImageFileKind(path))
    {
    case ImageFileKind::Png:
        return DecodeWith<CPNGDecoder>(files, path, image, error);
    case ImageFileKind::Jpeg:
        return DecodeWith<CJPEGDecoder>(files, path, image, error);
    case ImageFileKind::Unknown:
        break;
    }
    // No decoder ran, so the image is emptied here to keep the rule that a failed call leaves no
    // earlier picture; error stays untouched.
    image.Clear();
    return false;
}

bool ReadImageSize(CFileViewSource& files, std::string_view path, uint32_t& width, uint32_t& height)
{
    switch (GetImageFileKind(path))
    {
    case ImageFileKind::Png:
    {
        CPNGDecoder decoder;
        return decoder.ReadHeaderFromFile(files, path, width, height);
    }
    case ImageFileKind::Jpeg:
    {
        CJPEGDecoder decoder;
        return decoder.ReadHeaderFromFile(files, path, width, height);
    }
    case ImageFileKind::Unknown:
        break;
    }
    return false;
}

} // namespace hx::misc::imagelib
