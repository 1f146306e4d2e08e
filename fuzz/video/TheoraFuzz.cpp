// Feeds arbitrary bytes to the Theora stream reader as an Ogg file, then plays it the way a
// player does: duration, frames with conversion, a rewind.
#include "engine/video/ColorConversion.h"
#include "engine/video/TheoraStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::graphics::CTheoraStream stream;
    if (!stream.Open(std::vector<uint8_t>(data, data + size)))
        return 0;
    stream.MeasureDuration();
    const int width = stream.GetPictureWidth();
    const int height = stream.GetPictureHeight();
    if (static_cast<int64_t>(width) * height > 4096 * 4096)
        return 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 8 && !stream.IsAtEnd(); ++i)
        {
            stream.DecodeNext();
            yuv_buffer picture{};
            if (stream.GetPicture(picture))
                hx::ConvertTheoraPicture(picture, {pixels.data(), width, height});
        }
        stream.Rewind();
    }
    return 0;
}
