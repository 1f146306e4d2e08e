/*
 * Helpers that read a control's template settings and act on names stored in them: template lookup
 * by id, partial override of insets, storing a name with a log line when it does not fit, sound
 * playback, and ASCII caseless comparison. They keep no state of their own.
 */
#include "engine/gui/ControlSupport.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SettingsGroup.h"
#include "engine/sound/AudioManager.h"

namespace hx::gui
{
const core::CSettingsGroup& FindControlTemplate(const core::CSettingsGroup& node,
                                                const core::CSettingsGroup& templates, const char* kind)
{
    return templates.FindChildByAttribute(kind, "id", node.GetAttribute(kind));
}

bool ReadInsetsGroup(const core::CSettingsGroup& group, const char* name, CBaseWidget::Insets& insets)
{
    const core::CSettingsGroup* found = group.FindNamedChildOrNull(name);
    // A named_object of that name wins over a plain child, so the second lookup runs only when the
    // first finds nothing.
    if (found == nullptr)
        found = group.FindChildOrNull(name);
    if (found == nullptr)
        return false;
    const std::pair<const char*, float*> sides[] = {
        {"left", &insets.left}, {"top", &insets.top}, {"right", &insets.right}, {"bottom", &insets.bottom}};
    for (const auto& [key, side] : sides)
    {
        if (found->HasAttribute(key))
            *side = found->GetAttributeFloat(key);
    }
    return true;
}

void ReadName(const core::CSettingsGroup& group, const char* key, NameKey& name)
{
    const std::string& text = group.GetAttribute(key);
    // A false result from Set is only logged; the name keeps the shortened text, whose length goes
    // into the message.
    if (!name.Set(std::string_view(text)))
        CLog::Instance().Write("gui", kLogWarning, "name of key %s cut to %d characters: %s", key,
                               int(name.Length()), text.c_str());
}

void PlayControlSound(const NameKey& name)
{
    if (!name.Empty())
        AudioManager::Instance().PlaySound(name);
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads b for as many characters as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
} // namespace hx::gui
