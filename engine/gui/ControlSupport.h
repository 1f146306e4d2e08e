#pragma once

#include <string_view>

#include "engine/gui/BaseWidget.h"
#include "engine/misc/FixedString.h"

namespace hx::gui
{
// Small pieces the composite controls share when they load and when they react.

// The child named kind of the templates group whose "id" equals the node's attribute kind; a
// missing template reads as the shared empty group, so every key takes its default.
const core::CSettingsGroup& FindControlTemplate(const core::CSettingsGroup& node,
                                                const core::CSettingsGroup& templates, const char* kind);

// The insets group called name inside group: a named_object of that name, else a plain child.
// Each of left, top, right, bottom present in it replaces the value in insets (empty text 0);
// absent ones stay. Returns false when there is no such group.
bool ReadInsetsGroup(const core::CSettingsGroup& group, const char* name, CBaseWidget::Insets& insets);

// The template's text of key stored into a sound or image name; too long a name is cut with a log
// line by the key itself.
void ReadName(const core::CSettingsGroup& group, const char* key, NameKey& name);

// Plays a declared sound at its declared pan, volume, priority and repeat; an empty name plays
// nothing.
void PlayControlSound(const NameKey& name);

// Event names compare without regard to ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whether text equals "true" exactly, the one spelling of a true boolean key.
inline bool IsTrueText(std::string_view text)
{
    return text == "true";
}
} // namespace hx::gui
