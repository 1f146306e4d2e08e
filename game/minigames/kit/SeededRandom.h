#pragma once

#include <cstdint>

namespace hx::game::kit
{
// A small generator that a puzzle owns and a test can seed, so a shuffled layout replays exactly.
// A 32-bit linear congruential step; each draw gives 15 bits, as the C library's rand() does.
// Not for anything but game rules.
class CSeededRandom
{
public:
    static constexpr std::uint32_t kMax = 0x7fff;

    explicit CSeededRandom(std::uint32_t seed = 1) : m_State(seed) {}

    void Seed(std::uint32_t seed) { m_State = seed; }
    std::uint32_t GetState() const { return m_State; }
    // 0 .. kMax.
    std::uint32_t Next();
    // 0 .. bound - 1; 0 for a bound of 0 or less.
    std::int32_t Below(std::int32_t bound);

private:
    std::uint32_t m_State;
};
} // namespace hx::game::kit
