#include "game/interface/Tutorial.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
void CTutorial::Show(float, float, float, float, std::int32_t textId, bool)
{
    m_TextId = textId;
    m_State = kStateShowing;
    m_BoxShown = true;
}

void CTutorial::Update()
{
    m_BoxShown = false;
    m_State = 0;
}

void CTutorial::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_Ask ? 1 : 0);
    writer.WriteInt(m_Mode);
}

bool CTutorial::LoadState(qe::CStateReader& reader)
{
    const bool ask = reader.ReadInt() != 0;
    const std::int32_t mode = reader.ReadInt();
    if (reader.HasFailed())
    {
        return false;
    }
    m_Ask = ask;
    m_Mode = mode;
    return true;
}
} // namespace hx::game
