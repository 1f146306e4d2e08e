#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx::tools
{
// One picture in studio-range Y'CbCr 4:2:0 (BT.601), the form both video decoders of the engine
// turn back into BGRA. Width and height are even.
struct YuvPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> y, cb, cr;
};

// Straight (not premultiplied) 0xAARRGGBB pixels to the colour picture; pixels with zero alpha
// keep their colour, which the alpha picture hides.
YuvPicture ColourPicture(const std::vector<std::uint32_t>& argb, int width, int height);
// The alpha channel as luma (16 transparent .. 235 opaque), chroma neutral.
YuvPicture AlphaPicture(const std::vector<std::uint32_t>& argb, int width, int height);

// A VP8 stream in a WebM file (EBML header, segment info with the duration, one video track,
// a cluster per key frame, cues). False with the reason when the encoder or the file fails; no
// partial file is left behind.
bool WriteWebM(const std::string& path, const std::vector<YuvPicture>& frames, int fps, std::string& error);
// A Theora stream in an Ogg file (".ogv").
bool WriteTheora(const std::string& path, const std::vector<YuvPicture>& frames, int fps, std::string& error);
} // namespace hx::tools
