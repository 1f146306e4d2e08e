/*
 * Makes picture files in memory for the decoder tests, using libpng and libjpeg, and serves files
 * from a map. Both encoders walk the 0xAARRGGBB pixels row by row, split them into samples with
 * the small channel helpers and return the finished file as bytes. The memory source lends
 * pointers into its own vectors and counts them, so a test can check that maps and unmaps balance.
 */
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <png.h>

namespace hx::test
{

namespace
{
// libpng hands over its output piece by piece; the io pointer is the vector that was given to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A vector has nothing to flush. Passing null instead would make libpng use its default flush,
// which treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// The casts here keep the low byte after the shift: 0x80405060 gives A 0x80, R 0x40, G 0x50 and B
// 0x60.
uint8_t A(uint32_t p)
{
    return uint8_t(p >> 24);
}
uint8_t R(uint32_t p)
{
    return uint8_t(p >> 16);
}
uint8_t G(uint32_t p)
{
    return uint8_t(p >> 8);
}
uint8_t B(uint32_t p)
{
    return uint8_t(p);
}
} // namespace

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                               int colorType, bool interlaced)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first. An error inside libpng jumps back here with another value, and
    // the caller gets an empty vector.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<uint32_t> palette;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        // Collects the distinct pixels in order of first appearance. Alpha is part of the
        // comparison, so one colour with two alphas takes two entries.
        for (uint32_t p : pixels)
            if (std::find(palette.begin(), palette.end(), p) == palette.end())
                palette.push_back(p);
        std::vector<png_color> colors;
        std::vector<png_byte> alphas;
        for (uint32_t p : palette)
        {
            colors.push_back(png_color{R(p), G(p), B(p)});
            alphas.push_back(A(p));
        }
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        // The alpha list runs parallel to the palette, one value per entry.
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // Samples per pixel for the colour type, one byte each: an RGB row of 2 pixels takes 6 bytes.
    const int channels = colorType == 0   ? 1
                         : colorType == 2 ? 3
                         : colorType == 3 ? 1
                         : colorType == 4 ? 2
                                          : 4;
    // The rows get their full size here because rowPointers points into them; they must not be
    // resized until the image is written.
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(size_t(width) * channels));
    std::vector<png_bytep> rowPointers;
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t(y) * width + x];
            uint8_t* o = rows[y].data() + size_t(x) * channels;
            switch (colorType)
            {
            case 0:
                // Grey is simply the green channel, not a weighted mix: 0xFF123456 becomes 0x34.
                // The tests build their expected values on this.
                o[0] = G(p);
                break;
            case 2:
                o[0] = R(p), o[1] = G(p), o[2] = B(p);
                break;
            case 3:
                // The palette was built from these same pixels, so the search always finds an
                // entry, and its position is the index.
                o[0] = uint8_t(std::find(palette.begin(), palette.end(), p) - palette.begin());
                break;
            case 4:
                o[0] = G(p), o[1] = A(p);
                break;
            default:
                o[0] = R(p), o[1] = G(p), o[2] = B(p), o[3] = A(p);
                break;
            }
        }
        rowPointers.push_back(rows[y].data());
    }
    // Takes all rows at once, since for an interlaced file libpng goes over them several times.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                int components, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress. The standard one ends the
    // process on a fatal error, so there is no failure return here.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. Pointer
    // and size are valid after jpeg_finish_compress, and the caller frees the block.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which picks the file's colour space from it.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // With this marker readers take the ink values as inverted, which is how the loop below stores
    // them.
    if (components == 4)
        cinfo.write_Adobe_marker = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * components);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (cinfo.next_scanline < height)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t(cinfo.next_scanline) * width + x];
            uint8_t* o = row.data() + size_t(x) * components;
            if (components == 1)
                o[0] = G(p);
            else if (components == 3)
                o[0] = R(p), o[1] = G(p), o[2] = B(p);
            else
                o[0] = R(p), o[1] = G(p), o[2] = B(p), o[3] = 255; // inverted inks: no black
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the output block.
    std::free(buffer);
    return out;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and no error, so callers must check for
    // that.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool CMemoryFiles::MapFile(std::string_view path, misc::imagelib::FileView& view)
{
    const auto it = m_Files.find(path);
    if (it == m_Files.end())
        return false;
    // The view points at the stored bytes. Adding other paths does not move them, as map nodes
    // stay put, but adding the same path again replaces them under an open view.
    view.m_Data = it->second.data();
    view.m_Size = it->second.size();
    view.m_Handle = &it->second;
    ++m_Open;
    return true;
}

void CMemoryFiles::UnmapFile(const misc::imagelib::FileView&)
{
    // Which view comes back is not checked; one unmap too many makes the count negative.
    --m_Open;
}

} // namespace hx::test
