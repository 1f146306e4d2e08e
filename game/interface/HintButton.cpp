#include "game/interface/HintButton.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
void CHintButton::Reset()
{
    m_State = 0;
    m_Elapsed = 0;
}

void CHintButton::SetSkin(std::int32_t skin)
{
    m_Skin = skin;
    if (skin == 1)
    {
        m_RealWorldSeen = true;
    }
}

void CHintButton::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_RealWorldSeen ? 1 : 0);
    writer.WriteInt(m_Skin);
    writer.WriteInt(m_State);
    writer.WriteInt(m_Elapsed);
}

bool CHintButton::LoadState(qe::CStateReader& reader)
{
    const bool seen = reader.ReadInt() != 0;
    const std::int32_t skin = reader.ReadInt();
    const std::int32_t state = reader.ReadInt();
    const std::int32_t elapsed = reader.ReadInt();
    if (reader.HasFailed() || (skin != 1 && skin != 2) || state < 0 || state > 2 || elapsed < 0)
    {
        return false;
    }
    m_Skin = skin;
    m_RealWorldSeen = seen;
    m_State = state;
    m_Elapsed = elapsed;
    return true;
}
} // namespace hx::game
