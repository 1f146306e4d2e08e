/*
 * Decodes PNG data held in memory into 32-bit pixels through libpng. Run creates the library
 * structures, reads the header and, when an image is wanted, requests a single output layout and
 * reads the rows straight into the image. The callbacks recover the decoder from the pointer
 * registered with the library, to fetch bytes and to keep messages. Once the jump point is set,
 * every failure goes through png_error and ends at the one cleanup branch in Run.
 */
#include "engine/misc/imagelib/PNGDecoder.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace hx::misc::imagelib
{

namespace
{
void ReadCallback(png_structp png, png_bytep out, png_size_t count)
{
    auto* decoder = static_cast<CPNGDecoder*>(png_get_io_ptr(png));
    if (!decoder->ReadBytes(out, count))
        png_error(png, "Read Error");
}

// libpng requires that an error handler not return, so this jumps to the setjmp in Run after
// storing the message.
[[noreturn]] void ErrorCallback(png_structp png, png_const_charp message)
{
    static_cast<CPNGDecoder*>(png_get_error_ptr(png))->OnLibraryError(message);
    png_longjmp(png, 1);
}

void WarningCallback(png_structp png, png_const_charp message)
{
    static_cast<CPNGDecoder*>(png_get_error_ptr(png))->OnLibraryWarning(message);
}

// Asks for 8-bit BGRA whatever the file holds; true when the library agrees to deliver exactly that.
bool RequestBgra(png_structp png, png_infop info, uint32_t width)
{
    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A tRNS chunk already becomes an alpha channel through png_set_expand, so the opaque filler
    // goes only to files with neither.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 4 &&
           png_get_rowbytes(png, info) == size_t(width) * 4;
}
} // namespace

bool CPNGDecoder::ReadBytes(uint8_t* out, size_t count)
{
    // Compared by subtraction because m_Position + count could wrap for a huge count. A short read
    // copies nothing and leaves the position alone.
    if (count > m_Size - m_Position)
        return false;
    std::memcpy(out, m_Data + m_Position, count);
    m_Position += count;
    return true;
}

// Only trivially destructible objects live in this frame: the library leaves it by longjmp.
bool CPNGDecoder::Run(ImageBuffer* image, uint32_t& width, uint32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, ErrorCallback, WarningCallback);
    if (!png)
    {
        SetError("cannot create the PNG read structure");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetError("cannot create the PNG info structure");
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, this, ReadCallback);
    // A larger header makes png_read_info fail, before any pixel storage is requested.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (!image)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    // Must come before RequestBgra, whose png_read_update_info call fixes the transformations. The
    // result is 7 for an interlaced file and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    if (!RequestBgra(png, info, width))
        png_error(png, "unsupported pixel layout");
    // Every row is written below (interlaced files by their last pass), and a failure clears it.
    if (!image->AllocateUnfilled(width, height))
        png_error(png, "image too large");
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(image->m_Pixels.get() + size_t(y) * width),
                         nullptr);
    // Reads the chunks after the pixels, so a file cut off behind its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace hx::misc::imagelib
