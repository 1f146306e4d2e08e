#pragma once

#include <string>

// Stands in for the roaming application-data folder of Windows, under which the game keeps its
// user folder (profiles, saves, settings, log, crash dumps). Promises the folder of the
// freedesktop base-directory rules: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share; the folder may not exist yet. Thread-safe as long as nobody changes the
// environment meanwhile. Tests set the variables.

namespace hx::platform
{
// The application-data folder, without a trailing separator; false when neither variable helps.
bool GetApplicationDataFolder(std::string& folder);

// The same decision over given variable values (null or empty = not set). Pure.
bool ApplicationDataFolderFrom(const char* xdgDataHome, const char* home, std::string& folder);
} // namespace hx::platform
