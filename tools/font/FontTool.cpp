// hx_font: bakes a bitmap font for the engine from a TrueType font.
//   hx_font <font.ttf> <pixel size> <output base> [characters (UTF-8)]
//   hx_font --help
// writes <output base>.png (the glyph image) and <output base>.xml (the font description). Without
// a character list it bakes printable ASCII and the basic Cyrillic letters.

#include "tools/font/FontBaker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by the --help path, which prints it to stdout and exits 0, and by Usage, which prints it
// to stderr and exits 2.
constexpr const char* kUsage =
    "usage: hx_font <font.ttf> <pixel size> <output base> [characters]\n"
    "       hx_font --help\n"
    "writes <output base>.png and <output base>.xml; the pixel size is 4 to 255; the characters\n"
    "(UTF-8, by default printable ASCII and the basic Cyrillic letters) must lie in U+0000..U+FFFF\n"
    "to be baked; those the font lacks are listed and left out\n";

// Returns the exit code for a wrong command line. Run uses 2 for bad arguments and 1 for work that
// failed, so scripts can tell the two apart.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts decimal digits only, with no sign, blanks or suffix, and leaves value untouched when it
// returns false. Leading zeros pass: "016" gives 16.
bool ParsePixelSize(const char* text, int& value)
{
    if (*text == '\0')
        return false;
    int result = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // The bound is tested before the multiplication, so result never grows past 1000 * 10 + 9
        // and a long run of digits cannot overflow int. The exact range is checked after the loop.
        if (*c < '0' || *c > '9' || result > 1000)
            return false;
        result = result * 10 + (*c - '0');
    }
    if (result < 4 || result > 255)
        return false;
    value = result;
    return true;
}

// Strict UTF-8 to code points: false for a broken or overlong sequence or a surrogate.
bool DecodeUtf8(const std::string& text, std::vector<std::uint32_t>& codes)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes. A stray
        // continuation byte (10xxxxxx) or 0xF8 and above matches no case and yields -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // The whole sequence needs extra + 1 bytes, so a text cut off in mid-character is refused
        // here, before the loop below indexes past its end.
        if (extra < 0 || text.size() - i <= std::size_t(extra))
            return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // continuation bytes. For D0 81 the lead gives 0x10, and the next byte makes it 0x10 << 6
        // | 0x01 = 0x401.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        // Smallest code that needs each sequence length, indexed by extra. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        codes.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Gives the code as U+XXXX, followed by the character itself in quotes unless it is an ASCII
// control, which could disturb the terminal. 0x41 becomes "U+0041 'A'", while 0x0A stays "U+000A".
std::string Describe(std::uint32_t code)
{
    char number[16];
    std::snprintf(number, sizeof(number), "U+%04X", unsigned(code));
    std::string text = number;
    if (code >= 0x20 && code != 0x7F)
    {
        std::string utf8;
        if (code < 0x80)
            utf8 += char(code);
        else if (code < 0x800)
            utf8 += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
        else if (code < 0x10000)
            utf8 += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
        else
            utf8 += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)),
                     char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
        text += " '" + utf8 + "'";
    }
    return text;
}

// Prints nothing for an empty list, so Run can call it without checking first.
void ListUnbaked(const std::vector<std::uint32_t>& codes, const char* why)
{
    if (codes.empty())
        return;
    std::string line;
    for (std::uint32_t code : codes)
        line += (line.empty() ? "" : ", ") + Describe(code);
    std::fprintf(stderr, "hx_font: warning: %zu characters not baked (%s): %s\n", codes.size(), why,
                 line.c_str());
}

// Writes in binary mode so that the bytes reach the file unchanged, and prints its own reason on
// failure; callers only need to pass the result on.
bool WriteText(const std::string& path, const std::string& text)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Buffered data may reach the disk only at fclose, so its result counts too. The release keeps
    // the deleter from closing the file a second time, and ok stands last so that the file is
    // closed even after a short write.
    ok = file != nullptr && std::fclose(file.release()) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "hx_font: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return ok;
}

int Run(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 4 || argc > 5)
        return Usage();
    hx::tools::FontBakeRequest request;
    request.fontPath = argv[1];
    if (!ParsePixelSize(argv[2], request.pixelSize))
    {
        std::fprintf(stderr, "hx_font: the pixel size must be a whole number from 4 to 255, not \"%s\"\n",
                     argv[2]);
        return 2;
    }
    const std::string base = argv[3];
    // The extensions are appended directly to the base, so "out/" would produce a file called
    // "out/.png".
    if (base.empty() || base.back() == '/')
    {
        std::fprintf(stderr, "hx_font: the output base \"%s\" names no file\n", argv[3]);
        return 2;
    }
    std::vector<std::uint32_t> beyond;
    if (argc == 5)
    {
        std::vector<std::uint32_t> codes;
        if (!DecodeUtf8(argv[4], codes) || codes.empty())
        {
            std::fprintf(stderr, "hx_font: the characters must be non-empty UTF-8 text\n");
            return 2;
        }
        // The engine's fonts hold 16-bit codes only.
        for (std::uint32_t code : codes)
        {
            if (code > 0xFFFF)
                beyond.push_back(code);
            else
                request.codes.push_back(std::uint16_t(code));
        }
    }
    else
    {
        request.codes = hx::tools::DefaultFontCodes();
    }
    ListUnbaked(beyond, "outside U+0000..U+FFFF");
    hx::tools::BakedFont baked;
    std::string error;
    if (request.codes.empty())
        error = "no character within U+0000..U+FFFF to bake";
    // With an error already set the bake is skipped, and baked keeps its empty defaults, so the
    // listing below prints nothing.
    const bool bakedOk = error.empty() && hx::tools::BakeFont(request, baked, error);
    // Runs before the result is tested, so that codes the baker listed as missing are shown even
    // when the bake failed.
    ListUnbaked(std::vector<std::uint32_t>(baked.missingCodes.begin(), baked.missingCodes.end()),
                "the font has no glyph for them");
    // WritePng runs only after a successful bake, and both report through error, so one message
    // covers either failure.
    if (!bakedOk || !hx::tools::WritePng(base + ".png", baked.width, baked.height, baked.pixels, error))
    {
        std::fprintf(stderr, "hx_font: %s\n", error.c_str());
        return 1;
    }
    if (!WriteText(base + ".xml", baked.descriptionXml))
        return 1;
    std::printf("%s.png: %ux%u, %zu glyphs, %zu kerning pairs\n", base.c_str(), baked.width, baked.height,
                baked.glyphCount, baked.pairCount);
    return 0;
}
} // namespace

// Both handlers fall through to the final return, so an exception ends with the same exit code 1
// as a reported failure.
int main(int argc, char** argv)
{
    // The paths above report their failures; this only keeps a fault of ours from ending in abort.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "hx_font: unexpected failure: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "hx_font: unexpected failure\n");
    }
    return 1;
}
