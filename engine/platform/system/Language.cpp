/*
 * Derives a language code from the locale environment variables: the first non-empty one is
 * chosen, its name is cut at the first separator, and the rest is checked and lower-cased.
 */
#include "engine/platform/system/Language.h"

#include <cstdlib>

namespace hx::platform
{
namespace
{
bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}
} // namespace

bool LanguageFromLocaleName(std::string_view locale, std::string& code)
{
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, end);
    // This also turns away the "C" and "POSIX" locales, with one and five letters; "C.UTF-8" is
    // cut to "C" first.
    if (language.size() < 2 || language.size() > 3)
        return false;
    std::string result;
    for (const char c : language)
    {
        if (c >= 'a' && c <= 'z')
            result += c;
        else if (c >= 'A' && c <= 'Z')
            result += static_cast<char>(c - 'A' + 'a');
        else
            return false;
    }
    code = std::move(result);
    return true;
}

bool LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang,
                                 std::string& code)
{
    // The C library's precedence: the first variable that is set decides, even when it names the
    // "C" locale.
    for (const char* value : {lcAll, lcMessages, lang})
    {
        // An empty variable is passed over, but a set one is final: LC_ALL "C" with LANG "de_DE"
        // gives false, not "de".
        if (IsSet(value))
            return LanguageFromLocaleName(value, code);
    }
    return false;
}

bool GetUserInterfaceLanguage(std::string& code)
{
    return LanguageFromLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                       code);
}
} // namespace hx::platform
