#pragma once

#include <cstdint>

namespace hx::game
{
// The option words of one profile, at the values a new profile starts with.
struct ProfileOptions
{
    std::uint16_t soundVol = 70;
    std::uint16_t musicVol = 70;
    std::uint16_t voiceVol = 70;
    bool customCursors = true;
    std::uint16_t difficulty = 0;
    bool completed = false;
};
} // namespace hx::game
