#include "game/interface/SidePanel.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
void CSidePanel::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_World);
    writer.WriteInt(m_NewNote ? 1 : 0);
}

bool CSidePanel::LoadState(qe::CStateReader& reader)
{
    const std::int32_t world = reader.ReadInt();
    const std::int32_t flag = reader.ReadInt();
    if (reader.HasFailed() || (world != 1 && world != 2) || (flag != 0 && flag != 1))
    {
        return false;
    }
    SetWorld(world);
    m_NewNote = flag != 0;
    return true;
}
} // namespace hx::game
