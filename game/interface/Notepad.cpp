#include "game/interface/Notepad.h"

#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace hx::game
{
namespace
{
constexpr std::int32_t kChipValues = 200;
constexpr std::size_t kMapPageIndex = CNotepad::kMapValues - 1;
constexpr std::uint32_t kFixedRecord =
    4u * (6 + CNotepad::kPagePairs + 2 * CNotepad::kTargetSlots + 2) + 40u + 4u * CNotepad::kMapValues;

struct MapPage
{
    const char* name;
    std::int32_t world;
};
constexpr MapPage kMapPages[] = {{"Realnost", 1}, {"Pirates", 2}, {"Alisa", 2}, {"Realnost5", 1},
                                 {"Map6", 2},     {"Map8", 2},    {"Map10", 2}, {"Map7", 1},
                                 {"Map9", 1},     {"Map11", 1}};

constexpr float kCloseX = 1150.0f;
constexpr float kCloseY = 110.0f;

FloatRect CloseBox(const CImage* image)
{
    return image != nullptr ? FloatRect{kCloseX, kCloseY, float(image->GetWidth()), float(image->GetHeight())}
                            : FloatRect{kCloseX, kCloseY, 0.0f, 0.0f};
}

bool IsFlag(std::int32_t value)
{
    return value == 0 || value == 1;
}
} // namespace

CNotepad::CNotepad()
{
    m_TargetIds.fill(-1);
    m_Map.fill(5);
    m_Map[kChipValues] = 0;
    m_Map[kChipValues + 1] = 0;
    m_Map[kMapPageIndex] = -1;
}

void CNotepad::Init(CInterface& hud)
{
    m_Hud = &hud;
    m_CloseImage = hud::Image("gui_gui_velmoria_notepad_krestik");
}

void CNotepad::Open()
{
    m_Open = true;
}

bool CNotepad::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Open)
    {
        return false;
    }
    const FloatRect box = CloseBox(m_CloseImage);
    const float px = float(x);
    const float py = float(y);
    if (px >= box.x && px < box.x + box.width && py >= box.y && py < box.y + box.height)
    {
        m_Open = false;
        hud::PlaySound("click");
        if (m_Hud != nullptr)
        {
            m_Hud->PopModeWithHint(m_Hud->GetHintButton().IsEnabled());
        }
    }
    return true;
}

void CNotepad::Render(CRenderer& renderer)
{
    if (m_Open && m_CloseImage != nullptr)
    {
        const Color16 white{255, 255, 255, 255};
        renderer.DrawImageFrame(m_CloseImage, CloseBox(m_CloseImage), 0, &white);
    }
}

void CNotepad::AddNote(const char* noteId, const char* tabId)
{
    if (m_Hud != nullptr)
    {
        m_Hud->GetSidePanel().SetNewNote(true);
    }
    CLog::Instance().Write("game", kLogWarning, "Notepad: can't find tab with id '%s'. (note '%s')",
                           tabId != nullptr ? tabId : "", noteId != nullptr ? noteId : "");
}

void CNotepad::SelectMap(const char* name)
{
    m_Map[kMapPageIndex] = -1;
    for (std::size_t i = 0; i < std::size(kMapPages); ++i)
    {
        if (name != nullptr && std::strcmp(kMapPages[i].name, name) == 0)
        {
            m_Map[kMapPageIndex] = std::int32_t(i);
            if (m_Hud != nullptr)
            {
                m_Hud->SetSkin(kMapPages[i].world);
            }
            return;
        }
    }
}

void CNotepad::PushTarget(std::int32_t textId)
{
    m_Ring = m_Ring + 1 >= kTargetSlots ? 0 : m_Ring + 1;
    m_TargetIds[std::size_t(m_Ring)] = textId;
    m_TargetOpen[std::size_t(m_Ring)] = true;
    if (m_Ring == 0)
    {
        m_FirstTarget = true;
    }
}

void CNotepad::CloseTarget(std::int32_t textId)
{
    for (std::size_t i = 0; i < m_TargetIds.size(); ++i)
    {
        if (m_TargetIds[i] == textId)
        {
            m_TargetOpen[i] = false;
        }
    }
}

bool CNotepad::HasOpenTarget() const
{
    for (std::int32_t i = m_Ring; i >= 0; --i)
    {
        if (m_TargetOpen[std::size_t(i)])
        {
            return true;
        }
    }
    return false;
}

std::int32_t CNotepad::NextOpenTarget(bool restart)
{
    if (restart)
    {
        m_TargetCursor = m_Ring;
    }
    for (std::int32_t i = m_TargetCursor; i >= 0; --i)
    {
        if (m_TargetOpen[std::size_t(i)])
        {
            m_TargetCursor = i - 1;
            return m_TargetIds[std::size_t(i)];
        }
    }
    return -1;
}

