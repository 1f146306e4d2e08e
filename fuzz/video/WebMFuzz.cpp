// Feeds arbitrary bytes to the WebM reader and VP8 decoder as a video file, then plays it the
// way a player does: first frame, decoding ahead, seeks both ways.
#include "engine/video/ColorConversion.h"
#include "engine/video/HXMkvReader.h"
#include "engine/video/WebMDecoder.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    auto reader = std::make_unique<hx::graphics::HXMkvReader>();
    if (reader->OpenPacked(file, 0, static_cast<int64_t>(size)) != 0)
    {
        std::fclose(file);
        return 0;
    }
    hx::graphics::CWebMDecoder decoder;
    if (!decoder.Open(std::move(reader)))
        return 0;
    if (static_cast<int64_t>(decoder.GetWidth()) * decoder.GetHeight() > 4096 * 4096)
        return 0; // a buffer that large is the players' to refuse, not the fuzzer's to allocate
    std::vector<uint8_t> pixels(static_cast<size_t>(decoder.GetWidth()) * decoder.GetHeight() * 4);
    const hx::BgraBuffer out{pixels.data(), decoder.GetWidth(), decoder.GetHeight()};
    decoder.DecodeNext();
    for (int i = 0; i < 4; ++i)
    {
        decoder.Advance(decoder.DecodeAhead());
        if (const vpx_image_t* picture = decoder.GetFrame())
            hx::ConvertVpxImage(*picture, out);
    }
    const int64_t duration = decoder.GetDuration();
    for (int64_t t : {duration - 1, duration / 2, int64_t{0}, duration / 3 + 1})
    {
        decoder.Seek(t);
        if (const vpx_image_t* picture = decoder.GetFrame())
            hx::ConvertVpxImage(*picture, out);
    }
    return 0;
}
