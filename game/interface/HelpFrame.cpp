#include "game/interface/HelpFrame.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
namespace
{
bool g_TipsOn = true;
constexpr float kPointerHalf = 5.0f;
} // namespace

bool CHelpFrame::AreTipsOn()
{
    return g_TipsOn;
}

void CHelpFrame::SetTipsOn(bool on)
{
    g_TipsOn = on;
}

void CHelpFrame::OpenAt(float x, float y, std::int32_t textId, bool atPoint)
{
    if (!g_TipsOn)
    {
        return;
    }
    m_TextId = textId;
    if (atPoint)
    {
        m_PointerX = x - kPointerHalf;
        m_PointerY = y - kPointerHalf;
    }
    m_Shown = true;
}

bool CHelpFrame::OnClick(std::int32_t, std::int32_t)
{
    return false;
}

bool CHelpFrame::OnMouseMove(std::int32_t, std::int32_t)
{
    return false;
}

void CHelpFrame::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(g_TipsOn ? 1 : 0);
    writer.WriteInt(m_Shown ? 1 : 0);
    writer.WriteFloat(m_DirectionX);
    writer.WriteFloat(m_DirectionY);
    writer.WriteInt(m_TextId);
    writer.WriteFloat(m_PointerX);
    writer.WriteFloat(m_PointerY);
    writer.WriteFloat(m_FrameX);
    writer.WriteFloat(m_FrameY);
    writer.WriteFloat(m_PointerAngle);
}

bool CHelpFrame::LoadState(qe::CStateReader& reader)
{
    g_TipsOn = reader.ReadInt() != 0;
    m_Shown = reader.ReadInt() != 0;
    m_DirectionX = reader.ReadFloat();
    m_DirectionY = reader.ReadFloat();
    m_TextId = reader.ReadInt();
    m_PointerX = reader.ReadFloat();
    m_PointerY = reader.ReadFloat();
    m_FrameX = reader.ReadFloat();
    m_FrameY = reader.ReadFloat();
    m_PointerAngle = reader.ReadFloat();
    return true;
}
} // namespace hx::game