void CNotepad::OpenPage(const char* name)
{
    for (std::int32_t i = 0; i < kPagePairs; ++i)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%d-%d", 2 * i + 1, 2 * i + 2);
        if (name == nullptr || std::strcmp(text, name) != 0)
        {
            continue;
        }
        if (m_PageOpened[std::size_t(i)])
        {
            return;
        }
        m_PageOpened[std::size_t(i)] = true;
        m_PageOrder[i] = m_OpenedCount;
        m_DiaryPosition = m_OpenedCount;
        m_ShownPair = i;
        ++m_OpenedCount;
        if (m_Hud != nullptr)
        {
            m_Hud->GetSidePanel().Flash();
        }
        return;
    }
}

std::uint32_t CNotepad::GetRecordLength() const
{
    return kFixedRecord + 8u * std::uint32_t(m_PageOrder.size());
}

void CNotepad::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_ShownPair);
    writer.WriteInt(m_DiaryPosition);
    writer.WriteInt(m_OpenedCount);
    writer.WriteInt(m_TipsState);
    writer.WriteBool(m_HelpFrame.IsShown());
    writer.WriteInt(std::int32_t(m_PageOrder.size()));
    for (const auto& [pair, order] : m_PageOrder)
    {
        writer.WriteInt(pair);
        writer.WriteInt(order);
    }
    for (bool opened : m_PageOpened)
    {
        writer.WriteBool(opened);
    }
    for (std::int32_t id : m_TargetIds)
    {
        writer.WriteInt(id);
    }
    for (bool open : m_TargetOpen)
    {
        writer.WriteBool(open);
    }
    writer.WriteInt(m_Ring);
    writer.WriteInt(0);
    m_HelpFrame.SaveState(writer);
    for (std::int32_t value : m_Map)
    {
        writer.WriteInt(value);
    }
}

bool CNotepad::LoadState(qe::CStateReader& reader)
{
    const std::int32_t shownPair = reader.ReadInt();
    const std::int32_t diaryPosition = reader.ReadInt();
    const std::int32_t openedCount = reader.ReadInt();
    const std::int32_t tipsState = reader.ReadInt();
    const std::int32_t helpShown = reader.ReadInt();
    const std::int32_t entries = reader.ReadInt();
    if (reader.HasFailed() || shownPair < -1 || shownPair >= kPagePairs || openedCount < 0 ||
        openedCount > kPagePairs || tipsState < 0 || tipsState > 2 || !IsFlag(helpShown) || entries < 0 ||
        entries > kPagePairs)
    {
        return false;
    }
    std::map<std::int32_t, std::int32_t> order;
    for (std::int32_t i = 0; i < entries; ++i)
    {
        const std::int32_t pair = reader.ReadInt();
        const std::int32_t number = reader.ReadInt();
        if (reader.HasFailed() || pair < 0 || pair >= kPagePairs || number < 0 || number >= kPagePairs ||
            !order.emplace(pair, number).second)
        {
            return false;
        }
    }
    std::array<bool, kPagePairs> opened = {};
    for (bool& flag : opened)
    {
        const std::int32_t value = reader.ReadInt();
        if (!IsFlag(value))
        {
            return false;
        }
        flag = value != 0;
    }
    std::array<std::int32_t, kTargetSlots> ids;
    for (std::int32_t& id : ids)
    {
        id = reader.ReadInt();
    }
    std::array<bool, kTargetSlots> open = {};
    for (bool& flag : open)
    {
        const std::int32_t value = reader.ReadInt();
        if (!IsFlag(value))
        {
            return false;
        }
        flag = value != 0;
    }
    const std::int32_t ring = reader.ReadInt();
    reader.ReadInt();
    if (reader.HasFailed() || ring < -1 || ring >= kTargetSlots)
    {
        return false;
    }
    CHelpFrame help;
    if (!help.LoadState(reader))
    {
        return false;
    }
    std::array<std::int32_t, kMapValues> map = {};
    for (std::int32_t& value : map)
    {
        value = reader.ReadInt();
    }
    if (reader.HasFailed() || map[kMapPageIndex] < -1 || map[kMapPageIndex] > 9)
    {
        return false;
    }
    m_ShownPair = shownPair;
    m_DiaryPosition = diaryPosition;
    m_OpenedCount = openedCount;
    m_TipsState = tipsState;
    m_PageOrder = std::move(order);
    m_PageOpened = opened;
    m_TargetIds = ids;
    m_TargetOpen = open;
    m_Ring = ring;
    m_HelpFrame = help;
    if (helpShown == 0)
    {
        m_HelpFrame.Hide();
    }
    m_Map = map;
    m_Open = false;
    return true;
}
} // namespace hx::game
