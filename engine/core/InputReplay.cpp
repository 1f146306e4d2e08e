#include "engine/core/InputReplay.h"

#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SystemIntegration.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/ByteReader.h"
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

// A record on disk: i32 time, a byte of kind (low nibble) and modifiers (high nibble), a spare
// byte, u16 code, then four bytes that are x and y (i16 each) for the mouse and the key data for
// the keys.
InputReplayRecord DecodeRecord(const std::uint8_t* bytes)
{
    CByteReader reader(bytes, CInputReplay::kRecordSize);
    InputReplayRecord record;
    record.time = reader.ReadI32();
    const std::uint8_t kindAndModifiers = reader.ReadU8();
    record.kind = kindAndModifiers & 0x0F;
    record.modifiers = kindAndModifiers >> 4;
    reader.Skip(1);
    record.code = reader.ReadU16();
    record.keyData = reader.ReadU32();
    record.x = static_cast<std::int16_t>(record.keyData & 0xFFFF);
    record.y = static_cast<std::int16_t>(record.keyData >> 16);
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
    std::uint8_t headerBytes[kHeaderSize] = {};
    CByteReader header(headerBytes, std::fread(headerBytes, 1, kHeaderSize, file.get()));
    const std::uint32_t version = header.ReadU32();
    if (header.HasFailed() || version != kFileVersion)
    {
        ShowMessage("Ошибка",
                    "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
        return false;
    }
    // A header cut after the version holds no records.
    const std::uint32_t count = header.ReadU32();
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
