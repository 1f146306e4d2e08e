#pragma once

// Fixture videos written at build time by tools/video/make_video_fixtures.sh: every frame is one
// solid grey, luma 16 + 10 x the frame's index ("ramp") or 235 - 10 x the index ("fall").

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hx::test
{
inline std::string VideoFixture(const char* name)
{
    return std::string(HX_VIDEO_FIXTURES) + "/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frame index a ramp luma stands for.
inline int RampIndexFromLuma(int luma)
{
    return static_cast<int>(std::lround((luma - 16) / 10.0));
}

// The frame index a converted ramp pixel stands for (grey: blue = green = red).
inline int RampIndexFromBgra(const uint8_t* pixel)
{
    return RampIndexFromLuma(static_cast<int>(std::lround(pixel[0] * 219.0 / 255.0 + 16.0)));
}

// The frame index that a fall alpha byte stands for.
inline int FallIndexFromAlpha(uint8_t alpha)
{
    const double luma = alpha * 219.0 / 255.0 + 16.0;
    return static_cast<int>(std::lround((235.0 - luma) / 10.0));
}

// Replaces the first occurrence of a byte pattern; false when it is not there.
inline bool Patch(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& from,
                  const std::vector<uint8_t>& to)
{
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    if (at == bytes.end())
        return false;
    std::copy(to.begin(), to.end(), at);
    return true;
}
} // namespace hx::test
