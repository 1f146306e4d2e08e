#include "game/interface/SayBoxPanel.h"

namespace hx::game
{
void CSayBoxPanel::SayText(std::int32_t textId, std::int32_t)
{
    m_LastTextId = textId;
}
} // namespace hx::game
