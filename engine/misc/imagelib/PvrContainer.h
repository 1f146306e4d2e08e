#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace hx
{

// The legacy PVR container: a 52-byte header, then the top level's pixel data as stored.
inline constexpr size_t kPvrHeaderSize = 52;
// Small ".pvrlzo" files unpack into one reused buffer of this size.
inline constexpr size_t kPvrLzoSharedSize = 262144;
// Larger files unpack into their own buffer, up to this size (a 4096 x 4096 texture at 32 bits).
inline constexpr size_t kPvrLzoMaxUnpacked = 64u * 1024 * 1024 + kPvrHeaderSize;

struct PvrHeader
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_PixelType = 0;
    uint8_t m_Format = 0; // texture format code, 0 when not loadable
};

// Format code of a pixel type (the low byte of the header's pixel format flags); 0: not loadable.
uint8_t PvrPixelTypeToFormat(uint32_t pixelType);

// Bits per pixel of a format code, the table the video-memory count uses; 0 for unknown codes.
uint32_t FormatBitsPerPixel(uint32_t format);

// Bytes of the top level of a width x height texture of the format: whole 4 x 4 blocks for the
// block-compressed formats (codes 8 to 15), packed rows for the others. 0 for unknown codes.
size_t FormatLevelSize(uint32_t format, uint32_t width, uint32_t height);

// False unless the data holds a whole header with the "PVR!" tag, a size within the decoders' limits
// and a pixel type that maps to a format.
bool ParsePvrHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, uint8_t& format);
bool ParsePvrHeader(const uint8_t* data, size_t size, PvrHeader& header);

// The unpacked bytes of a ".pvrlzo" file. Without an owned buffer the bytes sit in the process-wide
// shared buffer and are valid until the next call.
struct PvrLzoUnpacked
{
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::unique_ptr<uint8_t[]> m_Owned;
};

// LZO1X stream followed by 4 unread bytes and the u32 unpacked size. False (and nothing in out) for a
// file shorter than its trailer, a declared size outside 1..kPvrLzoMaxUnpacked, or a stream that does
// not decode to exactly the declared size, so a bad file never yields what an earlier one left in the
// shared buffer.
bool UnpackPvrLzo(const uint8_t* data, size_t size, PvrLzoUnpacked& out);

// Maps the file and hands use its PVR bytes, unpacked first when the path contains ".pvrlzo"; the
// bytes are valid only during the call. False when the file is missing, does not unpack, or use fails.
bool UsePvrFile(misc::imagelib::CFileViewSource& files, std::string_view path,
                const std::function<bool(const uint8_t* data, size_t size)>& use);

// UsePvrFile, then ParsePvrHeader.
bool ReadPvrInfo(misc::imagelib::CFileViewSource& files, std::string_view path, uint32_t& width,
                 uint32_t& height, uint8_t& format);

} // namespace hx
