#include "game/interface/Interface.h"

#include "qe/Level.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
CInterface::CInterface() = default;

void CInterface::Init(CSceneViewStack& stack)
{
    m_Stack = &stack;
}

void CInterface::ResetLevel()
{
    // The inventory and the hint button, which hold the level's things, are still to come.
}

void CInterface::PushMode(std::int32_t mode)
{
    if (GetMode() == mode || m_Top + 1 >= kMaxModes)
    {
        return;
    }
    m_Modes[std::size_t(++m_Top)] = mode;
}

void CInterface::PopMode()
{
    if (m_Top > 0)
    {
        --m_Top;
    }
}

bool CInterface::OnMouseDown(std::int32_t x, std::int32_t y)
{
    switch (GetMode())
    {
    case kModePlay:
    case kModePlayNoArrows:
        return m_HelpFrame.OnClick(x, y);
    case kModeNotepad:
        return true;
    default:
        return false;
    }
}

bool CInterface::OnMouseMove(std::int32_t x, std::int32_t y)
{
    switch (GetMode())
    {
    case kModePlay:
    case kModePlayNoArrows:
        return m_HelpFrame.OnMouseMove(x, y);
    case kModeNotepad:
    case kModeHidden:
        return true;
    default:
        return false;
    }
}

void CInterface::Update()
{
    if (GetMode() == kModeHidden)
    {
        return;
    }
    if (!m_ActiveObject.IsEmpty())
    {
        m_ActiveObject.Update();
    }
}

void CInterface::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_InventorySkin);
    writer.WriteInt(0); // items held
    writer.WriteInt(0);
    for (std::uint32_t i = 0; i < kInventoryTail; ++i)
    {
        writer.WriteInt(0);
    }
    writer.WriteInt(m_MinigamePanel.GetSkipElapsed());
    writer.WriteInt(m_HintSkin);
    for (std::uint32_t i = 1; i < kHintButtonValues; ++i)
    {
        writer.WriteInt(0);
    }
    for (std::uint32_t i = 0; i < kNotepadValues; ++i)
    {
        writer.WriteInt(0);
    }
    writer.WriteInt(m_SideWorld);
    writer.WriteInt(0);
    m_ActiveObject.SaveState(writer);
    m_HelpFrame.SaveState(writer);
    for (std::uint32_t i = 0; i < kTutorialValues; ++i)
    {
        writer.WriteInt(0);
    }
}

bool CInterface::LoadInventory(qe::CStateReader& reader, qe::CLevel& level)
{
    const std::int32_t skin = reader.ReadInt();
    const std::int32_t count = reader.ReadInt();
    reader.ReadInt();
    if (reader.HasFailed() || !IsSkin(skin) || count < 0 || std::uint32_t(count) > kMaxInventoryItems)
    {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        const NameKey path(reader.ReadString()->View());
        reader.ReadInt();
        if (reader.HasFailed() || level.FindObjectByPath(path) == nullptr)
        {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < kInventoryTail; ++i)
    {
        reader.ReadInt();
    }
    m_InventorySkin = skin;
    return !reader.HasFailed();
}

bool CInterface::LoadState(qe::CStateReader& reader, qe::CLevel& level)
{
    if (!LoadInventory(reader, level))
    {
        return false;
    }
    m_MinigamePanel.SetSkipElapsed(reader.ReadInt());
    const std::int32_t hintSkin = reader.ReadInt();
    for (std::uint32_t i = 1; i < kHintButtonValues; ++i)
    {
        reader.ReadInt();
    }
    if (reader.HasFailed() || !IsSkin(hintSkin))
    {
        return false;
    }
    m_HintSkin = hintSkin;
    for (std::uint32_t i = 0; i < kNotepadValues; ++i)
    {
        reader.ReadInt();
    }
    const std::int32_t world = reader.ReadInt();
    reader.ReadInt();
    if (reader.HasFailed() || !IsSkin(world))
    {
        return false;
    }
    m_SideWorld = world;
    if (!m_ActiveObject.LoadState(reader, level) || !m_HelpFrame.LoadState(reader))
    {
        return false;
    }
    for (std::uint32_t i = 0; i < kTutorialValues; ++i)
    {
        reader.ReadInt();
    }
    return !reader.HasFailed();
}
} // namespace hx::game
