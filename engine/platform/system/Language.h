#pragma once

#include <string>
#include <string_view>

// Stands in for the Windows user-interface language query (the default UI language as an ISO 639
// name, such as "ru" or "de"). Promises: the language is read from the locale variables LC_ALL,
// LC_MESSAGES and LANG, the first one set and not empty wins, as the C library decides; the code is
// two or three lower-case letters; the "C" and "POSIX" locales name no language. Thread-safe as
// long as nobody changes the environment meanwhile. Tests set the variables.

namespace hx::platform
{
// The ISO 639 code of the user's interface language; false when no language can be told.
bool GetUserInterfaceLanguage(std::string& code);

// The same decision over given variable values (null or empty = not set). Pure.
bool LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang,
                                 std::string& code);

// The language part of one locale name: "ru_RU.UTF-8" and "ru" give "ru"; false for "C", "POSIX"
// and names without a language. Pure.
bool LanguageFromLocaleName(std::string_view locale, std::string& code);
} // namespace hx::platform
