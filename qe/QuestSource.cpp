/*
 * Reads the parsed quest XML for the image builders. It finds levels, scenes and scene contents in
 * the tree and turns attribute text into keys, flags and numbers. The element pointers it returns
 * point into the caller's tree, so that tree must outlive both them and the reader. Text that has
 * to be cut and scenes without content go through one report path, and reading then goes on.
 */
#include "qe/QuestSource.h"

#include "engine/core/Log.h"
#include "qe/QuestImageFormat.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace qe
{
using hx::core::CSettingsGroup;

// Keeps a reference into root's tree and the caller's list pointer; it copies neither.
CQuestSource::CQuestSource(const CSettingsGroup& root, std::vector<std::string>* problems)
    : m_Top(root.GetFirstChild()), m_Problems(problems)
{
}

void CQuestSource::Report(const std::string& line) const
{
    hx::CLog::Instance().Write("qe", hx::kLogError, "%s", line.c_str());
    if (m_Problems != nullptr)
        m_Problems->push_back(line);
}

std::vector<const CSettingsGroup*> CQuestSource::Levels() const
{
    // A source without this element has no levels, which is not reported.
    const CSettingsGroup* structure = m_Top.FindChildOrNull("Structure");
    if (structure == nullptr)
        return {};
    return Children(*structure);
}

// Goes one level into groups and takes whatever is there, so a group nested in a group is itself
// returned as a scene.
std::vector<const CSettingsGroup*> CQuestSource::Scenes(const CSettingsGroup& level)
{
    std::vector<const CSettingsGroup*> scenes;
    for (const CSettingsGroup* child : Children(level))
    {
        if (IsNamed(*child, "scene"))
            scenes.push_back(child);
        else if (IsNamed(*child, "group"))
            for (const CSettingsGroup* grouped : Children(*child))
                scenes.push_back(grouped);
    }
    return scenes;
}

const CSettingsGroup* CQuestSource::FindSceneContent(const CSettingsGroup& scene) const
{
    const std::string& guid = scene.GetAttribute("guid");
    // The match is on the guid text as written, not on its decoded number.
    const CSettingsGroup* content = m_Top.FindChildByAttributeOrNull("scene_content", "guid", guid);
    if (content == nullptr)
        Report("quest.xml: scene \"" + scene.GetAttribute("id") + "\" (guid \"" + guid +
               "\") has no scene_content");
    return content;
}

// Collects pointers up front, so callers can loop over siblings without handling the null that
// ends the chain.
std::vector<const CSettingsGroup*> CQuestSource::Children(const CSettingsGroup& parent)
{
    std::vector<const CSettingsGroup*> children;
    for (const CSettingsGroup* child = parent.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        children.push_back(child);
    return children;
}

std::vector<const CSettingsGroup*> CQuestSource::ChildrenNamed(const CSettingsGroup& parent,
                                                               std::string_view name)
{
    std::vector<const CSettingsGroup*> children;
    for (const CSettingsGroup* child : Children(parent))
        if (IsNamed(*child, name))
            children.push_back(child);
    return children;
}

// Compares bytes by length, so case matters and the name needs no terminator.
bool CQuestSource::IsNamed(const CSettingsGroup& element, std::string_view name)
{
    const hx::FixedString& key = element.GetName();
    return std::string_view(reinterpret_cast<const char*>(key.TextBytes()), key.Length()) == name;
}

// The NUL cut comes first, so the length limit applies to what is left; a text with both problems
// is reported twice.
std::string CQuestSource::FitKey(std::string_view text, const CSettingsGroup& element) const
{
    const std::string elementName(reinterpret_cast<const char*>(element.GetName().TextBytes()),
                                  element.GetName().Length());
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
    {
        text = text.substr(0, nul);
        Report("quest.xml: text \"" + std::string(text) + "\" in <" + elementName +
               "> holds a NUL byte, cut there");
    }
    if (text.size() <= kStoredKeyMaxLength)
        return std::string(text);
    // Index 87 is the first byte dropped. If a two-byte character fills bytes 86 and 87, byte 87
    // is a continuation byte, so the cut moves back to 86 and the whole character goes.
    std::size_t length = kStoredKeyMaxLength;
    // Never inside a UTF-8 sequence: back up over continuation bytes to the start of the character.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    const std::string cut(text.substr(0, length));
    Report("quest.xml: text \"" + cut + "...\" in <" + elementName + "> is longer than " +
           std::to_string(kStoredKeyMaxLength) + " bytes, cut");
    return cut;
}

std::string CQuestSource::KeyText(const CSettingsGroup& element, const char* attribute) const
{
    return FitKey(element.GetAttribute(attribute), element);
}

bool CQuestSource::IsTrue(const CSettingsGroup& element, const char* attribute)
{
    return element.GetAttribute(attribute) == "true";
}

// Writes only the fields it could read, so the caller must set the array to 0 beforehand.
void CQuestSource::ScanInts(const std::string& text, std::int32_t* out, int count)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        char* stop = nullptr;
        // strtol with base 0 reads what "%i" reads and does not depend on the numeric locale.
        const long value = std::strtol(p, &stop, 0);
        // No digits were found, at the end of the text or at a stray character: "5 7,9" gives 5
        // and 7 and stops at the comma.
        if (stop == p)
            return;
        // Where long is wider than 32 bits a large number would wrap in the cast, so it is held at
        // the nearest limit.
        out[i] = static_cast<std::int32_t>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
        p = stop;
    }
}

// Like ScanInts, leaves unread fields as the caller set them: "12.5" alone sets x and not y.
void CQuestSource::ScanPoint(const std::string& text, float& x, float& y)
{
    float* fields[2] = {&x, &y};
    const char* p = text.data();
    const char* end = p + text.size();
    for (float* field : fields)
    {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        // from_chars takes a minus sign but no plus, so a plus is stepped over here.
        if (p < end && *p == '+')
            ++p;
        // from_chars, unlike strtof, ignores the numeric locale.
        float value = 0.0f;
        const auto [stop, error] = std::from_chars(p, end, value);
        // A number out of float range ends the scan too, and its field keeps the old value.
        if (error != std::errc() || stop == p)
            return;
        *field = value;
        p = stop;
    }
}
} // namespace qe
