#pragma once

#include "engine/misc/imagelib/FileViewSource.h"
#include "engine/misc/imagelib/ImageBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx::misc::imagelib
{

// A decoder for one call, made on the stack. The decoders cannot log (they sit below the log): the
// library's error text and its warnings are kept here for the caller to report.
class CImageDecoder
{
public:
    virtual ~CImageDecoder() = default;

    bool ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);
    virtual bool ReadHeaderFromFile(CFileViewSource& files, std::string_view path, uint32_t& width,
                                    uint32_t& height);
    // A failed decode leaves the image empty.
    bool Decode(const uint8_t* data, size_t size, ImageBuffer& image);
    virtual bool DecodeFile(CFileViewSource& files, std::string_view path, ImageBuffer& image);

    // The library's message of the last failure, empty when there was none.
    const std::string& GetError() const { return m_Error; }
    const std::vector<std::string>& GetWarnings() const { return m_Warnings; }

    // Called by the library's callbacks only.
    void OnLibraryError(const char* message) { SetError(message); }
    void OnLibraryWarning(const char* message) { AddWarning(message); }

protected:
    // One pass of the library over the data given to Begin: the header alone when image is null.
    virtual bool Run(ImageBuffer* image, uint32_t& width, uint32_t& height) = 0;

    void Begin(const uint8_t* data, size_t size);
    void SetError(const char* message);
    void AddWarning(const char* message);

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Position = 0;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

} // namespace hx::misc::imagelib
