// pvrtool: makes PVR and PVR-LZO files from raw top-level pixel data.
//   pvrtool pvr <width> <height> <pixel type> <raw data file> <out.pvr>
//   pvrtool lzo <in.pvr> <out.pvrlzo>
#include "tools/pvr/PvrWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    using namespace hx::tools;
    if (argc == 7 && std::strcmp(argv[1], "pvr") == 0)
    {
        PvrImage image;
        image.m_Width = uint32_t(std::strtoul(argv[2], nullptr, 10));
        image.m_Height = uint32_t(std::strtoul(argv[3], nullptr, 10));
        image.m_PixelType = uint32_t(std::strtoul(argv[4], nullptr, 10));
        image.m_BitsPerPixel = PvrBitsPerPixel(image.m_PixelType);
        if (!ReadFile(argv[5], image.m_Data))
        {
            std::fprintf(stderr, "cannot read %s\n", argv[5]);
            return 1;
        }
        return WriteFile(argv[6], WritePvr(image)) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "lzo") == 0)
    {
        std::vector<uint8_t> pvr;
        if (!ReadFile(argv[2], pvr))
        {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        const std::vector<uint8_t> packed = PackPvrLzo(pvr);
        return !packed.empty() && WriteFile(argv[3], packed) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: pvrtool pvr <width> <height> <pixel type> <raw file> <out.pvr>\n"
                         "       pvrtool lzo <in.pvr> <out.pvrlzo>\n");
    return 2;
}
