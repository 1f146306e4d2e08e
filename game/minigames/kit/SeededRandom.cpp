/*
 * Steps an unsigned state that wraps on overflow and draws from its upper bits; seed 1 first gives
 * 16838.
 */
#include "game/minigames/kit/SeededRandom.h"

namespace hx::game::kit
{
std::uint32_t CSeededRandom::Next()
{
    m_State = m_State * 1103515245u + 12345u;
    return (m_State >> 16) & kMax;
}

std::int32_t CSeededRandom::Below(std::int32_t bound)
{
    if (bound <= 0)
    {
        // Returns without drawing, so the sequence does not move on.
        return 0;
    }
    return std::int32_t(Next() % std::uint32_t(bound));
}
} // namespace hx::game::kit
