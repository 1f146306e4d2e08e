#include "engine/misc/imagelib/ImageDecoder.h"

namespace hx::misc::imagelib
{

namespace
{
// The library texts are kept at most this long, as the error handlers always did.
constexpr size_t kMaxMessage = 255;
} // namespace

bool CImageDecoder::ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    Begin(data, size);
    return Run(nullptr, width, height);
}

bool CImageDecoder::Decode(const uint8_t* data, size_t size, ImageBuffer& image)
{
    Begin(data, size);
    // The buffer's storage is kept for the decoder to reuse; a failure gives it back below, so no
    // earlier picture survives one.
    uint32_t width = 0;
    uint32_t height = 0;
    if (Run(&image, width, height))
        return true;
    image.Clear();
    return false;
}

bool CImageDecoder::ReadHeaderFromFile(CFileViewSource& files, std::string_view path, uint32_t& width,
                                       uint32_t& height)
{
    FileView view;
    if (!files.MapFile(path, view))
        return false;
    const bool ok = ReadHeader(view.m_Data, view.m_Size, width, height);
    files.UnmapFile(view);
    return ok;
}

bool CImageDecoder::DecodeFile(CFileViewSource& files, std::string_view path, ImageBuffer& image)
{
    FileView view;
    if (!files.MapFile(path, view))
    {
        image.Clear();
        return false;
    }
    const bool ok = Decode(view.m_Data, view.m_Size, image);
    files.UnmapFile(view);
    return ok;
}

void CImageDecoder::Begin(const uint8_t* data, size_t size)
{
    m_Data = data;
    m_Size = data ? size : 0;
    m_Position = 0;
    m_Error.clear();
    m_Warnings.clear();
}

void CImageDecoder::SetError(const char* message)
{
    m_Error.assign(message ? message : "");
    if (m_Error.size() > kMaxMessage)
        m_Error.resize(kMaxMessage);
}

void CImageDecoder::AddWarning(const char* message)
{
    std::string text(message ? message : "");
    if (text.size() > kMaxMessage)
        text.resize(kMaxMessage);
    m_Warnings.push_back(std::move(text));
}

} // namespace hx::misc::imagelib
