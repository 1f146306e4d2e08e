#pragma once

#include "engine/misc/WideChar.h"

#include <cstddef>
#include <string>

namespace hx
{
namespace core
{
class CSettingsGroup;
}

// Reads XML files into a settings tree. The top element of a file becomes a new child group of the
// receiver, so several files loaded into one root stand side by side. Children of a named_object
// element join the group around it under the named_object's name. A file that is missing or not a
// complete document is logged ("CSettings::LoadXml failed on file ...") and yields false; the
// receiver then keeps what it had. Main thread only.
class CSettings
{
public:
    // Through the pack file system, so packs and the language folder apply.
    static bool LoadXml(core::CSettingsGroup& receiver, const char* path);
    // Straight from disk (the user folder): a relative path is taken from the current folder.
    static bool LoadXml(core::CSettingsGroup& receiver, WStringView path);
    // A document already in memory; sourceName appears in messages about its content.
    static bool LoadXmlBuffer(core::CSettingsGroup& receiver, const char* bytes, std::size_t size,
                              const std::string& sourceName);
};
} // namespace hx
