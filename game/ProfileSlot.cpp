/*
 * Turns one profile into an XML element and back. Load starts from initial options, overwrites
 * those the file names, and checks the uid and the numbers; Save writes the same attributes.
 * Neither touches the free mark: the caller sets it once it accepts the loaded profile.
 */
#include "game/ProfileSlot.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlElementWriter.h"
#include "engine/misc/XmlWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace hx::game
{
namespace
{
// A present number must be plain decimal digits with a value up to 65535.
bool ParseWord(const std::string& text, std::uint16_t& out)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and stops at the first character that is no digit, so "70"
    // passes, while " 70", "70x" and "65536" fail. out is written only on success.
    if (text.empty() || error != std::errc() || at != end || value > 0xFFFF || text[0] == '-' ||
        text[0] == '+')
    {
        return false;
    }
    out = std::uint16_t(value);
    return true;
}

// Reads the attribute when present; false only for a present value that is not a word.
bool ReadWord(const core::CSettingsGroup& element, const char* key, std::uint16_t& target)
{
    if (!element.HasAttribute(key))
    {
        return true;
    }
    return ParseWord(element.GetAttribute(key), target);
}

// Any present value other than "true" counts as false, and an absent one leaves the target alone;
// a flag thus never marks a profile as damaged.
void ReadFlag(const core::CSettingsGroup& element, const char* key, bool& target)
{
    if (element.HasAttribute(key))
    {
        target = element.GetAttribute(key) == "true";
    }
}

const char* FlagText(bool flag)
{
    return flag ? "true" : "false";
}
} // namespace

bool ProfileSlot::IsValidUid(std::string_view text)
{
    if (text.size() != std::size_t(kUidLength))
    {
        return false;
    }
    for (const char c : text)
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
        {
            return false;
        }
    }
    return true;
}

void ProfileSlot::Reset()
{
    m_Options = ProfileOptions{};
    m_Damaged = false;
    m_Free = true;
}

void ProfileSlot::SetUid(const char* uid)
{
    // strncpy adds no terminator when the source has eight characters or more, so the last place
    // is set by hand.
    std::strncpy(m_Uid, uid, kUidLength);
    m_Uid[kUidLength] = '\0';
}

bool ProfileSlot::Load(WStringView path)
{
    m_Options = ProfileOptions{};
    m_Damaged = false;
    core::CSettingsGroup root;
    if (!CSettings::LoadXml(root, path))
    {
        root.Destruct();
        return false;
    }
    const core::CSettingsGroup& element = root.GetFirstChild();
    WString name = Utf8ToWide(element.GetAttribute("name"));
    // As the edit window stores a name: a label reads "$" as a string reference, and control
    // characters are no text to show or to write back.
    std::replace(name.begin(), name.end(), u'$', u'S');
    name.erase(std::remove_if(name.begin(), name.end(), [](WChar c) { return c < 32; }), name.end());
    // Measured after the control characters are gone, so they do not count towards the limit.
    if (name.size() >= ShortWideKey::kCapacity)
    {
        CLog::Instance().Write("game", kLogWarning, "Profile name cut to %d characters: %s",
                               int(ShortWideKey::kCapacity) - 1, element.GetAttribute("name").c_str());
    }
    // One place of the capacity is left unused, so a name of exactly kCapacity characters already
    // loses its last one.
    std::size_t keep = std::min<std::size_t>(name.size(), ShortWideKey::kCapacity - 1);
    // Never keep half of a surrogate pair.
    if (keep < name.size() && keep > 0 && name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF)
    {
        --keep;
    }
    // Stored before the uid and the numbers are checked, so that a damaged profile can still be
    // reported by its player's name.
    m_Name.Set(WStringView(name).substr(0, keep));

    const std::string& uid = element.GetAttribute("uid");
    bool valid = IsValidUid(uid);
    if (valid)
    {
        SetUid(uid.c_str());
        // The chain stops at the first bad number, and the options after it keep their initial
        // values. Volumes above 100 pass here; the store's setters limit them when the profile is
        // applied.
        valid = ReadWord(element, "sound_vol", m_Options.soundVol) &&
                ReadWord(element, "music_vol", m_Options.musicVol) &&
                ReadWord(element, "voice_vol", m_Options.voiceVol) &&
                ReadWord(element, "difficulty", m_Options.difficulty);
        ReadFlag(element, "custom_cursors", m_Options.customCursors);
        ReadFlag(element, "completed", m_Options.completed);
    }
    // element and uid may refer into this tree, so it is torn down only after the last read.
    root.Destruct();
    m_Damaged = !valid;
    return valid;
}

bool ProfileSlot::Save(WStringView path) const
{
    CXmlWriter writer(true);
    CXmlElementWriter element(writer, "Profile");
    element.WriteAttributeW("name", m_Name.View());
    element.WriteAttribute("uid", m_Uid);
    element.WriteAttribute("sound_vol", std::to_string(m_Options.soundVol).c_str());
    element.WriteAttribute("music_vol", std::to_string(m_Options.musicVol).c_str());
    element.WriteAttribute("voice_vol", std::to_string(m_Options.voiceVol).c_str());
    element.WriteAttribute("custom_cursors", FlagText(m_Options.customCursors));
    element.WriteAttribute("difficulty", std::to_string(m_Options.difficulty).c_str());
    element.WriteAttribute("completed", FlagText(m_Options.completed));
    // Closed by hand because the element's own scope ends only after SaveToFile has run.
    element.Close();
    return writer.SaveToFile(path);
}
} // namespace hx::game
