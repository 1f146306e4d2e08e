/*
 * Implements what scene objects share: identity read in place from the record, a state word, and
 * drawing with a fade. SetRecord resets the state word from the record; without a record the id is
 * empty and the guid 0. SaveState and LoadState use the same order, guid then word, and the guid
 * check keeps a state from landing on another object.
 */
#include "qe/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace qe
{

void CSceneObject::SaveState(CStateWriter& writer) const
{
    writer.WriteInt64(GetGuid());
    writer.WriteInt(std::int32_t(m_State));
}

bool CSceneObject::ReadBaseState(CStateReader& reader, std::uint32_t& word) const
{
    const std::uint64_t guid = reader.ReadInt64();
    // Checked before the comparison, so a state that ends early is not logged as a wrong guid.
    if (reader.HasFailed())
        return false;
    if (guid != GetGuid())
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "object '%s': saved guid %llx is not its %llx",
                                   GetId().c_str(), static_cast<unsigned long long>(guid),
                                   static_cast<unsigned long long>(GetGuid()));
        return false;
    }
    word = std::uint32_t(reader.ReadInt());
    return !reader.HasFailed();
}

bool CSceneObject::LoadState(CStateReader& reader)
{
    std::uint32_t word = 0;
    if (!ReadBaseState(reader, word))
        return false;
    m_State = std::uint16_t(word);
    return true;
}

bool CSceneObject::OnClick(std::int32_t, std::int32_t)
{
    return false;
}

void CSceneObject::Render(hx::CRenderer& renderer)
{
    renderer.PushColor();
    if (m_Fade > -1.0f)
    {
        // Works on a copy: alpha 200 with fade 0.5 becomes 200 * 127 / 255, stored as 99. A fade
        // between -1 and 0 ends at alpha 0.
        hx::Color16 colour = *renderer.GetColor();
        // Clamped before the conversion, so any fade a command computes stays a defined number.
        const double alpha = double(colour.a) * double(std::trunc(m_Fade * 255.0f)) / 255.0;
        colour.a = std::int16_t(int(std::clamp(alpha, 0.0, 255.0)));
        colour.r = std::int16_t(std::clamp<int>(colour.r, 0, 255));
        colour.g = std::int16_t(std::clamp<int>(colour.g, 0, 255));
        colour.b = std::int16_t(std::clamp<int>(colour.b, 0, 255));
        renderer.SetColor(colour);
    }
    Draw(renderer);
    renderer.PopColor();
}

void CSceneObject::SetRecord(const ObjectRecord* record)
{
    m_Record = record;
    // Only the low 16 of the record's 32 flag bits fit the state word.
    m_State = record ? std::uint16_t(record->flags) : 0;
}

const hx::NameKey& CSceneObject::GetId() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const hx::NameKey empty;
    return m_Record ? m_Record->id : empty;
}

hx::NameKey CSceneObject::GetPath() const
{
    std::string path = m_Scene ? m_Scene->GetId().c_str() : "";
    path += '/';
    path += GetId().c_str();
    const std::size_t room = hx::NameKey::kCapacity - 1;
    if (path.size() > room)
    {
        hx::CLog::Instance().Write("scene", hx::kLogError,
                                   "object path '%s' is longer than %zu characters; cut", path.c_str(), room);
        // Never keep half of a character: back off to the start of the one that does not fit.
        std::size_t cut = room;
        // path[cut] is the first byte dropped. With room 10 and a two-byte character at 9 and 10,
        // cut steps back to 9 and the whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80)
            --cut;
        path.resize(cut);
    }
    hx::NameKey key(std::string_view(path.data(), path.size()));
    key.UpdateHash();
    return key;
}

std::uint64_t CSceneObject::GetGuid() const
{
    return m_Record ? m_Record->guid.Value() : 0;
}

} // namespace qe
