#pragma once

#include <cstdint>

namespace hx::game
{
// The HUD's box of spoken texts. For now it records what it is asked to say and shows nothing.
// Main thread only.
class CSayBoxPanel
{
public:
    // Says the string-table text for the duration in ms; -1 takes the default duration.
    void SayText(std::int32_t textId, std::int32_t duration);
    std::int32_t GetLastTextId() const { return m_LastTextId; }

private:
    std::int32_t m_LastTextId = -1;
};
} // namespace hx::game
