#include "engine/core/InputReplay.h"

#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SystemIntegration.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/TextConversion.h"

namespace hx
{
namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* bytes) { return std::uint16_t(bytes[0] | bytes[1] << 8); }

InputReplayRecord DecodeRecord(const std::uint8_t* bytes)
{
    InputReplayRecord record;
    record.time = static_cast<std::int32_t>(ReadU32(bytes));
    record.kind = bytes[4] & 0x0F;
    record.modifiers = bytes[4] >> 4;
    record.code = ReadU16(bytes + 6);
    record.x = static_cast<std::int16_t>(ReadU16(bytes + 8));
    record.y = static_cast<std::int16_t>(ReadU16(bytes + 10));
    record.keyData = ReadU32(bytes + 8);
    return record;
}
} // namespace

CInputReplay& CInputReplay::Instance()
{
    static CInputReplay instance;
    return instance;
}

bool CInputReplay::Load(const WString& path)
{
    FilePtr file(std::fopen(WideToUtf8(path).c_str(), "rb"));
    if (!file)
        return false;
    m_Records.clear();
    m_Next = 0;
    std::uint8_t header[kHeaderSize] = {};
    const std::size_t headerRead = std::fread(header, 1, kHeaderSize, file.get());
    if (headerRead < 4 || ReadU32(header) != kFileVersion)
    {
        ShowMessage("Ошибка",
                    "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
        return false;
    }
    const std::uint32_t count = headerRead == kHeaderSize ? ReadU32(header + 4) : 0;
    // The stored count only bounds the loop: what counts is the whole records actually present.
    std::uint8_t bytes[kRecordSize];
    for (std::uint32_t i = 0; i < count && std::fread(bytes, 1, kRecordSize, file.get()) == kRecordSize; ++i)
        m_Records.push_back(DecodeRecord(bytes));
    return true;
}

void CInputReplay::Start()
{
    m_Playing = true;
    m_Next = 0;
    m_Start = static_cast<float>(CTimeSystem::Instance().GetRootTime());
}

void CInputReplay::Feed(gui::CGuiManager& holder)
{
    if (!m_Playing)
        return;
    // The root time is 32 bits and wraps; the difference is taken the same way (a start the float
    // rounded up is a few ms ahead), so it is never cut from a float it does not fit.
    const std::uint32_t now = static_cast<std::uint32_t>(CTimeSystem::Instance().GetRootTime());
    const auto start = static_cast<std::uint32_t>(static_cast<std::int64_t>(m_Start));
    const auto elapsed = static_cast<std::int32_t>(now - start);
    while (m_Next < m_Records.size() && m_Records[m_Next].time < elapsed)
        Play(m_Records[m_Next++], holder);
    if (m_Next >= m_Records.size())
        m_Playing = false;
}

void CInputReplay::Play(const InputReplayRecord& record, gui::CGuiManager& holder)
{
    const gui::WidgetPoint point{record.x, record.y};
    const int modifiers = record.modifiers;
    switch (record.kind)
    {
    case 0: holder.OnMouseDown(point, record.code, modifiers); break;
    case 1: holder.OnMouseUp(point, record.code, modifiers); break;
    case 2:
    {
        holder.OnMouseMove(point, modifiers);
        core::CApplication* app = core::CApplication::GetInstance();
        core::CSystemIntegration* system = app != nullptr ? app->GetSystemIntegration() : nullptr;
        if (system != nullptr)
        {
            const gui::ViewRect& view = holder.GetViewRect();
            const FloatPoint* k = app->GetRenderer().GetAspectK();
            const float scaleX = k->x;
            const float scaleY = k->y;
            platform::Point window{static_cast<int>(view.x) + static_cast<int>(record.x * scaleX),
                                   static_cast<int>(view.y) + static_cast<int>(record.y * scaleY)};
            system->ClientToScreen(window);
            system->SetCursorPos(window);
        }
        break;
    }
    case 3: holder.OnDoubleClick(point, modifiers); break;
    // The notches are stored in the unsigned code field; a step down is recorded as 0xFFFF.
    case 4: holder.OnMouseWheel(point, static_cast<std::int16_t>(record.code), modifiers); break;
    case 5: holder.OnKeyDown(record.code, modifiers, record.keyData); break;
    case 6: holder.OnKeyUp(record.code, modifiers, record.keyData); break;
    case 7: holder.OnChar(record.code, modifiers, record.keyData); break;
    default: break;
    }
}

void CInputReplay::Draw(CRenderer& renderer)
{
    if (!m_Playing)
        return;
    const Color16 green{0, 255, 0, 255};
    renderer.FillQuad({0, 0}, {40, 25}, {40, 25}, {0, 50}, &green);
}
} // namespace hx
