// A logo splash from outside, read the way the splash reads it: its size from the file's header
// (as a ".png" and as a ".jpg"), and only a size the splash would show is decoded in full. The
// header must never be read past its bytes, whatever lengths and markers it holds.
#include "engine/misc/imagelib/FileViewSource.h"
#include "engine/misc/imagelib/ImageBuffer.h"
#include "engine/misc/imagelib/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
// Every path is the input.
class CInputSource : public hx::misc::imagelib::CFileViewSource
{
public:
    CInputSource(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool MapFile(std::string_view, hx::misc::imagelib::FileView& view) override
    {
        view.m_Data = m_Data;
        view.m_Size = m_Size;
        return true;
    }
    void UnmapFile(const hx::misc::imagelib::FileView&) override {}

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

// The sides the splash shows; larger ones it leaves out unread.
constexpr std::uint32_t kMaxSide = 4096;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CInputSource source(data, size);
    for (const char* path : {"logos/logo.png", "logos/logo.jpg"})
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!hx::misc::imagelib::ReadImageSize(source, path, width, height) || width == 0 || height == 0 ||
            width > kMaxSide || height > kMaxSide)
            continue;
        hx::ImageBuffer pixels;
        if (hx::misc::imagelib::DecodeImageFile(source, path, pixels) &&
            (pixels.m_Width == 0 || pixels.m_Height == 0 || pixels.m_Pixels == nullptr))
            __builtin_trap();
    }
    return 0;
}
