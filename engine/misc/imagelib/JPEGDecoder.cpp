/*
 * Decodes JPEG data held in memory into 32-bit pixels by plugging its own error handler and data
 * source into libjpeg. Run sets up both, reads the header and, when an image is wanted, pulls
 * scanlines one by one; the library calls back for input whenever its piece is used up. Fatal
 * errors jump from the callback straight back into Run, which destroys the library state and
 * returns false. CMYK pictures take a detour through a row buffer, while others are written
 * directly into the image.
 */
#include "engine/misc/imagelib/JPEGDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace hx::misc::imagelib
{

namespace
{
// libjpeg keeps its whole working set within this; larger progressive files are refused instead of
// growing without bound.
constexpr long kMaxLibraryMemory = 256L * 1024 * 1024;

// m_Public has to stay the first member: the library knows only its address, and the callbacks
// cast that pointer back to the whole struct to reach the jump buffer and the decoder.
struct ErrorManager
{
    jpeg_error_mgr m_Public;
    jmp_buf m_Jump;
    CJPEGDecoder* m_Decoder;
};

// The same first-member rule applies here, for the cast in FillInputBuffer.
struct SourceManager
{
    jpeg_source_mgr m_Public;
    CJPEGDecoder* m_Decoder;
};

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void OutputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    reinterpret_cast<ErrorManager*>(cinfo->err)->m_Decoder->OnLibraryWarning(text);
}

// The library requires that this handler not return. The text is formatted and stored before the
// jump, because Run destroys the library state as soon as it lands.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->m_Decoder->OnLibraryError(text);
    std::longjmp(err->m_Jump, 1);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    const uint8_t* piece = nullptr;
    const size_t count = src->m_Decoder->FillBuffer(piece);
    if (count == 0)
    {
        // An empty input is an error, while one that merely stops early gets a warning and an end
        // marker. ERREXIT does not return, so the lines below run only for the second case.
        if (src->m_Decoder->NothingRead())
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->m_Public.next_input_byte = kFakeEnd;
        src->m_Public.bytes_in_buffer = sizeof(kFakeEnd);
        return TRUE;
    }
    src->m_Public.next_input_byte = piece;
    src->m_Public.bytes_in_buffer = count;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    size_t remaining = size_t(count);
    // With 100 bytes buffered, a skip of 5000 drops 100, refills, drops 4096, refills and steps
    // over the last 804. The loop also ends past the end of the data, since each refill there
    // supplies the two marker bytes.
    while (remaining > src->bytes_in_buffer)
    {
        remaining -= src->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += remaining;
    src->bytes_in_buffer -= remaining;
}

uint8_t Ink(unsigned value, unsigned black, bool inverted)
{
    // Files with the Adobe marker store the inks inverted, as most writers do.
    if (inverted)
        return uint8_t(value * black / 255);
    // Plain inks count up towards dark: value 127 with black 0 gives 128 * 255 / 255 = 128. An
    // inverted file stores the same colour as 128 and 255, and the branch above gives 128 too.
    return uint8_t((255 - value) * (255 - black) / 255);
}

void CmykRowToBgra(const uint8_t* cmyk, uint32_t width, bool inverted, uint32_t* out)
{
    for (uint32_t x = 0; x < width; ++x, cmyk += 4)
    {
        const uint32_t r = Ink(cmyk[0], cmyk[3], inverted);
        const uint32_t g = Ink(cmyk[1], cmyk[3], inverted);
        const uint32_t b = Ink(cmyk[2], cmyk[3], inverted);
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}
} // namespace

size_t CJPEGDecoder::FillBuffer(const uint8_t*& piece)
{
    const size_t count = std::min(kPieceSize, m_Size - m_Position);
    // m_Position never passes m_Size, so the subtraction cannot wrap and a count of 0 means the
    // end of the data.
    if (count == 0)
        return 0;
    std::memcpy(m_Piece.data(), m_Data + m_Position, count);
    m_Position += count;
    piece = m_Piece.data();
    return count;
}

// Only trivially destructible objects live in this frame: the library leaves it by longjmp.
bool CJPEGDecoder::Run(ImageBuffer* image, uint32_t& width, uint32_t& height)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    SourceManager src;
    // Zeroing leaves bytes_in_buffer at 0, which makes the library ask FillInputBuffer for data on
    // its first read.
    std::memset(&src, 0, sizeof(src));
    cinfo.err = jpeg_std_error(&err.m_Public);
    err.m_Public.error_exit = ErrorExit;
    err.m_Public.output_message = OutputMessage;
    err.m_Decoder = this;
    if (setjmp(err.m_Jump))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    src.m_Public.init_source = InitSource;
    src.m_Public.fill_input_buffer = FillInputBuffer;
    src.m_Public.skip_input_data = SkipInputData;
    src.m_Public.resync_to_restart = jpeg_resync_to_restart;
    src.m_Public.term_source = TermSource;
    src.m_Decoder = this;
    cinfo.src = &src.m_Public;

    jpeg_read_header(&cinfo, TRUE);
    const bool inks = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cinfo.saw_Adobe_marker;
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
    // Fills output_width and output_height without starting decompression, so a header-only call
    // can stop right after it.
    jpeg_calc_output_dimensions(&cinfo);
    width = cinfo.output_width;
    height = cinfo.output_height;
    if (!image)
    {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    if (!image->Allocate(width, height))
    {
        SetError("image too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Each output row is width x 4 bytes, so any other component count would not match the buffers
    // passed below.
    if (cinfo.output_components != 4)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    // The row buffer is a member because a local vector would lose its destructor call when the
    // library jumps out.
    if (inks)
        m_Row.resize(size_t(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        uint32_t* out = image->m_Pixels.get() + size_t(cinfo.output_scanline) * width;
        JSAMPROW row = inks ? m_Row.data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            ERREXIT(&cinfo, JERR_BAD_BUFFER_MODE);
        if (inks)
            CmykRowToBgra(m_Row.data(), width, inverted, out);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace hx::misc::imagelib
