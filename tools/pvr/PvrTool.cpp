// pvrtool: makes PVR and PVR-LZO files from raw top-level pixel data.
//   pvrtool pvr <width> <height> <pixel type> <raw data file> <out.pvr>
//   pvrtool lzo <in.pvr> <out.pvrlzo>
//   pvrtool --help
#include "tools/pvr/PvrWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

namespace
{
constexpr const char* kUsage =
    "usage: pvrtool pvr <width> <height> <pixel type> <raw file> <out.pvr>\n"
    "       pvrtool lzo <in.pvr> <out.pvrlzo>\n"
    "       pvrtool --help\n"
    "pixel types: 0 ARGB 4444, 1 ARGB 1555, 2 and 19 RGB 565, 5 ARGB 8888, 16 RGBA 4444,\n"
    "             17 RGBA 5551, 18 RGBA 8888, 24 PVRTC 2 bits, 25 PVRTC 4 bits, 32 DXT1,\n"
    "             34 DXT3, 36 DXT5, 54 ETC\n"
    "the raw file holds exactly the top level of the image in that pixel type\n";

// Returns 2, the code for a wrong command line; failures while reading, checking or writing files
// return 1.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Decimal digits only, no sign, no blanks, within the range.
bool ParseCount(const char* text, uint32_t least, uint32_t& value)
{
    if (*text == '\0')
        return false;
    // Holds 64 bits so that the limit can be tested after each digit without wrapping: 4294967295
    // is accepted, and 4294967296 is still represented exactly when it is refused.
    uint64_t result = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        result = result * 10 + uint64_t(*c - '0');
        if (result > std::numeric_limits<uint32_t>::max())
            return false;
    }
    // The caller sets the lower bound: 1 for a side, 0 for a pixel type, because 0 is itself a
    // valid type. value is written only on success.
    if (result < least)
        return false;
    value = uint32_t(result);
    return true;
}

bool Read(const char* path, std::vector<uint8_t>& bytes)
{
    // ReadFile reports only true or false. Clearing errno first keeps an old error from being
    // printed as the reason; if it is still 0 afterwards, a general text is used.
    errno = 0;
    if (hx::tools::ReadFile(path, bytes))
        return true;
    std::fprintf(stderr, "pvrtool: cannot read %s: %s\n", path,
                 errno != 0 ? std::strerror(errno) : "read error");
    return false;
}

// The counterpart of Read, with the same handling of errno. It prints the reason itself, so
// callers just turn false into exit code 1.
bool Write(const char* path, const std::vector<uint8_t>& bytes)
{
    errno = 0;
    if (hx::tools::WriteFile(path, bytes))
        return true;
    std::fprintf(stderr, "pvrtool: cannot write %s: %s\n", path,
                 errno != 0 ? std::strerror(errno) : "write error");
    return false;
}

// Relies on Run having checked that there are 7 arguments. All numbers are validated before the
// raw file is read, so a wrong command line costs no file access.
int MakePvr(char** argv)
{
    using namespace hx::tools;
    PvrImage image;
    // ParseCount only ensures that the numbers fit 32 bits; the side limit is applied separately,
    // before the sizes are used to compute the expected length.
    if (!ParseCount(argv[2], 1, image.m_Width) || !ParseCount(argv[3], 1, image.m_Height) ||
        image.m_Width > kMaxPvrSide || image.m_Height > kMaxPvrSide)
    {
        std::fprintf(
            stderr, "pvrtool: the width and height must be whole numbers from 1 to %u, not \"%s\" x \"%s\"\n",
            kMaxPvrSide, argv[2], argv[3]);
        return 2;
    }
    // The type has to be known before its bits per pixel and the top level size are looked up
    // below.
    if (!ParseCount(argv[4], 0, image.m_PixelType) || !IsKnownPvrPixelType(image.m_PixelType))
    {
        std::fprintf(stderr, "pvrtool: unknown pixel type \"%s\" (see --help)\n", argv[4]);
        return 2;
    }
    image.m_BitsPerPixel = PvrBitsPerPixel(image.m_PixelType);
    if (!Read(argv[5], image.m_Data))
        return 1;
    // Raw data has no header to check against, so its exact length is the only sign that the size
    // and type match it. A 4 x 4 image in RGBA 8888 needs 4 * 4 * 4 = 64 bytes.
    const uint64_t expected = PvrTopLevelSize(image.m_Width, image.m_Height, image.m_PixelType);
    if (image.m_Data.size() != expected)
    {
        std::fprintf(stderr, "pvrtool: %s holds %zu bytes; a %u x %u image of pixel type %u needs %llu\n",
                     argv[5], image.m_Data.size(), image.m_Width, image.m_Height, image.m_PixelType,
                     static_cast<unsigned long long>(expected));
        return 1;
    }
    return Write(argv[6], WritePvr(image)) ? 0 : 1;
}

// Compresses the complete PVR file held in memory. The input is checked first, so a file that is
// not a PVR is refused with a reason and no output is written.
int MakeLzo(char** argv)
{
    std::vector<uint8_t> pvr;
    if (!Read(argv[2], pvr))
        return 1;
    std::string why;
    if (!hx::tools::IsPvrFile(pvr, why))
    {
        std::fprintf(stderr, "pvrtool: %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    const std::vector<uint8_t> packed = hx::tools::PackPvrLzo(pvr);
    // An empty result is how PackPvrLzo signals failure, so it must not be written as a file.
    if (packed.empty())
    {
        std::fprintf(stderr, "pvrtool: LZO compression of %s failed\n", argv[2]);
        return 1;
    }
    return Write(argv[3], packed) ? 0 : 1;
}

int Run(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The count includes the program name and the command: 7 stands for five operands here, and 4
    // for two below. The functions called index argv without checking it again.
    if (argc == 7 && std::strcmp(argv[1], "pvr") == 0)
        return MakePvr(argv);
    if (argc == 4 && std::strcmp(argv[1], "lzo") == 0)
        return MakeLzo(argv);
    return Usage();
}
} // namespace

// After either handler the function continues to the final return, so an exception gives exit code
// 1, like other failures at run time.
int main(int argc, char** argv)
{
    // The paths above report their failures; this only keeps a fault of ours from ending in abort.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "pvrtool: unexpected failure: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "pvrtool: unexpected failure\n");
    }
    return 1;
}
