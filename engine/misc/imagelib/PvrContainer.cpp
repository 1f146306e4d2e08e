/*
 * Reads legacy PVR textures, plain or LZO-packed, and works out their format codes and level
 * sizes. UsePvrFile maps a file, unpacks it if its path asks for that, and passes the bytes to a
 * callback before unmapping; ReadPvrInfo is that path with the header parser as callback. Pixel
 * types are translated to format codes, and code 0 means not loadable throughout. Small packed
 * files share one static buffer, so their bytes must be used before the next unpack.
 */
#include "engine/misc/imagelib/PvrContainer.h"

#include "engine/misc/ByteReader.h"
#include "engine/misc/imagelib/ImageBuffer.h"

#include <cstring>
#include <lzo/lzo1x.h>
#include <new>

namespace hx
{

namespace
{
// The static runs lzo_init once, on the first call, and keeps its result; a failed start therefore
// makes every later unpack fail too.
bool InitLzo()
{
    static const bool ok = lzo_init() == LZO_E_OK;
    return ok;
}

uint8_t* SharedUnpackBuffer()
{
    static uint8_t buffer[kPvrLzoSharedSize];
    return buffer;
}
} // namespace

uint8_t PvrPixelTypeToFormat(uint32_t pixelType)
{
    switch (pixelType)
    {
    case 0:
        return 3;
    case 1:
        return 6;
    case 2:
    case 19:
        return 5;
    case 5:
        return 1;
    case 16:
        return 4;
    case 17:
        return 7;
    case 18:
        return 2;
    case 24:
        return 9;
    case 25:
        return 8;
    case 32:
        return 11;
    case 34:
        return 13;
    case 36:
        return 15;
    case 54:
        return 10;
    default:
        return 0;
    }
}

uint32_t FormatBitsPerPixel(uint32_t format)
{
    static constexpr uint8_t kBits[16] = {0, 32, 32, 16, 16, 16, 16, 16, 4, 2, 4, 4, 8, 8, 8, 8};
    return format < 16 ? kBits[format] : 0;
}

size_t FormatLevelSize(uint32_t format, uint32_t width, uint32_t height)
{
    const uint32_t bits = FormatBitsPerPixel(format);
    if (format >= 8)
    {
        // Rounds up to whole blocks of 16 pixels: 5 x 5 at 4 bits takes 2 x 2 blocks, 4 * 16 * 4 /
        // 8 = 32 bytes.
        const size_t blocksX = (size_t(width) + 3) / 4;
        const size_t blocksY = (size_t(height) + 3) / 4;
        return blocksX * blocksY * 16 * bits / 8;
    }
    return size_t(width) * height * bits / 8;
}

// Reads the fields strictly in file order, height before width, with the skips adding up to the
// full 52 bytes. The header is reset first and filled only after all checks, so a failure leaves
// it with format 0.
bool ParsePvrHeader(const uint8_t* data, size_t size, PvrHeader& header)
{
    header = PvrHeader{};
    CByteReader reader(data, size);
    reader.Skip(4); // the header's own size
    const uint32_t height = reader.ReadU32();
    const uint32_t width = reader.ReadU32();
    reader.Skip(4);                                // mipmap count
    const uint32_t type = reader.ReadU32() & 0xFF; // the low byte of the pixel format flags
    reader.Skip(24);                               // data size, bits per pixel, the four channel masks
    const uint8_t* tag = reader.Take(4);
    reader.Skip(4); // surface count, the last of the kPvrHeaderSize bytes
    // The failure test comes first, so the tag is compared only when every read succeeded.
    if (reader.HasFailed() || std::memcmp(tag, "PVR!", 4) != 0)
        return false;
    const uint8_t format = PvrPixelTypeToFormat(type);
    if (format == 0 || width == 0 || height == 0 || width > misc::imagelib::kMaxImageSide ||
        height > misc::imagelib::kMaxImageSide)
        return false;
    header.m_Width = width;
    header.m_Height = height;
    header.m_PixelType = type;
    header.m_Format = format;
    return true;
}

// The three outputs are written only on success and keep their old values otherwise.
bool ParsePvrHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, uint8_t& format)
{
    PvrHeader header;
    if (!ParsePvrHeader(data, size, header))
        return false;
    width = header.m_Width;
    height = header.m_Height;
    format = header.m_Format;
    return true;
}

bool UnpackPvrLzo(const uint8_t* data, size_t size, PvrLzoUnpacked& out)
{
    out = PvrLzoUnpacked{};
    CByteReader reader(data, size);
    // For a 1008-byte file the stream is bytes 0 to 999, the ignored word starts at 1000 and the
    // unpacked size at 1004.
    reader.SeekFromEnd(8);
    const size_t streamSize = reader.GetPosition();
    reader.Skip(4); // never read
    const uint32_t declared = reader.ReadU32();
    if (reader.HasFailed() || !InitLzo() || declared == 0 || declared > kPvrLzoMaxUnpacked)
        return false;
    std::unique_ptr<uint8_t[]> owned;
    uint8_t* target = SharedUnpackBuffer();
    if (declared > kPvrLzoSharedSize)
    {
        owned.reset(new (std::nothrow) uint8_t[declared]);
        if (!owned)
            return false;
        target = owned.get();
    }
    // Goes in as the room in target and comes back as the bytes written. The safe decompressor
    // stops at that limit, and the equality test below also refuses a stream that ends short of
    // it.
    lzo_uint produced = declared;
    const int result = lzo1x_decompress_safe(data, streamSize, target, &produced, nullptr);
    if (result != LZO_E_OK || produced != declared)
        return false;
    out.m_Data = target;
    out.m_Size = produced;
    // Moving the pointer does not move the block, so m_Data stays valid; for the shared buffer
    // owned is null.
    out.m_Owned = std::move(owned);
    return true;
}

bool UsePvrFile(misc::imagelib::CFileViewSource& files, std::string_view path,
                const std::function<bool(const uint8_t* data, size_t size)>& use)
{
    misc::imagelib::FileView view;
    if (!files.MapFile(path, view))
        return false;
    bool ok = false;
    if (path.find(".pvrlzo") != std::string_view::npos)
    {
        PvrLzoUnpacked unpacked;
        // use is not called when unpacking fails, and unpacked lives until it returns.
        ok = UnpackPvrLzo(view.m_Data, view.m_Size, unpacked) && use(unpacked.m_Data, unpacked.m_Size);
    }
    else
    {
        ok = use(view.m_Data, view.m_Size);
    }
    // Must wait until use has returned: for a plain file its bytes are the mapping itself.
    files.UnmapFile(view);
    return ok;
}

bool ReadPvrInfo(misc::imagelib::CFileViewSource& files, std::string_view path, uint32_t& width,
                 uint32_t& height, uint8_t& format)
{
    return UsePvrFile(files, path,
                      [&](const uint8_t* data, size_t size)
                      { return ParsePvrHeader(data, size, width, height, format); });
}

} // namespace hx
